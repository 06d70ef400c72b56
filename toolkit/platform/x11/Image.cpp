#include "toolkit/platform/x11/Image.h"

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/x11/ErrorTrap.h"

#include <X11/Xutil.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <atomic>
#include <cstring>

namespace sorrel::toolkit::x11 {

namespace {

std::atomic<bool> sharedAllowed{true};

constexpr int kSmallArea = 64 * 64;

} // namespace

Image::Image(::Display* display, ::Visual* visual, int depth)
    : display_(display), visual_(visual), depth_(depth)
{
}

Image::~Image() { detachShared(); }

bool Image::supports(::Display*, ::Visual* visual, int depth)
{
    return (depth == 24 || depth == 32) && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
           visual->blue_mask == 0xFF;
}

void Image::allowSharedMemory(bool allow) { sharedAllowed = allow; }

bool Image::attachShared(int width, int height)
{
    if (sharedFailed_ || !sharedAllowed || !XShmQueryExtension(display_) || ImageByteOrder(display_) != LSBFirst)
        return false;
    shared_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &segment_,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (shared_ == nullptr || shared_->bits_per_pixel != 32) {
        detachShared();
        sharedFailed_ = true;
        return false;
    }
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(shared_->bytes_per_line) * height, IPC_CREAT | 0600);
    void* memory = segment_.shmid >= 0 ? shmat(segment_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory == reinterpret_cast<void*>(-1)) {
        if (segment_.shmid >= 0)
            shmctl(segment_.shmid, IPC_RMID, nullptr);
        segment_.shmid = -1;
        detachShared();
        sharedFailed_ = true;
        return false;
    }
    completionType_ = XShmGetEventBase(display_) + ShmCompletion;
    segment_.shmaddr = shared_->data = static_cast<char*>(memory);
    segment_.readOnly = True;
    bool attached = false;
    {
        ErrorTrap trap(display_);
        attached = XShmAttach(display_, &segment_) && !trap.failed();
    }
    // Marked for removal now, so that the segment goes with the last user even after a crash.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (!attached) {
        // A server that cannot reach our memory (another machine): plain requests from now on.
        logMessage("CMoxX11Image - MIT-SHM not usable, using XPutImage.");
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
        detachShared();
        sharedFailed_ = true;
        return false;
    }
    return true;
}

void Image::detachShared()
{
    if (shared_ == nullptr)
        return;
    awaitingCompletion_ = false;
    if (segment_.shmaddr != nullptr) {
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
        segment_.shmaddr = nullptr;
    }
    shared_->data = nullptr;
    XDestroyImage(shared_);
    shared_ = nullptr;
}

void Image::put(::Drawable drawable, ::GC gc, const Bitmap& source, int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const int fullWidth = source.getDeviceWidth();
    const int fullHeight = source.getDeviceHeight();
    if (shared_ != nullptr && (shared_->width != fullWidth || shared_->height != fullHeight))
        detachShared();
    // A small area (a lamp, a caret) goes in the request itself: that costs less than the
    // shared segment's completion event, which wakes the UI thread once more for every frame.
    const bool small = width * height <= kSmallArea;
    if (!small && (shared_ != nullptr || attachShared(fullWidth, fullHeight))) {
        awaitCompletion(drawable);
        for (int row = y; row < y + height; ++row)
            std::memcpy(shared_->data + static_cast<std::size_t>(row) * shared_->bytes_per_line + x * 4,
                        source.row(row) + x, static_cast<std::size_t>(width) * 4);
        // The server reads the segment later and says so with an event; the next copy waits for
        // it there, by when it has nearly always come, instead of a round trip after every put.
        XShmPutImage(display_, drawable, gc, shared_, x, y, x, y, static_cast<unsigned>(width),
                     static_cast<unsigned>(height), True);
        awaitingCompletion_ = true;
        return;
    }
    // The image borrows the bitmap's rows; Xlib converts the byte order when the server's differs.
    XImage* image = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<std::uint32_t*>(source.row(0))),
                                 static_cast<unsigned>(fullWidth), static_cast<unsigned>(fullHeight), 32,
                                 source.getStride());
    if (image == nullptr)
        return;
    image->byte_order = LSBFirst;
    XPutImage(display_, drawable, gc, image, x, y, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    image->data = nullptr;
    XDestroyImage(image);
}

bool Image::takeCompletion(const XEvent& event)
{
    if (event.type != completionType_)
        return false;
    awaitingCompletion_ = false;
    return true;
}

void Image::awaitCompletion(::Drawable drawable)
{
    if (!awaitingCompletion_)
        return;
    awaitingCompletion_ = false;
    struct Wanted {
        int type;
        ::Drawable drawable;
    } wanted{completionType_, drawable};
    const auto isCompletion = [](::Display*, XEvent* candidate, XPointer argument) -> Bool {
        const auto* w = reinterpret_cast<const Wanted*>(argument);
        return candidate->type == w->type && candidate->xany.window == w->drawable ? True : False;
    };
    XEvent event;
    if (XCheckIfEvent(display_, &event, isCompletion, reinterpret_cast<XPointer>(&wanted)))
        return;
    // Not come yet, or never coming because the put failed (a window the server destroyed):
    // after a sync the server has read the segment either way, so this never waits for good.
    XSync(display_, False);
    XCheckIfEvent(display_, &event, isCompletion, reinterpret_cast<XPointer>(&wanted));
}

} // namespace sorrel::toolkit::x11
