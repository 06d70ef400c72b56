/*
 * Supplies the toolkit's platform services on Win32 through one function-local static Platform,
 * which nativePlatform returns. Most methods pass their work on: windows to NativeWindow, menus to
 * PopupMenu, clipboard calls to Clipboard and dialogs to runFileDialog. On the way, toolkit
 * windows become HWNDs and logical points become device points. Calls that depend on DPI hold a
 * DpiAwareness for their span.
 */
#include "toolkit/platform/win32/Platform.h"

#include "system/win32/WideText.h"
#include "toolkit/platform/NativePlatform.h"
#include "toolkit/platform/win32/Clipboard.h"
#include "toolkit/platform/win32/DpiAwareness.h"
#include "toolkit/platform/win32/FileDialog.h"
#include "toolkit/platform/win32/NativeWindow.h"
#include "toolkit/platform/win32/PopupMenu.h"

#include <windows.h>

namespace sorrel::toolkit::win32 {

namespace {

// Displays at 144 DPI or more get scale 2, and all others scale 1. For example, 96 and 120 give 1,
// while 144 and 192 give 2.
constexpr double kDoubleScaleDpi = 144.0;

// Unchecked downcast, relying on the window having come from createChildWindow, which makes only
// win32::NativeWindow.
NativeWindow* win32Window(toolkit::NativeWindow* window) { return static_cast<NativeWindow*>(window); }

// A null window maps to a null HWND, so message boxes and dialogs get no owner.
HWND windowOf(toolkit::NativeWindow* window) { return window != nullptr ? win32Window(window)->getWindow() : nullptr; }

} // namespace

Platform& win32Platform()
{
    static Platform platform;
    return platform;
}

double Platform::getDisplayDpi()
{
    // Made aware first so that GetDeviceCaps reports the display's own DPI, even when the host
    // thread is not DPI aware.
    DpiAwareness aware;
    HDC screen = GetDC(nullptr);
    // Zero when no screen context can be had, and getDisplayScale turns that into scale 1.
    if (screen == nullptr)
        return 0.0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

Scale Platform::getDisplayScale() { return Scale(getDisplayDpi() >= kDoubleScaleDpi ? 2.0 : 1.0); }

std::unique_ptr<toolkit::NativeWindow> Platform::createChildWindow(NativeHandle parent, int width, int height,
                                                                   Scale scale, NativeEventSink& sink)
{
    // The window is made while the thread is per-monitor aware, and a window keeps the awareness
    // it was created with. The thread's old context comes back when aware goes.
    DpiAwareness aware;
    return NativeWindow::create(reinterpret_cast<HWND>(parent), width, height, scale, sink);
}

int Platform::trackPopupMenu(toolkit::NativeWindow* owner, Point screen, std::span<const PopupMenuItem> items)
{
    // Zero means nothing was chosen. Without an owner or items, no menu is shown.
    if (owner == nullptr || items.empty())
        return 0;
    const Scale scale = win32Window(owner)->getScale();
    // The screen point comes in logical pixels and is scaled to device pixels with the owner's
    // scale.
    return PopupMenu(items).track(windowOf(owner), {scale.toDevice(screen.x), scale.toDevice(screen.y)});
}

toolkit::Platform::MessageAnswer Platform::showMessage(toolkit::NativeWindow* owner, const char* text,
                                                       const char* caption, MessageButtons buttons, MessageIcon icon)
{
    // Both tables are indexed directly by the MessageButtons and MessageIcon values, so their
    // order must match those enums.
    static constexpr UINT kButtons[] = {MB_OK, MB_OKCANCEL, MB_YESNO};
    static constexpr UINT kIcons[] = {0, MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR};
    const std::wstring wideText = system::win32::widened(text != nullptr ? text : "");
    const std::wstring wideCaption = system::win32::widened(caption != nullptr ? caption : "");
    switch (MessageBoxW(windowOf(owner), wideText.c_str(), wideCaption.c_str(), kButtons[buttons] | kIcons[icon])) {
    case IDOK:
        return kAnswerOk;
    case IDYES:
        return kAnswerYes;
    case IDNO:
        return kAnswerNo;
    default:
        // Any other result counts as Cancel, including IDCANCEL and the zero of a box that could
        // not be shown.
        return kAnswerCancel;
    }
}

bool Platform::setClipboardData(const char* format, std::span<const std::uint8_t> bytes)
{
    return Clipboard::set(format, bytes);
}

bool Platform::getClipboardData(const char* format, std::vector<std::uint8_t>& bytes)
{
    return Clipboard::get(format, bytes);
}

bool Platform::isClipboardFormatAvailable(const char* format) { return Clipboard::isAvailable(format); }

void Platform::emptyClipboard() { Clipboard::empty(); }

FileDialogAnswer Platform::runFileDialog(toolkit::NativeWindow* owner, const FileDialogRequest& request)
{
    return win32::runFileDialog(windowOf(owner), request);
}

// Milliseconds since the system started, in 32 bits, so the count wraps after about 49.7 days.
std::uint32_t Platform::getTickCount() { return GetTickCount(); }

} // namespace sorrel::toolkit::win32

namespace sorrel::toolkit {

// The toolkit's single way to reach this platform.
Platform& nativePlatform() { return win32::win32Platform(); }

} // namespace sorrel::toolkit
