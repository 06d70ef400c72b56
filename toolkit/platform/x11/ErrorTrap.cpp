/*
 * Counts X errors per registered display in a mutex-guarded state shared by all threads, with a
 * process-wide total beside it. The first live trap installs onError and remembers the handler it
 * replaced. Each trap records its display's count at its start, and failed compares against that
 * count after a sync.
 */
#include "toolkit/platform/x11/ErrorTrap.h"

#include "toolkit/platform/Log.h"

#include <atomic>
#include <map>
#include <mutex>

namespace sorrel::toolkit::x11 {

namespace {

using Handler = int (*)(::Display*, XErrorEvent*);

struct TrapState {
    std::mutex mutex;
    int traps = 0;
    Handler previous = nullptr;
    std::map<::Display*, std::uint64_t> errors; // per registered connection
};

TrapState& state()
{
    static TrapState shared;
    return shared;
}

std::atomic<std::uint64_t> totalErrors{0};

int onError(::Display* display, XErrorEvent* error)
{
    TrapState& s = state();
    Handler previous = nullptr;
    {
        std::lock_guard lock(s.mutex);
        const auto found = s.errors.find(display);
        if (found != s.errors.end()) {
            ++found->second;
            ++totalErrors;
            logMessage("CMoxX11ErrorTrap - X error %d, request %d.%d", error->error_code, error->request_code,
                          error->minor_code);
            return 0;
        }
        previous = s.previous;
    }
    // The replaced handler is called only after the lock is released, and only for displays that
    // were never registered.
    return previous != nullptr ? previous(display, error) : 0;
}

// Waits for the server to answer every request sent so far; a scope that sent
// none (an idle tick) costs no round trip.
void syncSent(::Display* display)
{
    // XNextRequest minus one is the serial of the last request sent. When the server has already
    // processed that one, there is nothing to wait for.
    if (XNextRequest(display) - 1 != XLastKnownRequestProcessed(display))
        XSync(display, False);
}

std::uint64_t errorsOf(::Display* display)
{
    TrapState& s = state();
    std::lock_guard lock(s.mutex);
    const auto found = s.errors.find(display);
    return found != s.errors.end() ? found->second : 0;
}

} // namespace

ErrorTrap::ErrorTrap(::Display* display, Ending ending) : display_(display), ending_(ending)
{
    TrapState& s = state();
    {
        std::lock_guard lock(s.mutex);
        // Only the first of nested or concurrent traps swaps the handler in.
        if (s.traps++ == 0)
            s.previous = XSetErrorHandler(onError);
    }
    start_ = errorsOf(display_);
}

ErrorTrap::~ErrorTrap()
{
    // The sync comes before the handler can be taken out, so late errors of this scope still reach
    // onError.
    if (ending_ == Ending::Sync)
        syncSent(display_);
    TrapState& s = state();
    std::lock_guard lock(s.mutex);
    if (--s.traps == 0) {
        const Handler current = XSetErrorHandler(s.previous);
        // A handler other than onError was set after ours, so it is put back.
        if (current != onError)
            XSetErrorHandler(current);
        s.previous = nullptr;
    }
}

bool ErrorTrap::failed()
{
    syncSent(display_);
    return errorsOf(display_) != start_;
}

void ErrorTrap::registerIt(::Display* display)
{
    TrapState& s = state();
    std::lock_guard lock(s.mutex);
    s.errors.emplace(display, 0);
}

void ErrorTrap::unregister(::Display* display)
{
    TrapState& s = state();
    std::lock_guard lock(s.mutex);
    s.errors.erase(display);
}

std::uint64_t ErrorTrap::errorCount() { return totalErrors.load(); }

} // namespace sorrel::toolkit::x11
