// The copy of a window's pixels to the server: a shared-memory image when the
// server offers MIT-SHM and can reach our memory, XPutImage otherwise. Pixels
// are 0xAARRGGBB words, which a 24- or 32-bit TrueColor visual with the usual
// masks shows as they are.
#pragma once

#include "toolkit/platform/x11/MoxX11Xlib.h"
#include <X11/extensions/XShm.h>

class CMoxBmp;

class CMoxX11Image {
public:
    CMoxX11Image(Display* display, Visual* visual, int depth);
    ~CMoxX11Image();
    CMoxX11Image(const CMoxX11Image&) = delete;
    CMoxX11Image& operator=(const CMoxX11Image&) = delete;

    // Whether the visual takes our pixels as they are.
    static bool Supports(Display* display, Visual* visual, int depth);
    // Whether new images use shared memory (tests turn it off to try the other path).
    static void AllowSharedMemory(bool allow);

    // Copies the device rectangle of the source to the drawable at the same place.
    void Put(Drawable drawable, GC gc, const CMoxBmp& source, int x, int y, int width, int height);
    bool UsesSharedMemory() const { return shared_ != nullptr; }

private:
    bool AttachShared(int width, int height);
    void DetachShared();

    Display* display_;
    Visual* visual_;
    int depth_;
    XImage* shared_ = nullptr;
    XShmSegmentInfo segment_{};
    bool sharedFailed_ = false;
};
