// Catches the X errors of our own connections for the length of a scope. The
// error handler is process-wide and belongs to the host: ours is installed
// only while a trap lives, hands errors of other connections to the handler it
// replaced, and is taken out again by the last trap (unless someone installed
// another meanwhile, which then stays).
#pragma once

#include "toolkit/platform/x11/MoxX11Xlib.h"

#include <cstdint>

class CMoxX11ErrorTrap {
public:
    explicit CMoxX11ErrorTrap(Display* display);
    // Syncs, so that the errors of the scope's requests arrive before it ends.
    ~CMoxX11ErrorTrap();
    CMoxX11ErrorTrap(const CMoxX11ErrorTrap&) = delete;
    CMoxX11ErrorTrap& operator=(const CMoxX11ErrorTrap&) = delete;

    // Syncs and tells whether a request of this connection failed since the trap began.
    bool Failed();

    // The connections whose errors are ours.
    static void Register(Display* display);
    static void Unregister(Display* display);
    // Errors caught on our connections in this process so far.
    static std::uint64_t ErrorCount();

private:
    Display* display_;
    std::uint64_t start_;
};
