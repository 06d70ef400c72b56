// The one narrow interface between the toolkit and the system it runs on: native
// windows, popup menus, message boxes, the clipboard, file dialogs and the
// millisecond clock. Two backends implement it: X11 and headless (for tests).
#pragma once

#include "toolkit/platform/MoxFileDialogTypes.h"
#include "toolkit/platform/MoxNativeWindow.h"
#include "toolkit/platform/MoxPopupMenuItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CMoxEventLoop;
class CMoxNativeEventSink;

class CMoxPlatform {
public:
    virtual ~CMoxPlatform() = default;

    // Connects the calling thread, which becomes a UI thread: the windows it
    // creates afterwards report their events through the loop's Step. Null on
    // failure. The default loop delivers no events.
    virtual std::unique_ptr<CMoxEventLoop> OpenEventLoop();
    // The scale the screen asks for: 1, or 2 on a high-density screen.
    virtual int GetDisplayScale() { return 1; }

    // A child window of parent with a client area of width x height logical pixels
    // and a surface of that size at scale; null on failure.
    virtual std::unique_ptr<CMoxNativeWindow> CreateChildWindow(MoxNativeHandle parent, int width, int height,
                                                                int scale, CMoxNativeEventSink& sink) = 0;

    // Shows the menu at a screen position and waits for the choice: the chosen
    // item's command, or 0 when nothing was chosen.
    virtual int TrackPopupMenu(CMoxNativeWindow* owner, CMoxPoint screen, std::span<const MoxPopupMenuItem> items) = 0;

    enum MessageButtons { kOk, kOkCancel, kYesNo };
    enum MessageIcon { kNoIcon, kInformation, kWarning, kError };
    enum MessageAnswer { kAnswerOk, kAnswerCancel, kAnswerYes, kAnswerNo };
    virtual MessageAnswer ShowMessage(CMoxNativeWindow* owner, const char* text, const char* caption,
                                      MessageButtons buttons, MessageIcon icon) = 0;

    // Clipboard content is kept per format name and stays after a window closes.
    virtual bool SetClipboardData(const char* format, std::span<const std::uint8_t> bytes) = 0;
    virtual bool GetClipboardData(const char* format, std::vector<std::uint8_t>& bytes) = 0;
    virtual bool IsClipboardFormatAvailable(const char* format) = 0;
    virtual void EmptyClipboard() = 0;

    virtual MoxFileDialogAnswer RunFileDialog(CMoxNativeWindow* owner, const MoxFileDialogRequest& request) = 0;

    // Milliseconds from an arbitrary start; wraps around.
    virtual std::uint32_t GetTickCount() = 0;
};

// The backend the toolkit uses: the one installed, else
// a process-wide headless backend.
CMoxPlatform& MoxGetPlatform();
// Installs a backend (not owned); null goes back to the default.
void MoxSetPlatform(CMoxPlatform* platform);
