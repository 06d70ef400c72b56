/*
 * Runs the event loop of one UI thread over its own X display connection. step flushes any
 * requests, waits on an epoll set that watches the server's socket and an eventfd, dispatches the
 * queued events and ticks. dispatch hands selection requests to Clipboard and keeps the latest
 * server time for later requests. It routes the rest to the NativeWindow registered for the
 * event's window, filtering input while a modal loop runs. quit sets a flag and writes the
 * eventfd, so that a blocked wait returns at once.
 */
#include "toolkit/platform/x11/Connection.h"

#include "toolkit/platform/Log.h"
#include "toolkit/platform/x11/Clipboard.h"
#include "toolkit/platform/x11/ErrorTrap.h"
#include "toolkit/platform/x11/NativeWindow.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace sorrel::toolkit::x11 {

namespace {

// Set by open on the thread that opens the connection; the destructor clears it only when it still
// points at that connection.
thread_local Connection* threadConnection = nullptr;

// What woke a wait.
constexpr std::uint32_t kServer = 0;
constexpr std::uint32_t kWake = 1;

::Time eventTime(const XEvent& event)
{
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
        return event.xbutton.time;
    case MotionNotify:
        return event.xmotion.time;
    case KeyPress:
    case KeyRelease:
        return event.xkey.time;
    case EnterNotify:
    case LeaveNotify:
        return event.xcrossing.time;
    case PropertyNotify:
        return event.xproperty.time;
    default:
        return CurrentTime;
    }
}

bool isInput(int type)
{
    // LeaveNotify is not input here, so a window that the pointer leaves during a modal loop still
    // hears of it.
    return type == ButtonPress || type == ButtonRelease || type == MotionNotify || type == KeyPress ||
           type == KeyRelease || type == EnterNotify;
}

} // namespace

std::unique_ptr<Connection> Connection::open()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        logMessage("CMoxX11Connection::Open() - Cannot open the display.");
        return nullptr;
    }
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Watched once for the connection's life: a wait then costs no more than a sleep, where
    // poll set up and took down its watch of both descriptors on every tick.
    const int watch = epoll_create1(EPOLL_CLOEXEC);
    epoll_event server{EPOLLIN, {.u32 = kServer}};
    epoll_event wake{EPOLLIN, {.u32 = kWake}};
    // Any failure closes whichever descriptors were opened, and the display, and the caller gets
    // null.
    if (wakeFd < 0 || watch < 0 || epoll_ctl(watch, EPOLL_CTL_ADD, ConnectionNumber(display), &server) != 0 ||
        epoll_ctl(watch, EPOLL_CTL_ADD, wakeFd, &wake) != 0) {
        for (const int fd : {wakeFd, watch})
            if (fd >= 0)
                close(fd);
        XCloseDisplay(display);
        return nullptr;
    }
    ErrorTrap::registerIt(display);
    std::unique_ptr<Connection> connection(new Connection(display, wakeFd, watch));
    threadConnection = connection.get();
    return connection;
}

Connection* Connection::current() { return threadConnection; }

Connection::Connection(::Display* display, int wakeFd, int watch) : display_(display), wakeFd_(wakeFd), watch_(watch) {}

Connection::~Connection()
{
    if (threadConnection == this)
        threadConnection = nullptr;
    {
        // The trap syncs when it ends, so errors from destroying the selection window are caught
        // before the display closes.
        ErrorTrap trap(display_);
        if (selectionWindow_ != 0) {
            Clipboard::forgetWindow(selectionWindow_);
            XDestroyWindow(display_, selectionWindow_);
        }
    }
    XCloseDisplay(display_);
    ErrorTrap::unregister(display_);
    close(wakeFd_);
    close(watch_);
}

::Atom Connection::intern(const char* name)
{
    const auto found = atoms_.find(name);
    if (found != atoms_.end())
        return found->second;
    const ::Atom atom = XInternAtom(display_, name, False);
    atoms_.emplace(name, atom);
    return atom;
}

::Window Connection::getSelectionWindow()
{
    if (selectionWindow_ == 0) {
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        // An InputOnly 1x1 window off screen, never mapped. PropertyChangeMask brings the
        // PropertyNotify events whose times update lastTime_.
        selectionWindow_ = XCreateWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, InputOnly,
                                         CopyFromParent, CWEventMask, &attributes);
        Clipboard::addWindow(selectionWindow_);
    }
    return selectionWindow_;
}

int Connection::poll(int timeoutMs)
{
    epoll_event ready[2];
    // A negative timeout becomes zero, so poll never blocks without limit. At most two entries
    // come back, one per watched descriptor.
    const int count = epoll_wait(watch_, ready, 2, timeoutMs < 0 ? 0 : timeoutMs);
    if (count < 0)
        return errno == EINTR ? 0 : -1;
    bool readable = false;
    for (int i = 0; i < count; ++i) {
        if (ready[i].data.u32 == kWake) {
            eventfd_t value = 0;
            // The eventfd's counter is read back to zero so that it does not stay readable and
            // wake every later wait.
            eventfd_read(wakeFd_, &value);
        } else if ((ready[i].events & (EPOLLERR | EPOLLHUP)) != 0) {
            return -1;
        } else {
            readable = true;
        }
    }
    return readable ? 1 : 0;
}

bool Connection::step()
{
    if (quitting_)
        return false;
    // Errors of this step's requests are read by a later step or by the trap that closes the
    // connection; both are trapped.
    ErrorTrap trap(display_, ErrorTrap::Ending::LeaveToNextTrap);
    // An idle tick makes no request, so nothing to flush or read. After requests,
    // replies may have brought events along that wait in the library, not on the socket.
    const unsigned long next = XNextRequest(display_);
    // With readUpTo_ at 100 and XNextRequest at 100, no request was made since the last step, so
    // there is no flush and only the library's queue is checked. At 104, four were sent, so they
    // are flushed and the socket is read too.
    const bool sent = next != readUpTo_;
    readUpTo_ = next;
    if (sent)
        XFlush(display_);
    bool readable = XEventsQueued(display_, sent ? QueuedAfterReading : QueuedAlready) > 0;
    if (!readable) {
        // Nothing is queued, so wait on the socket and the wake descriptor for as long as the
        // value tickIfDue returns allows.
        const int ready = poll(tickIfDue());
        if (ready < 0)
            return false;
        readable = ready > 0;
    }
    if (readable)
        dispatchPending();
    tickIfDue();
    return !quitting_;
}

void Connection::guarded(const std::function<void()>& work)
{
    ErrorTrap trap(display_);
    work();
}

void Connection::dispatchPending()
{
    // XPending flushes and reads what the socket holds. The loop stops early once an event handler
    // quits.
    while (!quitting_ && XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        dispatch(event);
    }
}

void Connection::dispatch(XEvent& event)
{
    if (const ::Time time = eventTime(event); time != CurrentTime)
        lastTime_ = time;
    switch (event.type) {
    case SelectionRequest:
        Clipboard::serve(*this, event.xselectionrequest);
        return;
    case SelectionClear:
        // Losing the selection needs no action: holdsOurs then sees another owner.
        return;
    default:
        break;
    }
    const auto found = windows_.find(event.xany.window);
    if (found == windows_.end())
        return;
    // A modal loop keeps the input of the other windows away from them.
    if (modalDepth_ > 0 && found->second != modal_ && isInput(event.type))
        return;
    found->second->handleEvent(event);
}

bool Connection::waitForEvent(::Window window, int type, XEvent& event, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    XFlush(display_);
    while (!quitting_) {
        if (XCheckTypedWindowEvent(display_, window, type, &event))
            return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Serve selection requests meanwhile: the owner may be this very connection.
        XEvent request;
        while (XCheckTypedEvent(display_, SelectionRequest, &request))
            Clipboard::serve(*this, request.xselectionrequest);
        // Waits in slices of at most 20 ms, so the loop keeps coming back to check for the event
        // and serve requests; a 1000 ms limit takes up to about 50 slices.
        if (poll(static_cast<int>(std::min<long>(left.count(), 20))) < 0)
            return false;
        XEventsQueued(display_, QueuedAfterReading);
    }
    return false;
}

void Connection::quit()
{
    quitting_ = true;
    // Wakes an epoll_wait blocked in poll on the connection's thread.
    eventfd_write(wakeFd_, 1);
}

} // namespace sorrel::toolkit::x11
