// How the rotary controls of one window follow a drag. The user's choice holds
// until the host sets a mode for its knobs; from then on the host's does.
#pragma once

#include <algorithm>
#include <atomic>

namespace sorrel::toolkit {

// Numbered as hosts number their knob modes.
enum KnobMode : int { kAbsoluteRotary = 0, kRelativeRotary = 1, kLinear = 2 };

class KnobModes {
public:
    // The host may call from another thread than the window's.
    void setHostMode(int mode) { host_ = std::clamp(mode, 0, 2); }
    void setUserMode(KnobMode mode) { user_ = mode; }
    bool hostHasSet() const { return host_ != kUnset; }
    KnobMode current() const
    {
        const int host = host_;
        return host == kUnset ? user_.load() : static_cast<KnobMode>(host);
    }

private:
    static constexpr int kUnset = -1;

    std::atomic<int> host_{kUnset};
    std::atomic<KnobMode> user_{kLinear};
};

} // namespace sorrel::toolkit
