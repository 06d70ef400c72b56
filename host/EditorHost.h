// A plug-in's editor in a window of ours, as a Linux host shows it: a top-level
// window on the host's own X connection, sized by effEditGetRect, whose id goes
// to effEditOpen; idle() sends effEditIdle and follows the plug-in's
// audioMasterSizeWindow requests. Used by sorrel-inspect and the GUI tests.
#pragma once

#include "host/VstPlugin.h"

#include <X11/Xlib.h>

#include <string>
#include <utility>

namespace sorrel::host {

class EditorHost {
public:
    static constexpr int kIdleHz = 60;

    // Throws HostError when there is no display, the plug-in has no editor or
    // refuses to open it.
    explicit EditorHost(VstPlugin& plugin);
    // Closes the editor (when still open) and destroys the window.
    ~EditorHost();
    EditorHost(const EditorHost&) = delete;
    EditorHost& operator=(const EditorHost&) = delete;

    // One effEditIdle, the window's events and any size request.
    void idle();
    // Idles at kIdleHz for the time given.
    void runFor(int milliseconds);
    void close();

    Display* display() const { return display_; }
    Window window() const { return window_; }
    // The plug-in's window inside ours (0 when it has none).
    Window child() const;
    // Where the top left of the window's client area is on the screen.
    std::pair<int, int> screenOrigin() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // What the window shows, as a PNG file; false when it cannot be read or written.
    bool screenshot(const std::string& path) const;

private:
    VstPlugin& plugin_;
    Display* display_ = nullptr;
    Window window_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::size_t seenCalls_ = 0;
    bool open_ = false;
};

} // namespace sorrel::host
