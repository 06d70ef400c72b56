/*
 * Sends formatted log lines to an installed sink or, when SORREL_TRACE is set, to stderr.
 */
#include "toolkit/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace sorrel::toolkit {

namespace {

struct LogTarget {
    LogSink sink;
    void* context;
};

std::mutex targetLock;
LogTarget target{nullptr, nullptr};

// Copies the target under the lock, so the sink runs unlocked and may itself call setLogSink.
LogTarget currentTarget()
{
    std::lock_guard guard(targetLock);
    return target;
}

} // namespace

void setLogSink(LogSink sink, void* context)
{
    std::lock_guard guard(targetLock);
    target = {sink, context};
}

void logMessage(const char* format, ...)
{
    // Read once, on the first call; later changes to the environment have no effect.
    static const bool traced = std::getenv("SORREL_TRACE") != nullptr;
    const LogTarget current = currentTarget();
    if (current.sink == nullptr && !traced)
        return;
    char line[512];
    std::va_list args;
    va_start(args, format);
    // Lines longer than 511 characters are cut.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (current.sink != nullptr)
        current.sink(line, current.context);
    else
        std::fprintf(stderr, "%s\n", line);
}

} // namespace sorrel::toolkit
