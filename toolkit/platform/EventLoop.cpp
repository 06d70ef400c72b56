#include "toolkit/platform/EventLoop.h"

namespace sorrel::toolkit {

void EventLoop::setTick(std::function<void()> tick, int periodMs)
{
    tick_ = std::move(tick);
    period_ = std::chrono::milliseconds(periodMs);
    next_ = std::chrono::steady_clock::now() + period_;
}

int EventLoop::tickIfDue()
{
    auto now = std::chrono::steady_clock::now();
    if (now >= next_ && tick_ && !ticking_) {
        ticking_ = true;
        tick_();
        ticking_ = false;
        now = std::chrono::steady_clock::now();
        next_ += period_;
        // A late tick does not bunch up the following ones.
        if (next_ < now)
            next_ = now + period_;
    }
    // Rounded up: a wait that ends a fraction early would only spin until the tick.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_ - now).count();
    return left > 0 ? static_cast<int>(left) : (ticking_ || !tick_ ? static_cast<int>(period_.count()) : 0);
}

} // namespace sorrel::toolkit
