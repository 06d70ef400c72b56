/*
 * Step sleeps for the delay TickIfDue returns, or until Quit, ticking before and after the wait.
 */
#include "toolkit/platform/MoxTimerLoop.h"

#include <chrono>

bool CMoxTimerLoop::Step()
{
    const int timeoutMs = TickIfDue();
    {
        std::unique_lock lock(mutex_);
        if (woken_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return quitting_; }))
            return false;
    }
    TickIfDue();
    return !IsQuitting();
}

void CMoxTimerLoop::Quit()
{
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    // Notifying after the lock is released wakes a Step mid-wait, so it returns false at once.
    woken_.notify_all();
}

bool CMoxTimerLoop::IsQuitting() const
{
    std::lock_guard lock(mutex_);
    return quitting_;
}
