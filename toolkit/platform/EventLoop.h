// The event source of one UI thread: waits for the system's events and hands
// them to the sinks of the windows that thread created. It also keeps the
// thread's periodic tick, which modal loops of the platform (menus, message
// boxes, dialogs) keep running too.
#pragma once

#include <chrono>
#include <functional>

namespace sorrel::toolkit {

class EventLoop {
public:
    virtual ~EventLoop() = default;

    // Waits for events or the tick, whichever comes first, dispatches the events
    // and runs the tick when it is due; false once the loop has quit or its
    // connection is gone.
    virtual bool step() = 0;
    // Runs work with the errors of the thread's connection caught (windows that
    // vanish with a host's window give errors the host must not see).
    virtual void guarded(const std::function<void()>& work) { work(); }
    // Ends the current Step and every modal loop of the thread, for good. Any thread.
    virtual void quit() = 0;
    virtual bool isQuitting() const = 0;

    void setTick(std::function<void()> tick, int periodMs);
    // Runs the tick when its period is over (not from inside the tick itself);
    // the milliseconds until the next one.
    int tickIfDue();

private:
    std::function<void()> tick_;
    std::chrono::milliseconds period_{16};
    std::chrono::steady_clock::time_point next_{};
    bool ticking_ = false;
};

} // namespace sorrel::toolkit
