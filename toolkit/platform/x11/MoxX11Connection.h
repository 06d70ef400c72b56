// The X connection of one UI thread. Each open editor has its own, so nothing
// here is shared with the host's connection or another editor's thread; the
// thread that opened it is the only one that uses it (Quit excepted).
#pragma once

#include "toolkit/platform/MoxEventLoop.h"

#include "toolkit/platform/x11/MoxX11Xlib.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>

class CMoxX11Window;

class CMoxX11Connection : public CMoxEventLoop {
public:
    // Connects to $DISPLAY and makes the connection the calling thread's; null
    // when there is no display.
    static std::unique_ptr<CMoxX11Connection> Open();
    // The calling thread's connection, or null.
    static CMoxX11Connection* current();

    ~CMoxX11Connection() override;
    CMoxX11Connection(const CMoxX11Connection&) = delete;
    CMoxX11Connection& operator=(const CMoxX11Connection&) = delete;

    bool Step() override;
    void Guarded(const std::function<void()>& work) override;
    void Quit() override;
    bool IsQuitting() const override { return quitting_.load(); }

    // Dispatches events and ticks until done() holds or the loop quits. Input
    // goes only to the modal window, if any (others still paint).
    template <class Done>
    void RunModal(CMoxX11Window* modal, Done done)
    {
        CMoxX11Window* outer = modal_;
        modal_ = modal;
        ++modalDepth_;
        while (!done() && Step()) {
        }
        --modalDepth_;
        modal_ = outer;
    }
    CMoxX11Window* GetModal() const { return modal_; }

    Display* GetDisplay() const { return display_; }
    Atom Intern(const char* name);
    // An unmapped window of this connection that owns and asks for selections.
    Window GetSelectionWindow();
    // The time of the last event from the server, for requests that want one.
    Time GetLastTime() const { return lastTime_; }

    void Add(Window id, CMoxX11Window* window) { windows_[id] = window; }
    void Remove(Window id) { windows_.erase(id); }
    bool HasWindows() const { return !windows_.empty(); }
    // Takes the next event for window of that type within timeoutMs, leaving
    // others queued; false on timeout.
    bool WaitForEvent(Window window, int type, XEvent& event, int timeoutMs);

private:
    CMoxX11Connection(Display* display, int wakeFd);
    void DispatchPending();
    void dispatch(XEvent& event);
    // Waits until the connection or the wake descriptor is readable: 1 when the
    // connection has data, 0 when not, -1 when it is gone.
    int Poll(int timeoutMs);

    Display* display_;
    int wakeFd_;
    std::atomic<bool> quitting_{false};
    std::map<Window, CMoxX11Window*> windows_;
    std::map<std::string, Atom> atoms_;
    Window selectionWindow_ = 0;
    CMoxX11Window* modal_ = nullptr;
    int modalDepth_ = 0;
    Time lastTime_ = CurrentTime;
    unsigned long readUpTo_ = 0; // the next request when the socket was last read
};
