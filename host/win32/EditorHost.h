// A plug-in's editor in a window of ours, as a Windows host shows it: a top-level
// window whose client area takes effEditGetRect's size, whose handle goes to
// effEditOpen; idle() sends effEditIdle, follows audioMasterSizeWindow and runs the
// thread's messages, which the editor's child window lives on. Used by sorrel-inspect.
#pragma once

#include "host/VstPlugin.h"

#include <string>
#include <utility>

#include <windows.h>

namespace sorrel::host {

class EditorHost {
public:
    static constexpr int kIdleHz = 60;

    // Throws HostError when the plug-in has no editor, the window cannot be made or
    // the plug-in refuses to open its editor.
    explicit EditorHost(VstPlugin& plugin);
    // Closes the editor (when still open) and destroys the window.
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // One effEditIdle, the thread's messages and any size request.
    void idle();
    // Idles at kIdleHz for the time given.
    void runFor(int milliseconds);
    void close();
    // Opens the editor again after close; false when the plug-in refuses.
    bool reopen();

    HWND window() const { return window_; }
    // The plug-in's window inside ours (null when it has none).
    HWND child() const { return GetWindow(window_, GW_CHILD); }
    // Where the top left of the window's client area is on the screen.
    std::pair<int, int> screenOrigin() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // What the window shows, read back from its device context, as a PNG file;
    // false when it cannot be read or written.
    bool screenshot(const std::string& path) const;

private:
    void setClientSize(int width, int height);

    VstPlugin& plugin_;
    HWND window_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::size_t seenCalls_ = 0;
    bool open_ = false;
};

} // namespace sorrel::host
