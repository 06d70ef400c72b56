// A loop without events, for a platform that delivers none by itself (the
// headless one): Step only sleeps until the tick or Quit.
#pragma once

#include "toolkit/platform/EventLoop.h"

#include <condition_variable>
#include <mutex>

namespace sorrel::toolkit {

class TimerLoop : public EventLoop {
public:
    bool step() override;
    void quit() override;
    bool isQuitting() const override;

private:
    mutable std::mutex mutex_;
    std::condition_variable woken_;
    bool quitting_ = false;
};

} // namespace sorrel::toolkit
