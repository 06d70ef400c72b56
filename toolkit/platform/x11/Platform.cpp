/*
 * Implements the toolkit Platform for X11 with one static instance, handed out by nativePlatform.
 * Its calls act on the calling thread's Connection (Connection::current) and forward to
 * NativeWindow, PopupMenu, MessageBox, Clipboard and the file dialog. Only the display DPI is read
 * over a connection of its own.
 */
#include "toolkit/platform/x11/Platform.h"

#include "toolkit/platform/Log.h"
#include "toolkit/platform/NativePlatform.h"
#include "toolkit/platform/x11/Clipboard.h"
#include "toolkit/platform/x11/Connection.h"
#include "toolkit/platform/x11/X11FileDialog.h"
#include "toolkit/platform/x11/MessageBox.h"
#include "toolkit/platform/x11/PopupMenu.h"
#include "toolkit/platform/x11/NativeWindow.h"

#include <X11/Xresource.h>

#include <ctime>
#include <mutex>

namespace sorrel::toolkit::x11 {

namespace {

// Reads Xft.dpi from the server's resource string; gives 0.0 when the display cannot be opened or
// the resource is absent.
double readDisplayDpi()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0.0;
    double dpi = 0.0;
    if (const char* resources = XResourceManagerString(display)) {
        XrmInitialize();
        if (XrmDatabase database = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
                dpi = std::atof(value.addr);
            XrmDestroyDatabase(database);
        }
    }
    XCloseDisplay(display);
    return dpi;
}

// The owner is cast without a check, so it has to be a window made by this platform; null stays
// null.
NativeWindow* x11Window(toolkit::NativeWindow* window) { return static_cast<NativeWindow*>(window); }

} // namespace

Platform& x11Platform()
{
    static Platform platform;
    return platform;
}

std::unique_ptr<EventLoop> Platform::openEventLoop() { return Connection::open(); }

double Platform::getDisplayDpi()
{
    // Asked once: it takes a connection of its own.
    static std::once_flag once;
    static double dpi = 0.0;
    // call_once makes concurrent first callers wait for the single read; a result of 0.0 is cached
    // as well.
    std::call_once(once, [] { dpi = readDisplayDpi(); });
    return dpi;
}

std::unique_ptr<toolkit::NativeWindow> Platform::createChildWindow(NativeHandle parent, int width, int height,
                                                                     Scale scale, NativeEventSink& sink)
{
    Connection* connection = Connection::current();
    // A window can only be made on a thread that has an open connection, and only under an
    // existing parent.
    if (connection == nullptr || parent == 0) {
        logMessage("CMoxX11Platform::CreateChildWindow() - No connection or no parent window.");
        return nullptr;
    }
    return NativeWindow::create(*connection, static_cast<::Window>(parent), {0, 0, width, height}, scale, sink,
                                 NativeWindow::Kind::Child);
}

int Platform::trackPopupMenu(toolkit::NativeWindow* owner, Point screen, std::span<const PopupMenuItem> items)
{
    Connection* connection = Connection::current();
    if (connection == nullptr || items.empty())
        return 0;
    // Returns 0 when there is no connection or no item; without an owner the menu uses scale 1.
    return PopupMenu(*connection, owner != nullptr ? x11Window(owner)->getScale() : Scale(1), items).track(screen);
}

toolkit::Platform::MessageAnswer Platform::showMessage(toolkit::NativeWindow* owner, const char* text,
                                                         const char* caption, MessageButtons buttons,
                                                         MessageIcon icon)
{
    Connection* connection = Connection::current();
    // The answer a dismissed box gives: No for Yes/No, Cancel for OK/Cancel and OK otherwise. It
    // is also returned, after the text is logged, when there is no connection.
    const MessageAnswer cancelled = buttons == kYesNo ? kAnswerNo : buttons == kOkCancel ? kAnswerCancel : kAnswerOk;
    if (connection == nullptr) {
        logMessage("%s: %s", caption != nullptr ? caption : "", text != nullptr ? text : "");
        return cancelled;
    }
    MessageBox box(*connection, x11Window(owner), text != nullptr ? text : "",
                          caption != nullptr ? caption : "", buttons, icon);
    return box.run(cancelled);
}

bool Platform::setClipboardData(const char* format, std::span<const std::uint8_t> bytes)
{
    // The current connection is passed on as it is, null included, for each clipboard call.
    return Clipboard::set(Connection::current(), format, bytes);
}

bool Platform::getClipboardData(const char* format, std::vector<std::uint8_t>& bytes)
{
    return Clipboard::get(Connection::current(), format, bytes);
}

bool Platform::isClipboardFormatAvailable(const char* format)
{
    return Clipboard::isAvailable(Connection::current(), format);
}

void Platform::emptyClipboard() { Clipboard::empty(Connection::current()); }

FileDialogAnswer Platform::runFileDialog(toolkit::NativeWindow* owner, const FileDialogRequest& request)
{
    return x11RunFileDialog(Connection::current(), x11Window(owner), request);
}

std::uint32_t Platform::getTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds of the monotonic clock cut to 32 bits, so the value wraps about every 49.7
    // days; for example, 5 s and 250000000 ns give 5250.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

} // namespace sorrel::toolkit::x11

namespace sorrel::toolkit {

// The toolkit's platform hook resolves to the X11 singleton.
Platform& nativePlatform() { return x11::x11Platform(); }

} // namespace sorrel::toolkit
