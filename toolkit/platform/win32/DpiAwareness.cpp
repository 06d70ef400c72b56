/*
 * Switches the calling thread to per-monitor v2 DPI awareness for as long as a DpiAwareness lives.
 * The old context comes back when it goes, through a function looked up once at run time.
 */
#include "toolkit/platform/win32/DpiAwareness.h"

#include <windows.h>

namespace sorrel::toolkit::win32 {

namespace {

using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

SetContext setThreadContext()
{
    // Looked up, not linked: older systems have no such function.
    static const SetContext function = reinterpret_cast<SetContext>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    return function;
}

} // namespace

DpiAwareness::DpiAwareness()
{
    if (SetContext set = setThreadContext())
        previous_ = set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

DpiAwareness::~DpiAwareness()
{
    // The old context is restored only when the switch returned one. A null previous_ means
    // nothing was changed.
    if (SetContext set = setThreadContext(); set != nullptr && previous_ != nullptr)
        set(static_cast<DPI_AWARENESS_CONTEXT>(previous_));
}

} // namespace sorrel::toolkit::win32
