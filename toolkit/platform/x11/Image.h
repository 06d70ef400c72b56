// The copy of a window's pixels to the server: a shared-memory image when the
// server offers MIT-SHM and can reach our memory, XPutImage otherwise. Pixels
// are 0xAARRGGBB words, which a 24- or 32-bit TrueColor visual with the usual
// masks shows as they are.
#pragma once

#include "toolkit/platform/x11/X11Xlib.h"
#include <X11/extensions/XShm.h>

namespace sorrel::toolkit { class Bitmap; }

namespace sorrel::toolkit::x11 {

class Image {
public:
    Image(::Display* display, ::Visual* visual, int depth);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Whether the visual takes our pixels as they are.
    static bool supports(::Display* display, ::Visual* visual, int depth);
    // Whether new images use shared memory (tests turn it off to try the other path).
    static void allowSharedMemory(bool allow);

    // Copies the device rectangle of the source to the drawable at the same place.
    void put(::Drawable drawable, ::GC gc, const Bitmap& source, int x, int y, int width, int height);
    bool usesSharedMemory() const { return shared_ != nullptr; }
    // Takes the server's note that it has read the segment; false for any other event.
    bool takeCompletion(const XEvent& event);

private:
    bool attachShared(int width, int height);
    void detachShared();
    // Waits until the server has read what the last put asked for, so that the segment can be written.
    void awaitCompletion(::Drawable drawable);

    ::Display* display_;
    ::Visual* visual_;
    int depth_;
    XImage* shared_ = nullptr;
    XShmSegmentInfo segment_{};
    bool sharedFailed_ = false;
    int completionType_ = -1;
    bool awaitingCompletion_ = false;
};

} // namespace sorrel::toolkit::x11
