/*
 * Base for modal popups. runModal clamps the requested rectangle onto the screen, creates a popup
 * NativeWindow whose events come back to this object as its sink, optionally grabs the pointer and
 * takes the focus, and runs the Connection's modal loop until finish sets done_. repaint renders
 * paint into an offscreen bitmap and copies it onto the window. The window exists only while
 * runModal runs.
 */
#include "toolkit/platform/x11/Overlay.h"

#include "toolkit/graphics/DrawContext.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/x11/Connection.h"
#include "toolkit/platform/x11/NativeWindow.h"

#include <algorithm>

namespace sorrel::toolkit::x11 {

Overlay::Overlay(Connection& connection, Scale scale)
    : connection_(connection), scale_(scale), font_(scale)
{
    // If this bitmap does not load, drawLabel draws nothing.
    font_.loadPNG("CmnLcdCharWhite");
}

Overlay::~Overlay() = default;

Rect Overlay::screen() const
{
    ::Display* display = connection_.getDisplay();
    return {0, 0, scale_.logicalSize(DisplayWidth(display, DefaultScreen(display))),
            scale_.logicalSize(DisplayHeight(display, DefaultScreen(display)))};
}

Point Overlay::pointer() const
{
    ::Display* display = connection_.getDisplay();
    ::Window root = 0;
    ::Window child = 0;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    // Root coordinates in device pixels, converted to logical pixels.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    return {scale_.toLogical(x), scale_.toLogical(y)};
}

Rect Overlay::centredOver(const NativeWindow* owner, int width, int height) const
{
    Rect over = screen();
    if (owner != nullptr) {
        const Point origin = owner->clientToScreen({0, 0});
        over = owner->getClientRect().offset(origin.x, origin.y);
    }
    // Example: a box 100 wide over a span from 0 to 1000 starts at 450; a box wider than the span
    // gets a negative offset, which runModal later moves back inside the screen.
    return Rect::fromSize(over.left + (over.width() - width) / 2, over.top + (over.height() - height) / 2, width,
                              height);
}

bool Overlay::runModal(Rect place, bool grabsPointer, bool takeKeys)
{
    const Rect bounds = screen();
    // The rectangle is first pulled back if it passes the right or bottom edge, then pushed to 0
    // if it passes the left or top, so a rectangle larger than the screen keeps its top-left
    // corner visible. Example: left 950 and width 100 on a screen 1000 wide moves to left 900.
    place = place.offset(std::min(0, bounds.right - place.right), std::min(0, bounds.bottom - place.bottom));
    place = place.offset(std::max(0, -place.left), std::max(0, -place.top));
    place_ = place;
    ::Display* display = connection_.getDisplay();
    window_ = NativeWindow::create(connection_, DefaultRootWindow(display), place, scale_, *this,
                                    NativeWindow::Kind::Popup);
    if (!window_)
        return false;
    window_->map(true);
    if (grabsPointer)
        grabPointer();
    if (takeKeys) {
        // Focus needs a viewable window: wait for the map to be done.
        XEvent mapped;
        // Waits at most 500 for the MapNotify; focus is attempted even if none arrives.
        connection_.waitForEvent(static_cast<::Window>(window_->getHandle()), MapNotify, mapped, 500);
        window_->takeKeyboardFocus();
    }
    connection_.runModal(window_.get(), [this] { return done_; });
    if (grabsPointer)
        XUngrabPointer(display, CurrentTime);
    // The window is destroyed here, so repaint and grabPointer do nothing once runModal has
    // returned.
    window_.reset();
    return true;
}

void Overlay::grabPointer()
{
    if (window_)
        XGrabPointer(connection_.getDisplay(), static_cast<::Window>(window_->getHandle()), False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime);
}

void Overlay::repaint()
{
    if (!window_)
        return;
    OffscreenContext canvas(place_.width(), place_.height(), scale_);
    paint(canvas);
    DrawContext screen(*window_);
    screen.drawBitmap(0, 0, place_.width(), place_.height(), canvas.getBitmap(), 0, 0);
}

void Overlay::drawLabel(OffscreenContext& context, int x, int y, std::string_view text) const
{
    if (!font_.isEmpty())
        context.drawText(x, y, text.data(), static_cast<int>(text.size()), font_, kGlyphWidth, kGlyphHeight);
}

} // namespace sorrel::toolkit::x11
