/*
 * Keeps the installed backend in an atomic pointer, falls back to a headless one, and gives the
 * default event loop and display scale.
 */
#include "toolkit/platform/Platform.h"

#include "toolkit/core/ScaleChoice.h"
#include "toolkit/platform/TimerLoop.h"
#include "toolkit/platform/headless/Platform.h"

#include <atomic>

namespace sorrel::toolkit {

namespace {

std::atomic<Platform*> installed{nullptr};

} // namespace

std::unique_ptr<EventLoop> Platform::openEventLoop() { return std::make_unique<TimerLoop>(); }

// The scale is derived from the DPI, which stays 0 unless a backend overrides getDisplayDpi.
Scale Platform::getDisplayScale() { return scaleForDpi(getDisplayDpi()); }

Platform& getPlatform()
{
    static toolkit::headless::Platform fallback;
    Platform* platform = installed.load();
    return platform != nullptr ? *platform : fallback;
}

void setPlatform(Platform* platform) { installed.store(platform); }

} // namespace sorrel::toolkit
