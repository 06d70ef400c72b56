/*
 * Shows a window drawn by the toolkit above the screen and holds the UI thread in a nested loop
 * until the subclass calls finish. RunModal pulls the rectangle inside the logical screen, creates
 * a popup window on the root, maps it, optionally grabs the pointer and takes the keyboard, then
 * runs the connection's loop until done_ turns true, and destroys the window. Repaint renders the
 * whole area into an offscreen canvas through the subclass's Paint and copies it to the window as
 * one bitmap. All sizes here are logical, with the physical screen divided by scale_.
 */
#include "toolkit/platform/x11/MoxX11Overlay.h"

#include "toolkit/graphics/MoxDrawContext.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/x11/MoxX11Connection.h"
#include "toolkit/platform/x11/MoxX11Window.h"

#include <algorithm>

CMoxX11Overlay::CMoxX11Overlay(CMoxX11Connection& connection, int scale)
    : connection_(connection), scale_(scale), font_(scale)
{
    // If the font does not load, the bitmap stays empty and DrawLabel draws nothing, so menus and
    // boxes still open without text.
    font_.LoadPNG("CmnLcdCharWhite");
}

CMoxX11Overlay::~CMoxX11Overlay() = default;

CMoxRect CMoxX11Overlay::Screen() const
{
    Display* display = connection_.GetDisplay();
    // Integer division drops a leftover pixel: a 1921-pixel-wide screen at scale 2 is 960 logical
    // units.
    return {0, 0, DisplayWidth(display, DefaultScreen(display)) / scale_,
            DisplayHeight(display, DefaultScreen(display)) / scale_};
}

CMoxRect CMoxX11Overlay::CentredOver(const CMoxX11Window* owner, int width, int height) const
{
    CMoxRect over = Screen();
    if (owner != nullptr) {
        const CMoxPoint origin = owner->ClientToScreen({0, 0});
        // The owner's client area, moved from client to screen coordinates.
        over = owner->GetClientRect().Offset(origin.x, origin.y);
    }
    // Centred by integer halves: an owner 300 wide at left 100 and a box 150 wide give left 100 +
    // 75 = 175. A box wider than the owner gets a negative offset, which RunModal later pulls back
    // onto the screen.
    return CMoxRect::FromSize(over.left + (over.Width() - width) / 2, over.top + (over.Height() - height) / 2, width,
                              height);
}

bool CMoxX11Overlay::RunModal(CMoxRect place, bool grabPointer, bool takeKeys)
{
    const CMoxRect screen = Screen();
    // First shift left or up by any overhang past the right or bottom edge, then right or down by
    // any overhang past the left or top. In this order, a box larger than the screen ends at the
    // top-left corner. Example: on a screen 960 wide, left 900 and right 1000 move by -40 to
    // 860..960.
    place = place.Offset(std::min(0, screen.right - place.right), std::min(0, screen.bottom - place.bottom));
    place = place.Offset(std::max(0, -place.left), std::max(0, -place.top));
    place_ = place;
    Display* display = connection_.GetDisplay();
    // A Popup window is override-redirect, so the window manager neither moves nor decorates it
    // and the place computed above holds.
    window_ = CMoxX11Window::create(connection_, DefaultRootWindow(display), place, scale_, *this,
                                    CMoxX11Window::Kind::Popup);
    if (!window_)
        return false;
    window_->Map(true);
    if (grabPointer)
        GrabPointer();
    if (takeKeys) {
        // Focus needs a viewable window: wait for the map to be done.
        XEvent mapped;
        connection_.WaitForEvent(static_cast<Window>(window_->GetHandle()), MapNotify, mapped, 500);
        window_->TakeKeyboardFocus();
    }
    // The connection's loop tests done_ through this predicate, so finish() called from an event
    // handler ends the loop.
    connection_.RunModal(window_.get(), [this] { return done_; });
    if (grabPointer)
        XUngrabPointer(display, CurrentTime);
    // Destroying the window unregisters it from the connection. After this, Repaint and
    // GrabPointer do nothing because window_ is null.
    window_.reset();
    return true;
}

void CMoxX11Overlay::GrabPointer()
{
    // This grabs through Xlib directly rather than CMoxX11Window::GrabPointer, so the window's
    // grabbed_ flag stays unset. That is why RunModal ungrabs explicitly after the loop.
    if (window_)
        XGrabPointer(connection_.GetDisplay(), static_cast<Window>(window_->GetHandle()), False,
                     ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime);
}

void CMoxX11Overlay::Repaint()
{
    if (!window_)
        return;
    CMoxOffscreenContext canvas(place_.Width(), place_.Height(), scale_);
    Paint(canvas);
    CMoxDrawContext screen(*window_);
    screen.DrawBitmap(0, 0, place_.Width(), place_.Height(), canvas.GetBitmap(), 0, 0);
}

void CMoxX11Overlay::DrawLabel(CMoxOffscreenContext& context, int x, int y, std::string_view text) const
{
    if (!font_.IsEmpty())
        context.DrawText(x, y, text.data(), static_cast<int>(text.size()), font_, kGlyphWidth, kGlyphHeight);
}
