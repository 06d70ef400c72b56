/*
 * Wraps one X window for the toolkit. create sets up the window, its graphics context and an Image
 * that copies the Bitmap surface out, then registers the window with the Connection, which from
 * then on feeds its X events to handleEvent. handleEvent turns those events into NativeEvents in
 * logical pixels and passes them to the sink. The surface follows ConfigureNotify sizes, and the
 * screen origin is kept current from pointer events, so converting coordinates needs no round trip
 * to the server. Pointer grab and keyboard focus are tracked in flags, so the destructor and
 * lost-grab or focus-out events can undo or report them.
 */
#include "toolkit/platform/x11/NativeWindow.h"

#include "toolkit/platform/Log.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/x11/Connection.h"
#include "toolkit/platform/x11/ErrorTrap.h"
#include "toolkit/platform/x11/X11Keys.h"

#include <X11/cursorfont.h>

#include <cstdlib>

namespace sorrel::toolkit::x11 {

namespace {

// StructureNotify brings the ConfigureNotify that resizes the surface, and FocusChange brings the
// FocusOut handled in handleEvent; the pointer, crossing and key masks feed the other cases there.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask |
                            KeyReleaseMask | FocusChangeMask;

// Indexed by the numeric value of the toolkit Cursor; the six shapes match the size of cursors_,
// so setCursor checks the index only against cursors_.
constexpr unsigned kCursorShapes[] = {XC_left_ptr, XC_xterm, XC_crosshair, XC_watch, XC_hand2, XC_fleur};

NativeEvent eventOf(EventKind kind, int x = 0, int y = 0, std::uint32_t modifiers = 0)
{
    NativeEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    return event;
}

NativeEvent keyOf(EventKind kind, std::uint32_t key, std::uint32_t modifiers, bool repeat)
{
    NativeEvent event = eventOf(kind, 0, 0, modifiers);
    event.key = key;
    event.repeat = repeat;
    return event;
}

NativeEvent areaOf(EventKind kind, const Rect& area)
{
    NativeEvent event = eventOf(kind);
    event.area = area;
    return event;
}

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::create(Connection& connection, ::Window parent, Rect place,
                                                     Scale scale, NativeEventSink& sink, Kind kind)
{
    ::Display* display = connection.getDisplay();
    const int screen = DefaultScreen(display);
    ::Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    // Checked before anything is created, so an unsupported visual leaves nothing to clean up.
    if (!Image::supports(display, visual, depth)) {
        logMessage("CMoxX11Window::Create() - The screen's visual (depth %d) is not supported.", depth);
        return nullptr;
    }
    std::unique_ptr<NativeWindow> window(new NativeWindow(connection, scale, sink));
    // The surface is sized in logical pixels; the X window below gets the surface's device size.
    if (!window->surface_.create(place.width(), place.height()))
        return nullptr;
    XSetWindowAttributes attributes{};
    attributes.event_mask = kEventMask;
    attributes.colormap = DefaultColormap(display, screen);
    attributes.border_pixel = 0;
    // With no background the server does not clear exposed or invalidated areas, and the next
    // paint covers them; NorthWest bit gravity keeps the old pixels in place on resize.
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    // Popups bypass the window manager and ask the server to save what they cover.
    attributes.override_redirect = kind == Kind::Popup;
    attributes.save_under = kind == Kind::Popup;
    {
        // XCreateWindow and XCreateGC report errors asynchronously; the trap catches them, for
        // example when the parent has already been destroyed.
        ErrorTrap trap(display);
        window->window_ = XCreateWindow(display, parent, scale.toDevice(place.left), scale.toDevice(place.top),
                                        static_cast<unsigned>(window->surface_.getDeviceWidth()),
                                        static_cast<unsigned>(window->surface_.getDeviceHeight()), 0, depth,
                                        InputOutput, visual,
                                        CWEventMask | CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity |
                                            CWOverrideRedirect | CWSaveUnder,
                                        &attributes);
        // Zeroing window_ makes the destructor return before it touches X.
        if (trap.failed()) {
            logMessage("CMoxX11Window::Create() - Cannot create a window in 0x%lx.", parent);
            // The id may still be in use when only a later step failed.
            window->window_ = 0;
            return nullptr;
        }
        window->gc_ = XCreateGC(display, window->window_, 0, nullptr);
    }
    window->image_ = std::make_unique<Image>(display, visual, depth);
    // From here on the Connection dispatches this window's events to handleEvent; the destructor
    // removes the entry first.
    connection.add(window->window_, window.get());
    // A popup's parent is the root, so its place already is its screen position; a child has to
    // ask the server.
    if (kind == Kind::Popup)
        window->origin_ = {scale.toDevice(place.left), scale.toDevice(place.top)};
    else
        window->queryOrigin();
    return window;
}

NativeWindow::NativeWindow(Connection& connection, Scale scale, NativeEventSink& sink)
    : connection_(connection), display_(connection.getDisplay()), sink_(sink), surface_(scale)
{
}

// Order: unregister so no event reaches a half-destroyed object, undo the grab and the focus (the
// focus release still sends FocusOut to the sink), free the image before the window it draws into,
// and free the cached cursors last.
NativeWindow::~NativeWindow()
{
    if (window_ == 0)
        return;
    connection_.remove(window_);
    // The parent may be gone, and our window with it: errors here are expected and caught.
    ErrorTrap trap(display_);
    if (grabbed_)
        XUngrabPointer(display_, CurrentTime);
    releaseKeyboardFocus();
    image_.reset();
    if (gc_ != nullptr)
        XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    for (::Cursor cursor : cursors_) {
        if (cursor != 0)
            XFreeCursor(display_, cursor);
    }
}

void NativeWindow::map(bool visible)
{
    if (visible)
        XMapRaised(display_, window_);
    else
        XUnmapWindow(display_, window_);
}

// Sizes are logical, and the surface computes the device size for XResizeWindow. The later
// ConfigureNotify finds the surface already at that size and sends no Size event.
bool NativeWindow::resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (width == surface_.getWidth() && height == surface_.getHeight())
        return true;
    if (!surface_.create(width, height))
        return false;
    XResizeWindow(display_, window_, static_cast<unsigned>(surface_.getDeviceWidth()),
                  static_cast<unsigned>(surface_.getDeviceHeight()));
    return true;
}

// Translating (0,0) into the root gives the window's screen origin in device pixels; if
// XTranslateCoordinates fails, origin_ keeps its old value.
void NativeWindow::queryOrigin()
{
    ::Window child = 0;
    int x = 0;
    int y = 0;
    if (XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        origin_ = {x, y};
}

// Example: a pointer at (10,5) in the window and at (110,205) on the root puts the origin at
// (100,200).
void NativeWindow::trackOrigin(int x, int y, int rootX, int rootY) { origin_ = {rootX - x, rootY - y}; }

// The device origin is made logical before the logical point is added, so both results are in
// logical screen pixels and the two methods undo each other.
Point NativeWindow::clientToScreen(Point point) const
{
    const Scale scale = surface_.getScale();
    return {scale.toLogical(origin_.x) + point.x, scale.toLogical(origin_.y) + point.y};
}

Point NativeWindow::screenToClient(Point point) const
{
    const Scale scale = surface_.getScale();
    return {point.x - scale.toLogical(origin_.x), point.y - scale.toLogical(origin_.y)};
}

void NativeWindow::present(const Rect& rect)
{
    // Only the part inside the client area is copied; an empty intersection copies nothing.
    const Rect shown = rect.intersect(getClientRect());
    if (shown.isEmpty())
        return;
    const Rect device = surface_.deviceRect(shown);
    image_->put(window_, gc_, surface_, device.left, device.top, device.width(), device.height());
}

void NativeWindow::invalidate(const Rect* rect)
{
    // A null rect means the whole client area. XClearArea with exposures True makes the server
    // send Expose events for the area, and onExpose turns them into an Expose for the sink; with
    // no background pixmap the pixels themselves are left as they are.
    const Rect area = rect != nullptr ? rect->intersect(getClientRect()) : getClientRect();
    if (area.isEmpty())
        return;
    const Rect device = surface_.deviceRect(area);
    XClearArea(display_, window_, device.left, device.top, static_cast<unsigned>(device.width()),
               static_cast<unsigned>(device.height()), True);
}

void NativeWindow::setCursor(Cursor cursor)
{
    const auto index = static_cast<std::size_t>(cursor);
    if (index >= cursors_.size())
        return;
    // Font cursors are created on first use and kept until the destructor frees them.
    if (cursors_[index] == 0)
        cursors_[index] = XCreateFontCursor(display_, kCursorShapes[index]);
    XDefineCursor(display_, window_, cursors_[index]);
}

bool NativeWindow::grabPointer()
{
    // owner_events is False, so while the grab lasts every pointer event goes to this window, even
    // over other windows.
    const int result = XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    grabbed_ = result == GrabSuccess;
    return grabbed_;
}

void NativeWindow::releasePointer()
{
    if (!grabbed_)
        return;
    grabbed_ = false;
    XUngrabPointer(display_, CurrentTime);
}

bool NativeWindow::takeKeyboardFocus()
{
    if (focused_)
        return true;
    ::Window before = 0;
    int revert = 0;
    // The previous focus is remembered so releaseKeyboardFocus can give it back; it is not
    // recorded when the focus was already ours.
    XGetInputFocus(display_, &before, &revert);
    // If XSetInputFocus fails, for example on a window that is not yet viewable, focused_ stays
    // false and no FocusIn is sent.
    ErrorTrap trap(display_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    if (trap.failed())
        return false;
    if (before != window_)
        focusBefore_ = before;
    focused_ = true;
    send(eventOf(EventKind::FocusIn));
    return true;
}

void NativeWindow::releaseKeyboardFocus()
{
    if (!focused_)
        return;
    focused_ = false;
    {
        // Back to whoever had it; that window may be gone by now.
        ErrorTrap trap(display_);
        // In Xlib None is 0 and PointerRoot is 1, so a larger value is a real window; otherwise
        // the focus goes back to following the pointer.
        if (focusBefore_ > PointerRoot)
            XSetInputFocus(display_, focusBefore_, RevertToParent, CurrentTime);
        else
            XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    }
    focusBefore_ = 0;
    send(eventOf(EventKind::FocusOut));
}

void NativeWindow::send(NativeEvent event) const { sink_.onNativeEvent(event); }

void NativeWindow::handleEvent(XEvent& event)
{
    // Events that the image claims for itself are not dispatched further.
    if (image_ && image_->takeCompletion(event))
        return;
    const Scale scale = surface_.getScale();
    switch (event.type) {
    case kXExpose:
        onExpose(event.xexpose);
        break;
    case ButtonPress:
    case ButtonRelease:
        onButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify: {
        // Only the newest position of a run of moves counts.
        XEvent next;
        // Each later MotionNotify for this window is taken off the queue, so event ends up holding
        // the last one.
        while (XCheckTypedWindowEvent(display_, window_, MotionNotify, &next))
            event = next;
        const XMotionEvent& motion = event.xmotion;
        trackOrigin(motion.x, motion.y, motion.x_root, motion.y_root);
        send(eventOf(EventKind::Motion, scale.toLogical(motion.x), scale.toLogical(motion.y),
                     x11Modifiers(motion.state)));
        break;
    }
    // Entering sends a Motion at the entry point; there is no separate enter event.
    case EnterNotify: {
        const XCrossingEvent& crossing = event.xcrossing;
        trackOrigin(crossing.x, crossing.y, crossing.x_root, crossing.y_root);
        send(eventOf(EventKind::Motion, scale.toLogical(crossing.x), scale.toLogical(crossing.y),
                     x11Modifiers(crossing.state)));
        break;
    }
    case LeaveNotify:
        // Someone else grabbed the pointer away from ours.
        if (grabbed_ && event.xcrossing.mode == NotifyGrab) {
            grabbed_ = false;
            send(eventOf(EventKind::CaptureLost));
        }
        // A grab alone does not move the pointer, and a child window is still ours.
        if (event.xcrossing.mode != NotifyGrab && event.xcrossing.detail != NotifyInferior)
            send(eventOf(EventKind::Leave));
        break;
    case KeyPress:
    case KeyRelease:
        onKey(event.xkey, event.type == KeyPress);
        break;
    // A focus loss from outside, not through releaseKeyboardFocus; focus moving into a child
    // (NotifyInferior) and pointer notices (NotifyPointer) are ignored. focusBefore_ is dropped
    // because the focus is no longer ours to hand back.
    case kXFocusOut:
        if (focused_ && event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer) {
            focused_ = false;
            focusBefore_ = 0;
            send(eventOf(EventKind::FocusOut));
        }
        break;
    case ConfigureNotify: {
        // The surface follows the server's size; if create fails the surface is left unchanged and
        // nothing is sent.
        const int width = scale.logicalSize(event.xconfigure.width);
        const int height = scale.logicalSize(event.xconfigure.height);
        if ((width != surface_.getWidth() || height != surface_.getHeight()) && surface_.create(width, height))
            send(areaOf(EventKind::Size, {0, 0, width, height}));
        break;
    }
    default:
        break;
    }
}

// Expose events come in series, and count says how many still follow. Their areas are united, and
// only the last one (count 0) sends a single Expose for the logical rectangle covering the device
// union, then clears the gather for the next series.
void NativeWindow::onExpose(const XExposeEvent& event)
{
    const Rect area = Rect::fromSize(event.x, event.y, event.width, event.height);
    exposed_ = exposed_.isEmpty() ? area : exposed_.unite(area);
    if (event.count > 0)
        return;
    const Rect logical = surface_.getScale().covering(exposed_);
    exposed_ = {};
    send(areaOf(EventKind::Expose, logical));
}

void NativeWindow::onButton(const XButtonEvent& event, bool press)
{
    trackOrigin(event.x, event.y, event.x_root, event.y_root);
    const Scale scale = surface_.getScale();
    NativeEvent out = eventOf(EventKind::ButtonDown, scale.toLogical(event.x), scale.toLogical(event.y),
                              x11Modifiers(event.state));
    // Buttons 4 and 5 are the wheel: each press is one notch, +120 for button 4 and -120 for
    // button 5, and their releases are dropped.
    if (event.button == Button4 || event.button == Button5) {
        if (press) {
            out.kind = EventKind::Wheel;
            out.wheelDelta = event.button == Button4 ? 120 : -120;
            send(out);
        }
        return;
    }
    constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};
    // Only buttons 1 to 3 map onto mouse buttons; other buttons are ignored.
    if (event.button < Button1 || event.button > Button3)
        return;
    out.button = kButtons[event.button - Button1];
    // Releases leave the double-click state alone.
    if (!press) {
        out.kind = EventKind::ButtonUp;
        send(out);
        return;
    }
    // Example: presses of button 1 at times 1000 and 1300, within 4 logical pixels of each other,
    // give ButtonDown then ButtonDoubleClick. A third press at 1500 gives ButtonDown again because
    // lastWasDouble_ is set. lastButton_ starts at 0, which no button equals, so the first press
    // is always a ButtonDown.
    const bool isDouble = !lastWasDouble_ && event.button == lastButton_ &&
                          event.time - lastPressTime_ <= static_cast<::Time>(kDoubleClickMs) &&
                          std::abs(out.x - lastPress_.x) <= kDoubleClickDistance &&
                          std::abs(out.y - lastPress_.y) <= kDoubleClickDistance;
    lastButton_ = event.button;
    lastPressTime_ = event.time;
    lastPress_ = {out.x, out.y};
    lastWasDouble_ = isDouble;
    out.kind = isDouble ? EventKind::ButtonDoubleClick : EventKind::ButtonDown;
    send(out);
}

void NativeWindow::onKey(XKeyEvent& event, bool press)
{
    // A release followed at once by a press of the same key is the key repeating.
    bool repeat = false;
    if (!press && XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display_, &next);
        // The release is dropped, so lastRepeatKey_ still holds this keycode and the press that
        // follows is marked as a repeat.
        if (next.type == KeyPress && next.xkey.time == event.time && next.xkey.keycode == event.keycode)
            return;
    }
    if (press && event.keycode == lastRepeatKey_)
        repeat = true;
    const Key key = x11TranslateKey(event);
    const std::uint32_t modifiers = x11Modifiers(event.state);
    // Keys without a virtual key send no KeyDown or KeyUp, and only presses with a character send
    // Char; both carry the same repeat flag.
    if (key.virtualKey != 0)
        send(keyOf(press ? EventKind::KeyDown : EventKind::KeyUp, key.virtualKey, modifiers, repeat));
    if (press && key.character != 0)
        send(keyOf(EventKind::Char, key.character, modifiers, repeat));
    // A release that is not dropped clears the key, so the next press of it is not a repeat.
    lastRepeatKey_ = press ? event.keycode : 0;
}

} // namespace sorrel::toolkit::x11
