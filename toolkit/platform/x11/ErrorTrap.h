// Catches the X errors of our own connections for the length of a scope. The
// error handler is process-wide and belongs to the host: ours is installed
// only while a trap lives, hands errors of other connections to the handler it
// replaced, and is taken out again by the last trap (unless someone installed
// another meanwhile, which then stays).
#pragma once

#include "toolkit/platform/x11/X11Xlib.h"

#include <cstdint>

namespace sorrel::toolkit::x11 {

class ErrorTrap {
public:
    // How a scope ends: with a sync, so that the errors of its requests arrive inside it, or
    // without, when every later use of the connection is trapped too (the event loop's steps:
    // a round trip after each would cost more than all else the idle editor does).
    enum class Ending { Sync, LeaveToNextTrap };

    explicit ErrorTrap(::Display* display, Ending ending = Ending::Sync);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Syncs and tells whether a request of this connection failed since the trap began.
    bool failed();

    // The connections whose errors are ours.
    static void registerIt(::Display* display);
    static void unregister(::Display* display);
    // Errors caught on our connections in this process so far.
    static std::uint64_t errorCount();

private:
    ::Display* display_;
    Ending ending_;
    std::uint64_t start_;
};

} // namespace sorrel::toolkit::x11
