// The X connection of one UI thread. Each open editor has its own, so nothing
// here is shared with the host's connection or another editor's thread; the
// thread that opened it is the only one that uses it (Quit excepted).
#pragma once

#include "toolkit/platform/EventLoop.h"

#include "toolkit/platform/x11/X11Xlib.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

namespace sorrel::toolkit::x11 {

class NativeWindow;

class Connection : public EventLoop {
public:
    // Connects to $DISPLAY and makes the connection the calling thread's; null
    // when there is no display.
    static std::unique_ptr<Connection> open();
    // The calling thread's connection, or null.
    static Connection* current();

    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool step() override;
    void guarded(const std::function<void()>& work) override;
    void quit() override;
    bool isQuitting() const override { return quitting_.load(); }

    // Dispatches events and ticks until done() holds or the loop quits. Input
    // goes only to the modal window, if any (others still paint).
    template <class Done>
    void runModal(NativeWindow* modal, Done done)
    {
        NativeWindow* outer = modal_;
        modal_ = modal;
        ++modalDepth_;
        while (!done() && step()) {
        }
        --modalDepth_;
        modal_ = outer;
    }
    NativeWindow* getModal() const { return modal_; }

    ::Display* getDisplay() const { return display_; }
    ::Atom intern(const char* name);
    // An unmapped window of this connection that owns and asks for selections.
    ::Window getSelectionWindow();
    // The time of the last event from the server, for requests that want one.
    ::Time getLastTime() const { return lastTime_; }

    void add(::Window id, NativeWindow* window) { windows_[id] = window; }
    void remove(::Window id) { windows_.erase(id); }
    bool hasWindows() const { return !windows_.empty(); }
    // Takes the next event for window of that type within timeoutMs, leaving
    // others queued; false on timeout.
    bool waitForEvent(::Window window, int type, XEvent& event, int timeoutMs);

private:
    Connection(::Display* display, int wakeFd, int watch);
    void dispatchPending();
    void dispatch(XEvent& event);
    // Waits until the connection or the wake descriptor is readable: 1 when the
    // connection has data, 0 when not, -1 when it is gone.
    int poll(int timeoutMs);

    ::Display* display_;
    int wakeFd_;
    int watch_; // epoll over the server's socket and wakeFd_
    std::atomic<bool> quitting_{false};
    std::map<::Window, NativeWindow*> windows_;
    std::map<std::string, ::Atom> atoms_;
    ::Window selectionWindow_ = 0;
    NativeWindow* modal_ = nullptr;
    int modalDepth_ = 0;
    ::Time lastTime_ = CurrentTime;
    unsigned long readUpTo_ = 0; // the next request when the socket was last read
};

} // namespace sorrel::toolkit::x11
