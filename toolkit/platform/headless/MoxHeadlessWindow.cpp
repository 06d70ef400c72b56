/*
 * Keeps a window's state in memory. The surface bitmap stands in for the client area, focus
 * changes and expose events go synchronously to the sink, and presents only increment counters.
 */
#include "toolkit/platform/headless/MoxHeadlessWindow.h"

#include "toolkit/graphics/MoxPngWriter.h"
#include "toolkit/platform/MoxNativeEventSink.h"
#include "toolkit/platform/headless/MoxHeadlessPlatform.h"

CMoxHeadlessWindow::CMoxHeadlessWindow(CMoxHeadlessPlatform& platform, MoxNativeHandle handle, MoxNativeHandle parent,
                                       int scale, CMoxNativeEventSink& sink)
    : platform_(platform), sink_(sink), handle_(handle), parent_(parent), surface_(scale)
{
}

// Unregistering keeps the platform's window list free of dangling pointers.
CMoxHeadlessWindow::~CMoxHeadlessWindow() { platform_.Forget(this); }

bool CMoxHeadlessWindow::Resize(int width, int height) { return surface_.create(width, height); }

// Screen coordinates are client coordinates shifted by origin_. With the default origin (100, 50),
// client (10, 20) becomes screen (110, 70).
CMoxPoint CMoxHeadlessWindow::ClientToScreen(CMoxPoint point) const { return {point.x + origin_.x, point.y + origin_.y}; }

CMoxPoint CMoxHeadlessWindow::ScreenToClient(CMoxPoint point) const { return {point.x - origin_.x, point.y - origin_.y}; }

void CMoxHeadlessWindow::Present(const CMoxRect& rect)
{
    // A rectangle wholly outside the client area leaves both counters unchanged.
    const CMoxRect shown = rect.Intersect(GetClientRect());
    if (shown.IsEmpty())
        return;
    const int scale = surface_.GetScale();
    // The rectangle is in logical units, so its area is multiplied by scale squared: 10 by 4 at
    // scale 2 counts 160 device pixels. Widening to 64 bits before multiplying keeps large areas
    // from overflowing int.
    presentedPixels_ += std::int64_t{shown.Width()} * shown.Height() * scale * scale;
    ++presentCount_;
}

void CMoxHeadlessWindow::Invalidate(const CMoxRect* rect)
{
    // A null rectangle invalidates the whole client area.
    const CMoxRect area = rect != nullptr ? rect->Intersect(GetClientRect()) : GetClientRect();
    if (area.IsEmpty())
        return;
    // Pending areas merge into one rectangle covering all of them, so a later DeliverExpose sends
    // a single event.
    pendingExpose_ = pendingExpose_ ? pendingExpose_->Union(area) : area;
}

bool CMoxHeadlessWindow::GrabPointer()
{
    grabbed_ = true;
    return true;
}

bool CMoxHeadlessWindow::TakeKeyboardFocus()
{
    // Only a change of state injects an event, so repeated calls send nothing. The flag is set
    // first, so the sink already sees the window as focused.
    if (!focused_) {
        focused_ = true;
        MoxNativeEvent event;
        event.kind = MoxEventKind::FocusIn;
        Inject(event);
    }
    return true;
}

void CMoxHeadlessWindow::ReleaseKeyboardFocus()
{
    if (focused_) {
        focused_ = false;
        MoxNativeEvent event;
        event.kind = MoxEventKind::FocusOut;
        Inject(event);
    }
}

void CMoxHeadlessWindow::Inject(const MoxNativeEvent& event) { sink_.OnNativeEvent(event); }

void CMoxHeadlessWindow::DeliverExpose()
{
    if (!pendingExpose_)
        return;
    MoxNativeEvent event;
    event.kind = MoxEventKind::Expose;
    event.area = *pendingExpose_;
    // Clearing before injecting lets the sink invalidate again while handling the event, and that
    // new area stays pending.
    pendingExpose_.reset();
    Inject(event);
}

bool CMoxHeadlessWindow::WritePng(const char* path) const { return CMoxPngWriter::WriteFile(path, surface_); }
