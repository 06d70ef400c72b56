/*
 * Writes each printf-style message and a newline to stderr, but only when SORREL_TRACE was in the
 * environment at the first call; the static keeps that first answer.
 */
#include "plugin/framework/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace sorrel::plugin {

void trace(const char* format, ...)
{
    static const bool enabled = std::getenv("SORREL_TRACE") != nullptr;
    if (!enabled)
        return;
    std::va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace sorrel::plugin
