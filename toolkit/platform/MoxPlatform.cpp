/*
 * Keeps the installed backend in an atomic pointer with a headless fallback, and supplies the
 * default timer-only event loop.
 */
#include "toolkit/platform/MoxPlatform.h"

#include "toolkit/platform/MoxTimerLoop.h"
#include "toolkit/platform/headless/MoxHeadlessPlatform.h"

#include <atomic>

namespace {

std::atomic<CMoxPlatform*> installed{nullptr};

} // namespace

std::unique_ptr<CMoxEventLoop> CMoxPlatform::OpenEventLoop() { return std::make_unique<CMoxTimerLoop>(); }

CMoxPlatform& MoxGetPlatform()
{
    // Built on first use and kept until exit, so the reference returned stays valid.
    static CMoxHeadlessPlatform fallback;
    CMoxPlatform* platform = installed.load();
    return platform != nullptr ? *platform : fallback;
}

void MoxSetPlatform(CMoxPlatform* platform) { installed.store(platform); }
