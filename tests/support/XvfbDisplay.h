// A private X server (Xvfb) for the life of the object, with DISPLAY pointing at it
// and a connection of the test's own: parent windows for the plug-in's editor,
// screenshots and pointer events through XTest.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace sorrel::test {

class XvfbDisplay {
public:
    XvfbDisplay()
    {
        for (int number = 90 + getpid() % 400; number < 1000 && display_ == nullptr; number += 7) {
            const std::string name = ":" + std::to_string(number);
            const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
            if (access(lock.c_str(), F_OK) == 0)
                continue;
            const char* argv[] = {"Xvfb", name.c_str(), "-screen", "0", "1920x1200x24", "-nolisten", "tcp", nullptr};
            if (posix_spawnp(&server_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                return;
            for (int attempt = 0; attempt < 100 && display_ == nullptr; ++attempt) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                display_ = XOpenDisplay(name.c_str());
            }
            if (display_ == nullptr)
                stop();
            else
                setenv("DISPLAY", name.c_str(), 1);
        }
    }
    ~XvfbDisplay()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
        stop();
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    Display* display() const { return display_; }

    // A mapped top-level window to hold the editor, as a host's editor window.
    Window makeParent(int width, int height)
    {
        const Window parent = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0,
                                                  static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, 0);
        XMapWindow(display_, parent);
        XSync(display_, False);
        return parent;
    }

    // The first child of a window, or 0.
    Window firstChild(Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window child = 0;
        if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0 && count > 0)
            child = children[0];
        if (children != nullptr)
            XFree(children);
        return child;
    }

    // The window's pixels as 0xRRGGBB words, row after row.
    std::vector<std::uint32_t> capture(Window window, int width, int height)
    {
        std::vector<std::uint32_t> pixels;
        XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr)
            return pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

    // Pointer events at root coordinates, through the XTest extension.
    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
        XSync(display_, False);
    }
    void button(bool down, unsigned number = 1)
    {
        XTestFakeButtonEvent(display_, number, down ? True : False, CurrentTime);
        XSync(display_, False);
    }

private:
    void stop()
    {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
            server_ = 0;
        }
    }

    pid_t server_ = 0;
    Display* display_ = nullptr;
};

} // namespace sorrel::test
