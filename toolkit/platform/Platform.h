// The one narrow interface between the toolkit and the system it runs on: native
// windows, popup menus, message boxes, the clipboard, file dialogs and the
// millisecond clock. Three backends implement it: X11, Win32 and headless (for tests).
#pragma once

#include "toolkit/platform/FileDialogTypes.h"
#include "toolkit/platform/NativeWindow.h"
#include "toolkit/platform/PopupMenuItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace sorrel::toolkit {

class EventLoop;
class NativeEventSink;

class Platform {
public:
    virtual ~Platform() = default;

    // Connects the calling thread, which becomes a UI thread: the windows it
    // creates afterwards report their events through the loop's Step. Null on
    // failure. The default loop delivers no events.
    virtual std::unique_ptr<EventLoop> openEventLoop();
    // The screen's dots per inch (X11: Xft.dpi); 0 when it does not say.
    virtual double getDisplayDpi() { return 0.0; }
    // The scale the display asks for: by default scaleForDpi of its dots per inch.
    virtual Scale getDisplayScale();
    // Whether a child window must live on the thread that makes it, which is the
    // host's (Windows): then no UI thread of our own is started, the host's message
    // loop brings the events and the window's own timer the tick (startTicks).
    virtual bool windowsLiveOnCallerThread() const { return false; }

    // A child window of parent with a client area of width x height logical pixels
    // and a surface of that size at scale; null on failure.
    virtual std::unique_ptr<NativeWindow> createChildWindow(NativeHandle parent, int width, int height,
                                                                Scale scale, NativeEventSink& sink) = 0;

    // Shows the menu at a screen position and waits for the choice: the chosen
    // item's command, or 0 when nothing was chosen.
    virtual int trackPopupMenu(NativeWindow* owner, Point screen, std::span<const PopupMenuItem> items) = 0;

    enum MessageButtons { kOk, kOkCancel, kYesNo };
    enum MessageIcon { kNoIcon, kInformation, kWarning, kError };
    enum MessageAnswer { kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo };
    virtual MessageAnswer showMessage(NativeWindow* owner, const char* text, const char* caption,
                                      MessageButtons buttons, MessageIcon icon) = 0;

    // Clipboard content is kept per format name and stays after a window closes.
    virtual bool setClipboardData(const char* format, std::span<const std::uint8_t> bytes) = 0;
    virtual bool getClipboardData(const char* format, std::vector<std::uint8_t>& bytes) = 0;
    virtual bool isClipboardFormatAvailable(const char* format) = 0;
    virtual void emptyClipboard() = 0;

    virtual FileDialogAnswer runFileDialog(NativeWindow* owner, const FileDialogRequest& request) = 0;

    // Milliseconds from an arbitrary start; wraps around.
    virtual std::uint32_t getTickCount() = 0;
};

// The backend the toolkit uses: the one installed, else
// a process-wide headless backend.
Platform& getPlatform();
// Installs a backend (not owned); null goes back to the default.
void setPlatform(Platform* platform);

} // namespace sorrel::toolkit
