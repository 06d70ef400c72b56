/*
 * Keeps a window's state in memory. The surface bitmap is the client area, focus changes and
 * expose events reach the sink synchronously, and present only counts device pixels and calls.
 */
#include "toolkit/platform/headless/NativeWindow.h"

#include "toolkit/graphics/PngWriter.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/headless/Platform.h"

namespace sorrel::toolkit::headless {

NativeWindow::NativeWindow(Platform& platform, NativeHandle handle, NativeHandle parent,
                                       Scale scale, NativeEventSink& sink)
    : platform_(platform), sink_(sink), handle_(handle), parent_(parent), surface_(scale)
{
}

// Unregistering here keeps the platform's window list free of dangling pointers.
NativeWindow::~NativeWindow() { platform_.forget(this); }

bool NativeWindow::resize(int width, int height) { return surface_.create(width, height); }

// Screen coordinates are client coordinates shifted by origin_. With the default (100, 50), client
// (10, 20) becomes screen (110, 70).
Point NativeWindow::clientToScreen(Point point) const { return {point.x + origin_.x, point.y + origin_.y}; }

Point NativeWindow::screenToClient(Point point) const { return {point.x - origin_.x, point.y - origin_.y}; }

void NativeWindow::present(const Rect& rect)
{
    const Rect shown = rect.intersect(getClientRect());
    // A rectangle wholly outside the client area changes neither counter.
    if (shown.isEmpty())
        return;
    // The clipped logical rectangle is counted by its area as the bitmap maps it to device pixels.
    // Widening to 64 bits before multiplying avoids int overflow.
    const Rect device = surface_.deviceRect(shown);
    presentedPixels_ += std::int64_t{device.width()} * device.height();
    ++presentCount_;
}

void NativeWindow::invalidate(const Rect* rect)
{
    // A null rectangle means the whole client area.
    const Rect area = rect != nullptr ? rect->intersect(getClientRect()) : getClientRect();
    if (area.isEmpty())
        return;
    // Pending areas merge into one covering rectangle, delivered later as a single Expose.
    pendingExpose_ = pendingExpose_ ? pendingExpose_->unite(area) : area;
}

bool NativeWindow::grabPointer()
{
    grabbed_ = true;
    return true;
}

bool NativeWindow::takeKeyboardFocus()
{
    // Events are injected only on a change of state. The flag is set first, so the sink already
    // sees the new focus.
    if (!focused_) {
        focused_ = true;
        NativeEvent event;
        event.kind = EventKind::FocusIn;
        inject(event);
    }
    return true;
}

void NativeWindow::releaseKeyboardFocus()
{
    if (focused_) {
        focused_ = false;
        NativeEvent event;
        event.kind = EventKind::FocusOut;
        inject(event);
    }
}

void NativeWindow::inject(const NativeEvent& event) { sink_.onNativeEvent(event); }

void NativeWindow::deliverExpose()
{
    if (!pendingExpose_)
        return;
    NativeEvent event;
    event.kind = EventKind::Expose;
    event.area = *pendingExpose_;
    // Clearing before injecting keeps any area the sink invalidates during the event pending for
    // the next delivery.
    pendingExpose_.reset();
    inject(event);
}

bool NativeWindow::writePng(const char* path) const { return PngWriter::writeFile(path, surface_); }

} // namespace sorrel::toolkit::headless
