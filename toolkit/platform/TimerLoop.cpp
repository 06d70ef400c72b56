/*
 * Sleeps between ticks on a condition variable that quit wakes: step ticks, waits up to the
 * timeout tickIfDue returns, then ticks again.
 */
#include "toolkit/platform/TimerLoop.h"

#include <chrono>

namespace sorrel::toolkit {

bool TimerLoop::step()
{
    const int timeoutMs = tickIfDue();
    {
        std::unique_lock lock(mutex_);
        // The predicate also catches a quit made before the wait began, so step returns false
        // without sleeping.
        if (woken_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return quitting_; }))
            return false;
    }
    tickIfDue();
    return !isQuitting();
}

void TimerLoop::quit()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    woken_.notify_all();
}

bool TimerLoop::isQuitting() const
{
    std::lock_guard lock(mutex_);
    return quitting_;
}

} // namespace sorrel::toolkit
