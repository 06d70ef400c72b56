// A loop without events, for a platform that delivers none by itself (the
// headless one): Step only sleeps until the tick or Quit.
#pragma once

#include "toolkit/platform/MoxEventLoop.h"

#include <condition_variable>
#include <mutex>

class CMoxTimerLoop : public CMoxEventLoop {
public:
    bool Step() override;
    void Quit() override;
    bool IsQuitting() const override;

private:
    mutable std::mutex mutex_;
    std::condition_variable woken_;
    bool quitting_ = false;
};
