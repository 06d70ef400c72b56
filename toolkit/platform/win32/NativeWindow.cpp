/*
 * Implements the toolkit's child window on Win32. create makes the surface and then the window,
 * passing this object as the creation parameter. windowProcedure stores that pointer in the
 * window's user data on WM_NCCREATE and hands each message to handle. handle either turns the
 * message into a NativeEvent for the sink or returns none, so DefWindowProcW acts. Drawing goes
 * the other way: present copies rows of the surface to the window, while invalidate only asks for
 * WM_PAINT, which comes back to the sink as Expose. Positions cross between device and logical
 * pixels through the surface's Scale.
 */
#include "toolkit/platform/win32/NativeWindow.h"

#include "toolkit/platform/Log.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/win32/WindowClass.h"

#include <array>
#include <optional>
#include <windowsx.h>

namespace sorrel::toolkit::win32 {

namespace {

// Id of the only timer this window sets. WM_TIMER messages with other ids are passed on.
constexpr UINT_PTR kTickTimer = 1;

// The system cursors in the order of toolkit::Cursor.
const std::array<LPCWSTR, 6> kCursorNames = {IDC_ARROW, IDC_IBEAM, IDC_CROSS, IDC_WAIT, IDC_HAND, IDC_SIZEALL};

// GetKeyState is negative while a key is down, as of the message being handled rather than the
// keyboard's state right now.
std::uint32_t heldModifiers()
{
    std::uint32_t modifiers = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= kShift;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= kControl;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= kAlt;
    return modifiers;
}

// One row of the table that maps a mouse message to an event kind and a button.
struct MouseMessage {
    UINT message;
    EventKind kind;
    MouseButton button;
};

// Searched by handle once its switch finds no case. Motion carries Left only because every row
// needs a button.
constexpr MouseMessage kMouseMessages[] = {
    {WM_LBUTTONDOWN, EventKind::ButtonDown, MouseButton::Left},
    {WM_LBUTTONDBLCLK, EventKind::ButtonDoubleClick, MouseButton::Left},
    {WM_LBUTTONUP, EventKind::ButtonUp, MouseButton::Left},
    {WM_RBUTTONDOWN, EventKind::ButtonDown, MouseButton::Right},
    {WM_RBUTTONDBLCLK, EventKind::ButtonDoubleClick, MouseButton::Right},
    {WM_RBUTTONUP, EventKind::ButtonUp, MouseButton::Right},
    {WM_MBUTTONDOWN, EventKind::ButtonDown, MouseButton::Middle},
    {WM_MBUTTONDBLCLK, EventKind::ButtonDoubleClick, MouseButton::Middle},
    {WM_MBUTTONUP, EventKind::ButtonUp, MouseButton::Middle},
    {WM_MOUSEMOVE, EventKind::Motion, MouseButton::Left},
};

// Each event starts as a default NativeEvent with only its kind set, and callers fill in what
// their message carries.
NativeEvent eventOf(EventKind kind)
{
    NativeEvent event;
    event.kind = kind;
    return event;
}

} // namespace

std::unique_ptr<NativeWindow> NativeWindow::create(HWND parent, int width, int height, Scale scale,
                                                   NativeEventSink& sink)
{
    // Every window of this class runs through windowProcedure. If the class is not registered,
    // nothing has been made yet and nothing needs undoing.
    const WindowClass& windowClass = WindowClass::editor(&NativeWindow::windowProcedure);
    if (!windowClass.isRegistered()) {
        logMessage("CMoxWin32Window::Create() - Failed to register the window class.");
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it, and the raw new is owned at
    // once.
    std::unique_ptr<NativeWindow> window(new NativeWindow(scale, sink));
    // The window below is made at the surface's device size, not at the logical size asked for.
    if (!window->surface_.create(width, height))
        return nullptr;
    // Passing window.get() as the creation parameter lets windowProcedure find this object from
    // WM_NCCREATE on, before CreateWindowExW returns.
    window->window_ = CreateWindowExW(WS_EX_ACCEPTFILES, windowClass.name(), L"MoxVstEditor", WS_CHILD | WS_VISIBLE,
                                      0, 0, window->surface_.getDeviceWidth(), window->surface_.getDeviceHeight(),
                                      parent, nullptr, windowClass.module(), window.get());
    // window_ has just been set to the null result, so the destructor run by the unique_ptr does
    // nothing to the system.
    if (window->window_ == nullptr) {
        logMessage("CMoxWin32Window::Create() - Failed to call CreateWindowEx() err=%lu", GetLastError());
        return nullptr;
    }
    return window;
}

NativeWindow::NativeWindow(Scale scale, NativeEventSink& sink) : sink_(sink), surface_(scale)
{
    cursor_ = LoadCursorW(nullptr, IDC_ARROW);
}

NativeWindow::~NativeWindow()
{
    // A window never made leaves nothing to undo.
    if (window_ == nullptr)
        return;
    KillTimer(window_, kTickTimer);
    if (GetCapture() == window_)
        ReleaseCapture();
    // Focus is given back while the user data still points here, so the resulting WM_KILLFOCUS
    // still reaches the sink as FocusOut.
    releaseKeyboardFocus();
    // No message reaches this object any more once the window is going.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

// SW_SHOWNA shows the window without activating it, so the host's window keeps activation.
void NativeWindow::map(bool visible) { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }

bool NativeWindow::resize(int width, int height)
{
    // Zero or negative sizes are refused and change nothing, and an unchanged size does no work.
    if (width <= 0 || height <= 0)
        return false;
    if (width == surface_.getWidth() && height == surface_.getHeight())
        return true;
    // If the surface cannot be remade, the window keeps its old size.
    if (!surface_.create(width, height))
        return false;
    return SetWindowPos(window_, nullptr, 0, 0, surface_.getDeviceWidth(), surface_.getDeviceHeight(),
                        SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE) != FALSE;
}

// Given in logical pixels with its origin at zero, taken from the surface rather than asked of the
// system.
Rect NativeWindow::getClientRect() const { return {0, 0, surface_.getWidth(), surface_.getHeight()}; }

// The point is already in logical pixels, so only the window's screen origin is converted before
// the two are added.
Point NativeWindow::clientToScreen(Point point) const
{
    const Scale scale = getScale();
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    return {scale.toLogical(origin.x) + point.x, scale.toLogical(origin.y) + point.y};
}

Point NativeWindow::screenToClient(Point point) const
{
    const Scale scale = getScale();
    POINT origin{0, 0};
    ClientToScreen(window_, &origin);
    return {point.x - scale.toLogical(origin.x), point.y - scale.toLogical(origin.y)};
}

void NativeWindow::present(const Rect& rect)
{
    // Clipped to the client area first. An empty rectangle or an empty surface draws nothing.
    const Rect shown = rect.intersect(getClientRect());
    if (shown.isEmpty() || surface_.isEmpty())
        return;
    const Rect device = surface_.deviceRect(shown);
    // A top-down DIB of the rows shown, starting at the first of them.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = surface_.getDeviceWidth();
    // A negative height makes the DIB top-down, so the bits start at surface_.row(device.top). The
    // width is the whole surface row, so each row's stride matches the surface.
    info.bmiHeader.biHeight = -device.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC context = GetDC(window_);
    if (context == nullptr)
        return;
    // Source x is device.left within each full-width row. Source y is 0 because the bits already
    // start at device.top, and all device.height() scan lines are copied.
    SetDIBitsToDevice(context, device.left, device.top, static_cast<DWORD>(device.width()),
                      static_cast<DWORD>(device.height()), device.left, 0, 0, static_cast<UINT>(device.height()),
                      surface_.row(device.top), &info, DIB_RGB_COLORS);
    ReleaseDC(window_, context);
}

void NativeWindow::invalidate(const Rect* rect)
{
    // Null means the whole client area. The area is converted to device pixels, and FALSE skips
    // erasing because the surface covers every pixel.
    const Rect area = rect != nullptr ? rect->intersect(getClientRect()) : getClientRect();
    if (area.isEmpty())
        return;
    const Rect device = surface_.deviceRect(area);
    const RECT native{device.left, device.top, device.right, device.bottom};
    InvalidateRect(window_, &native, FALSE);
}

// Calling again with the same id replaces the running timer with the new period. Ticks arrive as
// WM_TIMER on this window's thread.
void NativeWindow::startTicks(int periodMs) { SetTimer(window_, kTickTimer, static_cast<UINT>(periodMs), nullptr); }

void NativeWindow::setCursor(Cursor cursor)
{
    // Cursor values past the table are ignored, and the current cursor stays.
    const auto index = static_cast<std::size_t>(cursor);
    if (index >= kCursorNames.size())
        return;
    cursor_ = LoadCursorW(nullptr, kCursorNames[index]);
    POINT pointer{};
    // The new cursor shows at once only when the pointer is over this window. Otherwise
    // WM_SETCURSOR sets it when the pointer comes in.
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == window_)
        SetCursor(cursor_);
}

bool NativeWindow::grabPointer()
{
    // SetCapture does not report success, so success is read back from GetCapture.
    SetCapture(window_);
    return GetCapture() == window_;
}

void NativeWindow::releasePointer()
{
    if (GetCapture() == window_)
        ReleaseCapture();
}

bool NativeWindow::takeKeyboardFocus()
{
    if (GetFocus() == window_)
        return true;
    // SetFocus returns the window that had focus before, and releaseKeyboardFocus later gives
    // focus back to it.
    focusBefore_ = SetFocus(window_);
    return GetFocus() == window_;
}

void NativeWindow::releaseKeyboardFocus()
{
    if (GetFocus() != window_)
        return;
    // Back to whoever had it, when that window is still there.
    SetFocus(focusBefore_ != nullptr && IsWindow(focusBefore_) ? focusBefore_ : GetParent(window_));
    // Cleared so that a later release does not return focus to a stale window.
    focusBefore_ = nullptr;
}

bool NativeWindow::hasKeyboardFocus() const { return GetFocus() == window_; }

void NativeWindow::send(const NativeEvent& event) const { sink_.onNativeEvent(event); }

LRESULT CALLBACK NativeWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE is the first message that carries the creation parameter. Messages before it
    // find no object and go straight to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Set during creation so that handle can use window_ before CreateWindowExW returns.
    if (self != nullptr && self->window_ == nullptr)
        self->window_ = window;
    if (self != nullptr)
        if (const std::optional<LRESULT> result = self->handle(message, wParam, lParam))
            return *result;
    return DefWindowProcW(window, message, wParam, lParam);
}

std::optional<LRESULT> NativeWindow::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    const Scale scale = getScale();
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint and EndPaint validate the area at once. Nothing is drawn here, and the sink
        // is given the area instead.
        BeginPaint(window_, &paint);
        const RECT& area = paint.rcPaint;
        EndPaint(window_, &paint);
        NativeEvent event = eventOf(EventKind::Expose);
        // scale.covering turns the device rectangle into a logical one, and an empty result is not
        // sent.
        event.area = scale.covering({area.left, area.top, area.right, area.bottom});
        if (!event.area.isEmpty())
            send(event);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE; // every pixel is ours: no flash of the class background
    case WM_TIMER:
        if (wParam != kTickTimer)
            return std::nullopt;
        send(eventOf(EventKind::Tick));
        return 0;
    case WM_SIZE: {
        NativeEvent event = eventOf(EventKind::Size);
        // LOWORD and HIWORD of lParam are the new client width and height in device pixels.
        event.area = {0, 0, scale.logicalSize(LOWORD(lParam)), scale.logicalSize(HIWORD(lParam))};
        send(event);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        // Unlike the other mouse messages, wheel positions come in screen coordinates, so they are
        // made client-relative first.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window_, &at);
        NativeEvent event = eventOf(EventKind::Wheel);
        event.x = scale.toLogical(at.x);
        event.y = scale.toLogical(at.y);
        // A signed multiple of WHEEL_DELTA, which is 120 per notch; positive means the wheel
        // turned away from the user.
        event.wheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
        event.modifiers = heldModifiers();
        send(event);
        return 0;
    }
    case WM_MOUSELEAVE:
        // TrackMouseEvent must be asked again after each leave, and the next Motion does that.
        trackingLeave_ = false;
        send(eventOf(EventKind::Leave));
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining capture, so keeping capture on this window is not
        // reported as a loss.
        if (reinterpret_cast<HWND>(lParam) != window_)
            send(eventOf(EventKind::CaptureLost));
        return 0;
    case WM_SETCURSOR:
        // Applies only over the client area; other hit areas keep the system's cursor.
        if (LOWORD(lParam) != HTCLIENT)
            return std::nullopt;
        SetCursor(cursor_);
        return TRUE;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS; // Tab, Return and Escape for the text fields, not the host's dialog
    case WM_SETFOCUS:
        send(eventOf(EventKind::FocusIn));
        return 0;
    case WM_KILLFOCUS:
        send(eventOf(EventKind::FocusOut));
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        NativeEvent event = eventOf(down ? EventKind::KeyDown : EventKind::KeyUp);
        event.key = static_cast<std::uint32_t>(wParam);
        event.modifiers = heldModifiers();
        // Bit 30 holds the key's previous state. It is set when the key was already down, which
        // marks a held key's auto-repeats; key-up events never count as repeats.
        event.repeat = down && (lParam & (1 << 30)) != 0;
        send(event);
        // Alt combinations still reach the system's menu handling.
        if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP)
            return std::nullopt;
        return 0;
    }
    case WM_CHAR: {
        if (wParam < 0x20 || (wParam >= 0xD800 && wParam < 0xE000))
            return 0; // control keys come as key events; half pairs are no character
        NativeEvent event = eventOf(EventKind::Char);
        event.key = static_cast<std::uint32_t>(wParam);
        event.modifiers = heldModifiers();
        event.repeat = (lParam & (1 << 30)) != 0;
        send(event);
        return 0;
    }
    default:
        break;
    }
    // Mouse messages have no case in the switch and are found in this table instead. Any other
    // message returns none and falls to DefWindowProcW.
    for (const MouseMessage& mouse : kMouseMessages) {
        if (mouse.message == message) {
            onMouse(mouse.kind, mouse.button, wParam, lParam);
            return 0;
        }
    }
    return std::nullopt;
}

void NativeWindow::onMouse(EventKind kind, MouseButton button, WPARAM wParam, LPARAM lParam)
{
    const Scale scale = getScale();
    NativeEvent event = eventOf(kind);
    event.button = button;
    event.x = scale.toLogical(GET_X_LPARAM(lParam));
    event.y = scale.toLogical(GET_Y_LPARAM(lParam));
    // Shift and Control come from the message's own flags. Alt has no such flag and is read with
    // GetKeyState.
    if ((wParam & MK_SHIFT) != 0)
        event.modifiers |= kShift;
    if ((wParam & MK_CONTROL) != 0)
        event.modifiers |= kControl;
    if (GetKeyState(VK_MENU) < 0)
        event.modifiers |= kAlt;
    // Leave tracking is asked for once per entry. trackingLeave_ stays true until WM_MOUSELEAVE
    // clears it, so later motion does not ask again.
    if (kind == EventKind::Motion && !trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&track) != FALSE;
    }
    send(event);
}

} // namespace sorrel::toolkit::win32
