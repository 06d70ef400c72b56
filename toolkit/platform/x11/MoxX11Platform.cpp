/*
 * Carries out the platform services on an X server by handing each request to the calling thread's
 * connection, found with CMoxX11Connection::current(). Windows, popup menus and message boxes are
 * built on that connection. When the thread has none, child windows are refused, menus return 0,
 * and message boxes log their text and return the cancel answer. Clipboard and file dialog calls
 * pass the current connection, which may be null, straight through. The display scale comes from a
 * separate short-lived connection read once per process, and the tick count comes from the
 * monotonic clock.
 */
#include "toolkit/platform/x11/MoxX11Platform.h"

#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/x11/MoxX11Clipboard.h"
#include "toolkit/platform/x11/MoxX11Connection.h"
#include "toolkit/platform/x11/MoxX11FileDialog.h"
#include "toolkit/platform/x11/MoxX11MessageBox.h"
#include "toolkit/platform/x11/MoxX11PopupMenu.h"
#include "toolkit/platform/x11/MoxX11Window.h"

#include <X11/Xresource.h>

#include <ctime>
#include <mutex>

namespace {

// The scale switches from 1 to 2 at this resolution: 96 dpi gives 1, and 144 or 192 give 2. No
// other scale is produced.
constexpr double kHighDensityDpi = 144.0;

int readDisplayScale()
{
    // The function opens and closes a connection of its own, so the scale can be read before any
    // UI thread has opened one.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    int scale = 1;
    // The resource string is the one the server supplied when the display was opened. Without one,
    // or without an Xft.dpi entry, the scale stays 1.
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            // The value is text. For example, atof turns 192 into 192.0, which reaches the
            // threshold and gives 2, while 120 stays at 1.
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr &&
                std::atof(value.addr) >= kHighDensityDpi)
                scale = 2;
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return scale;
}

// The cast relies on the native window being a CMoxX11Window. A null pointer stays null, so
// callers may pass no owner.
CMoxX11Window* x11Window(CMoxNativeWindow* window) { return static_cast<CMoxX11Window*>(window); }

} // namespace

CMoxX11Platform& MoxX11Platform()
{
    // A function-local static, built on first use; C++ makes that construction thread-safe.
    static CMoxX11Platform platform;
    return platform;
}

std::unique_ptr<CMoxEventLoop> CMoxX11Platform::OpenEventLoop() { return CMoxX11Connection::Open(); }

int CMoxX11Platform::GetDisplayScale()
{
    // Asked once: it takes a connection of its own.
    static std::once_flag once;
    static int scale = 1;
    // call_once makes the display read happen a single time even when several threads ask at once.
    // Later calls return the stored value.
    std::call_once(once, [] { scale = readDisplayScale(); });
    return scale;
}

std::unique_ptr<CMoxNativeWindow> CMoxX11Platform::CreateChildWindow(MoxNativeHandle parent, int width, int height,
                                                                     int scale, CMoxNativeEventSink& sink)
{
    CMoxX11Connection* connection = CMoxX11Connection::current();
    // A parent handle of 0 names no window, so creation is refused before any X call.
    if (connection == nullptr || parent == 0) {
        MoxLogMessage("CMoxX11Platform::CreateChildWindow() - No connection or no parent window.");
        return nullptr;
    }
    // A Child window is not override-redirect, and its screen origin is asked from the server when
    // it is created.
    return CMoxX11Window::create(*connection, static_cast<Window>(parent), {0, 0, width, height}, scale, sink,
                                 CMoxX11Window::Kind::Child);
}

int CMoxX11Platform::TrackPopupMenu(CMoxNativeWindow* owner, CMoxPoint screen, std::span<const MoxPopupMenuItem> items)
{
    CMoxX11Connection* connection = CMoxX11Connection::current();
    if (connection == nullptr || items.empty())
        return 0;
    // A menu with no owner is drawn at scale 1. Track returns 0 when the menu cannot be shown or
    // nothing is chosen.
    return CMoxX11PopupMenu(*connection, owner != nullptr ? x11Window(owner)->GetScale() : 1, items).Track(screen);
}

CMoxPlatform::MessageAnswer CMoxX11Platform::ShowMessage(CMoxNativeWindow* owner, const char* text,
                                                         const char* caption, MessageButtons buttons,
                                                         MessageIcon icon)
{
    CMoxX11Connection* connection = CMoxX11Connection::current();
    // cancelled is the answer that stands for closing without a choice: No for yes/no, Cancel for
    // OK/cancel, and OK otherwise. It is also returned when no box can be shown.
    const MessageAnswer cancelled = buttons == kYesNo ? kAnswerNo : buttons == kOkCancel ? kAnswerCancel : kAnswerOk;
    if (connection == nullptr) {
        // Without a connection the message is logged instead of shown, with null strings printed
        // as empty.
        MoxLogMessage("%s: %s", caption != nullptr ? caption : "", text != nullptr ? text : "");
        return cancelled;
    }
    // Null text or caption become empty strings, so the box never holds a null pointer.
    CMoxX11MessageBox box(*connection, x11Window(owner), text != nullptr ? text : "",
                          caption != nullptr ? caption : "", buttons, icon);
    return box.run(cancelled);
}

bool CMoxX11Platform::SetClipboardData(const char* format, std::span<const std::uint8_t> bytes)
{
    return CMoxX11Clipboard::Set(CMoxX11Connection::current(), format, bytes);
}

bool CMoxX11Platform::GetClipboardData(const char* format, std::vector<std::uint8_t>& bytes)
{
    return CMoxX11Clipboard::Get(CMoxX11Connection::current(), format, bytes);
}

bool CMoxX11Platform::IsClipboardFormatAvailable(const char* format)
{
    return CMoxX11Clipboard::IsAvailable(CMoxX11Connection::current(), format);
}

void CMoxX11Platform::EmptyClipboard() { CMoxX11Clipboard::empty(CMoxX11Connection::current()); }

MoxFileDialogAnswer CMoxX11Platform::RunFileDialog(CMoxNativeWindow* owner, const MoxFileDialogRequest& request)
{
    return MoxX11RunFileDialog(CMoxX11Connection::current(), x11Window(owner), request);
}

std::uint32_t CMoxX11Platform::GetTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds from an unspecified start, truncated to 32 bits, so the value wraps about every
    // 49.7 days. Seconds are widened to 64 bits before multiplying. Example: 5 s and 250000000 ns
    // give 5250.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}
