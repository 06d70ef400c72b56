/*
 * Wraps one X window for the toolkit. It creates the window with a backing surface sized in
 * logical units and registers it with the connection, which dispatches X events to HandleEvent.
 * HandleEvent turns those events into MoxNativeEvent values sent to a single sink. Every
 * coordinate crossing this boundary is scaled: X works in device pixels, the sink works in logical
 * units. The window keeps its screen origin current from pointer events and tracks its own pointer
 * grab and keyboard focus so the destructor can give them back. It also builds double clicks and
 * key repeats from the raw press and release stream.
 */
#include "toolkit/platform/x11/MoxX11Window.h"

#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxNativeEventSink.h"
#include "toolkit/platform/x11/MoxX11Connection.h"
#include "toolkit/platform/x11/MoxX11ErrorTrap.h"
#include "toolkit/platform/x11/MoxX11Keys.h"

#include <X11/cursorfont.h>

#include <cstdlib>

namespace {

// The mask covers every event type HandleEvent turns into a sink event, including structure
// changes for resizes.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask | KeyPressMask |
                            KeyReleaseMask | FocusChangeMask;

// Indexed by the MoxCursor value cast to an integer, so the order must follow that enumeration.
constexpr unsigned kCursorShapes[] = {XC_left_ptr, XC_xterm, XC_crosshair, XC_watch, XC_hand2, XC_fleur};

// Shared builder for the sink events; fields not set here keep their default values.
MoxNativeEvent eventOf(MoxEventKind kind, int x = 0, int y = 0, std::uint32_t modifiers = 0)
{
    MoxNativeEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    event.modifiers = modifiers;
    return event;
}

MoxNativeEvent keyOf(MoxEventKind kind, std::uint32_t key, std::uint32_t modifiers, bool repeat)
{
    MoxNativeEvent event = eventOf(kind, 0, 0, modifiers);
    event.key = key;
    event.repeat = repeat;
    return event;
}

MoxNativeEvent areaOf(MoxEventKind kind, const CMoxRect& area)
{
    MoxNativeEvent event = eventOf(kind);
    event.area = area;
    return event;
}

// Rounds toward negative infinity, so a point left of or above the window never lands on logical
// 0. At scale 2, -1 gives -1 and -3 gives -2, where plain division would give 0 and -1.
int floorDiv(int value, int scale) { return value >= 0 ? value / scale : -((-value + scale - 1) / scale); }

} // namespace

std::unique_ptr<CMoxX11Window> CMoxX11Window::create(CMoxX11Connection& connection, Window parent, CMoxRect place,
                                                     int scale, CMoxNativeEventSink& sink, Kind kind)
{
    Display* display = connection.GetDisplay();
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    // The pixel format is checked before anything is created, so an unsupported screen leaves
    // nothing to clean up.
    if (!CMoxX11Image::Supports(display, visual, depth)) {
        MoxLogMessage("CMoxX11Window::Create() - The screen's visual (depth %d) is not supported.", depth);
        return nullptr;
    }
    std::unique_ptr<CMoxX11Window> window(new CMoxX11Window(connection, scale, sink));
    // The surface is in logical units; the X window below is scale times larger.
    if (!window->surface_.create(place.Width(), place.Height()))
        return nullptr;
    XSetWindowAttributes attributes{};
    attributes.event_mask = kEventMask;
    attributes.colormap = DefaultColormap(display, screen);
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    // NorthWestGravity keeps existing content in place on a resize. No background pixmap means the
    // server does not paint over exposed areas before the sink redraws them.
    attributes.bit_gravity = NorthWestGravity;
    attributes.override_redirect = kind == Kind::Popup;
    attributes.save_under = kind == Kind::Popup;
    {
        // The trap collects X errors from these calls, so a bad parent fails here instead of
        // aborting the process.
        CMoxX11ErrorTrap trap(display);
        window->window_ = XCreateWindow(display, parent, place.left * scale, place.top * scale,
                                        static_cast<unsigned>(place.Width() * scale),
                                        static_cast<unsigned>(place.Height() * scale), 0, depth, InputOutput, visual,
                                        CWEventMask | CWColormap | CWBorderPixel | CWBackPixmap | CWBitGravity |
                                            CWOverrideRedirect | CWSaveUnder,
                                        &attributes);
        if (trap.Failed()) {
            MoxLogMessage("CMoxX11Window::Create() - Cannot create a window in 0x%lx.", parent);
            // The id may still be in use when only a later step failed.
            window->window_ = 0;
            return nullptr;
        }
        window->gc_ = XCreateGC(display, window->window_, 0, nullptr);
    }
    window->image_ = std::make_unique<CMoxX11Image>(display, visual, depth);
    // Registered before returning so the connection can route this window's events to HandleEvent.
    connection.Add(window->window_, window.get());
    // A popup sits directly on the root at the requested place, so its origin is known. A child's
    // origin is asked from the server.
    if (kind == Kind::Popup)
        window->origin_ = {place.left * scale, place.top * scale};
    else
        window->QueryOrigin();
    return window;
}

CMoxX11Window::CMoxX11Window(CMoxX11Connection& connection, int scale, CMoxNativeEventSink& sink)
    : connection_(connection), display_(connection.GetDisplay()), sink_(sink), surface_(scale)
{
}

CMoxX11Window::~CMoxX11Window()
{
    if (window_ == 0)
        return;
    // Unregistered first, so no event reaches this object while it is being torn down.
    connection_.Remove(window_);
    // The parent may be gone, and our window with it: errors here are expected and caught.
    CMoxX11ErrorTrap trap(display_);
    if (grabbed_)
        XUngrabPointer(display_, CurrentTime);
    // This may send FocusOut to the sink, so the sink must still exist when the window is
    // destroyed.
    ReleaseKeyboardFocus();
    image_.reset();
    if (gc_ != nullptr)
        XFreeGC(display_, gc_);
    XDestroyWindow(display_, window_);
    // Cursors are created lazily by SetCursor, so unused slots stay 0 and are skipped.
    for (Cursor cursor : cursors_) {
        if (cursor != 0)
            XFreeCursor(display_, cursor);
    }
}

void CMoxX11Window::Map(bool visible)
{
    // XMapRaised both shows the window and puts it above its siblings.
    if (visible)
        XMapRaised(display_, window_);
    else
        XUnmapWindow(display_, window_);
}

bool CMoxX11Window::Resize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    // An unchanged size succeeds without touching the surface or the server.
    if (width == surface_.GetWidth() && height == surface_.GetHeight())
        return true;
    // The surface takes the new size first, so the ConfigureNotify that follows finds the sizes
    // equal and sends no Size event.
    if (!surface_.create(width, height))
        return false;
    const int scale = surface_.GetScale();
    XResizeWindow(display_, window_, static_cast<unsigned>(width * scale), static_cast<unsigned>(height * scale));
    return true;
}

void CMoxX11Window::QueryOrigin()
{
    Window child = 0;
    int x = 0;
    int y = 0;
    // When the translation fails, the previous origin is kept.
    if (XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        origin_ = {x, y};
}

// Derived from pointer events without a round trip to the server: x 10 at root x 510 gives an
// origin of 500.
void CMoxX11Window::TrackOrigin(int x, int y, int rootX, int rootY) { origin_ = {rootX - x, rootY - y}; }

CMoxPoint CMoxX11Window::ClientToScreen(CMoxPoint point) const
{
    const int scale = surface_.GetScale();
    // The origin is held in device pixels. At scale 2, an origin of 501 gives logical 250.
    return {floorDiv(origin_.x, scale) + point.x, floorDiv(origin_.y, scale) + point.y};
}

CMoxPoint CMoxX11Window::ScreenToClient(CMoxPoint point) const
{
    const int scale = surface_.GetScale();
    return {point.x - floorDiv(origin_.x, scale), point.y - floorDiv(origin_.y, scale)};
}

void CMoxX11Window::Present(const CMoxRect& rect)
{
    // Only the part inside the client area is copied; an empty result copies nothing.
    const CMoxRect shown = rect.Intersect(GetClientRect());
    if (shown.IsEmpty())
        return;
    const int scale = surface_.GetScale();
    image_->Put(window_, gc_, surface_, shown.left * scale, shown.top * scale, shown.Width() * scale,
                shown.Height() * scale);
}

void CMoxX11Window::Invalidate(const CMoxRect* rect)
{
    const CMoxRect area = rect != nullptr ? rect->Intersect(GetClientRect()) : GetClientRect();
    if (area.IsEmpty())
        return;
    const int scale = surface_.GetScale();
    // With exposures on, the server answers with Expose events for the area, so repainting goes
    // through the normal Expose path.
    XClearArea(display_, window_, area.left * scale, area.top * scale, static_cast<unsigned>(area.Width() * scale),
               static_cast<unsigned>(area.Height() * scale), True);
}

void CMoxX11Window::SetCursor(MoxCursor cursor)
{
    const auto index = static_cast<std::size_t>(cursor);
    // A cursor value outside the table is ignored.
    if (index >= cursors_.size())
        return;
    if (cursors_[index] == 0)
        cursors_[index] = XCreateFontCursor(display_, kCursorShapes[index]);
    XDefineCursor(display_, window_, cursors_[index]);
}

bool CMoxX11Window::GrabPointer()
{
    const int result = XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                    GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    // grabbed_ records only a successful grab, so the destructor and ReleasePointer ungrab only
    // what this window holds.
    grabbed_ = result == GrabSuccess;
    return grabbed_;
}

void CMoxX11Window::ReleasePointer()
{
    if (!grabbed_)
        return;
    grabbed_ = false;
    XUngrabPointer(display_, CurrentTime);
}

bool CMoxX11Window::TakeKeyboardFocus()
{
    // Focus is taken once; repeated calls keep the focus remembered from before the first.
    if (focused_)
        return true;
    Window before = 0;
    int revert = 0;
    // The current holder is remembered so ReleaseKeyboardFocus can hand the focus back.
    XGetInputFocus(display_, &before, &revert);
    CMoxX11ErrorTrap trap(display_);
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    if (trap.Failed())
        return false;
    // The window never records itself as the one to return to.
    if (before != window_)
        focusBefore_ = before;
    focused_ = true;
    // FocusIn is sent here directly, because HandleEvent does not translate the server's focus-in
    // events.
    Send(eventOf(MoxEventKind::FocusIn));
    return true;
}

void CMoxX11Window::ReleaseKeyboardFocus()
{
    if (!focused_)
        return;
    focused_ = false;
    {
        // Back to whoever had it; that window may be gone by now.
        CMoxX11ErrorTrap trap(display_);
        // Values above PointerRoot name real windows. Otherwise the focus goes back to following
        // the pointer.
        if (focusBefore_ > PointerRoot)
            XSetInputFocus(display_, focusBefore_, RevertToParent, CurrentTime);
        else
            XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    }
    focusBefore_ = 0;
    Send(eventOf(MoxEventKind::FocusOut));
}

void CMoxX11Window::Send(MoxNativeEvent event) const { sink_.OnNativeEvent(event); }

void CMoxX11Window::HandleEvent(XEvent& event)
{
    const int scale = surface_.GetScale();
    switch (event.type) {
    case kXExpose:
        OnExpose(event.xexpose);
        break;
    case ButtonPress:
    case ButtonRelease:
        OnButton(event.xbutton, event.type == ButtonPress);
        break;
    case MotionNotify: {
        // Only the newest position of a run of moves counts.
        XEvent next;
        // Queued moves for this window are dropped in favour of the newest, so slow painting does
        // not fall behind the pointer.
        while (XCheckTypedWindowEvent(display_, window_, MotionNotify, &next))
            event = next;
        const XMotionEvent& motion = event.xmotion;
        // Every pointer event refreshes the origin, which keeps ClientToScreen correct after the
        // window moves.
        TrackOrigin(motion.x, motion.y, motion.x_root, motion.y_root);
        Send(eventOf(MoxEventKind::Motion, floorDiv(motion.x, scale), floorDiv(motion.y, scale),
                     MoxX11Modifiers(motion.state)));
        break;
    }
    case EnterNotify: {
        const XCrossingEvent& crossing = event.xcrossing;
        // Entering is reported as a move, so the sink learns the pointer position without waiting
        // for the first real motion.
        TrackOrigin(crossing.x, crossing.y, crossing.x_root, crossing.y_root);
        Send(eventOf(MoxEventKind::Motion, floorDiv(crossing.x, scale), floorDiv(crossing.y, scale),
                     MoxX11Modifiers(crossing.state)));
        break;
    }
    case LeaveNotify:
        // Someone else grabbed the pointer away from ours.
        if (grabbed_ && event.xcrossing.mode == NotifyGrab) {
            grabbed_ = false;
            Send(eventOf(MoxEventKind::CaptureLost));
        }
        break;
    case KeyPress:
    case KeyRelease:
        OnKey(event.xkey, event.type == KeyPress);
        break;
    case kXFocusOut:
        // Focus moving to a child window or to the pointer does not count as losing it.
        if (focused_ && event.xfocus.detail != NotifyInferior && event.xfocus.detail != NotifyPointer) {
            focused_ = false;
            focusBefore_ = 0;
            Send(eventOf(MoxEventKind::FocusOut));
        }
        break;
    case ConfigureNotify: {
        // The server reports device pixels. Odd sizes round down, so 801 at scale 2 gives 400.
        const int width = event.xconfigure.width / scale;
        const int height = event.xconfigure.height / scale;
        // A Size event is sent only for a real change that the surface could follow.
        if ((width != surface_.GetWidth() || height != surface_.GetHeight()) && surface_.create(width, height))
            Send(areaOf(MoxEventKind::Size, {0, 0, width, height}));
        break;
    }
    default:
        break;
    }
}

void CMoxX11Window::OnExpose(const XExposeEvent& event)
{
    const CMoxRect area = CMoxRect::FromSize(event.x, event.y, event.width, event.height);
    // Expose rectangles are gathered until count reaches 0, which marks the last of a series, and
    // then reported as one area.
    exposed_ = exposed_.IsEmpty() ? area : exposed_.Union(area);
    if (event.count > 0)
        return;
    const int scale = surface_.GetScale();
    // Rounds outward so the logical area covers every exposed pixel: device 3..7 at scale 2
    // becomes logical 1..4.
    const CMoxRect logical{floorDiv(exposed_.left, scale), floorDiv(exposed_.top, scale),
                           (exposed_.right + scale - 1) / scale, (exposed_.bottom + scale - 1) / scale};
    exposed_ = {};
    Send(areaOf(MoxEventKind::Expose, logical));
}

void CMoxX11Window::OnButton(const XButtonEvent& event, bool press)
{
    TrackOrigin(event.x, event.y, event.x_root, event.y_root);
    const int scale = surface_.GetScale();
    MoxNativeEvent out =
        eventOf(MoxEventKind::ButtonDown, floorDiv(event.x, scale), floorDiv(event.y, scale), MoxX11Modifiers(event.state));
    // Buttons 4 and 5 are wheel notches of +120 and -120; their releases are dropped.
    if (event.button == Button4 || event.button == Button5) {
        if (press) {
            out.kind = MoxEventKind::Wheel;
            out.wheelDelta = event.button == Button4 ? 120 : -120;
            Send(out);
        }
        return;
    }
    constexpr MoxButton kButtons[] = {MoxButton::Left, MoxButton::Middle, MoxButton::Right};
    // Buttons past the third are ignored.
    if (event.button < Button1 || event.button > Button3)
        return;
    out.button = kButtons[event.button - Button1];
    if (!press) {
        out.kind = MoxEventKind::ButtonUp;
        Send(out);
        return;
    }
    // A double click needs the same button within the time and distance limits of the previous
    // press. It also needs that press not to have been a double itself, so a third quick click
    // counts as a new single click.
    const bool isDouble = !lastWasDouble_ && event.button == lastButton_ &&
                          event.time - lastPressTime_ <= static_cast<Time>(kDoubleClickMs) &&
                          std::abs(out.x - lastPress_.x) <= kDoubleClickDistance &&
                          std::abs(out.y - lastPress_.y) <= kDoubleClickDistance;
    lastButton_ = event.button;
    lastPressTime_ = event.time;
    lastPress_ = {out.x, out.y};
    lastWasDouble_ = isDouble;
    out.kind = isDouble ? MoxEventKind::ButtonDoubleClick : MoxEventKind::ButtonDown;
    Send(out);
}

void CMoxX11Window::OnKey(XKeyEvent& event, bool press)
{
    // A release followed at once by a press of the same key is the key repeating.
    bool repeat = false;
    // The repeat check looks only at events already read, so it does not wait on the server.
    if (!press && XEventsQueued(display_, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(display_, &next);
        // A release with the same time and keycode as the press after it is dropped, so the sink
        // sees one unbroken press.
        if (next.type == KeyPress && next.xkey.time == event.time && next.xkey.keycode == event.keycode)
            return;
    }
    // After a dropped release, lastRepeatKey_ still holds the keycode, so the next press is marked
    // as a repeat.
    if (press && event.keycode == lastRepeatKey_)
        repeat = true;
    const MoxX11Key key = MoxX11TranslateKey(event);
    const std::uint32_t modifiers = MoxX11Modifiers(event.state);
    // Keys with no virtual key send only a Char; a Char follows KeyDown for keys that produce a
    // character.
    if (key.virtualKey != 0)
        Send(keyOf(press ? MoxEventKind::KeyDown : MoxEventKind::KeyUp, key.virtualKey, modifiers, repeat));
    if (press && key.character != 0)
        Send(keyOf(MoxEventKind::Char, key.character, modifiers, repeat));
    // A delivered release clears the key, so the next real press is not taken for a repeat.
    lastRepeatKey_ = press ? event.keycode : 0;
}
