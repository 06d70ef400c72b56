// A control's "draw me" flag that also counts, process-wide, every time any control is marked.
// A layer that finds the same count as at its last walk over its controls knows that none of
// them has anything to draw, and the editor's idle tick skips the walk.
#pragma once

#include <atomic>
#include <cstdint>

namespace sorrel::toolkit {

class ChangeFlag {
public:
    explicit ChangeFlag(bool set) : set_(set)
    {
        if (set)
            markings_.fetch_add(1, std::memory_order_relaxed);
    }

    ChangeFlag& operator=(bool set)
    {
        set_ = set;
        if (set)
            markings_.fetch_add(1, std::memory_order_relaxed);
        return *this;
    }
    operator bool() const { return set_; }

    // How many times any flag was set so far.
    static std::uint64_t markings() { return markings_.load(std::memory_order_relaxed); }

private:
    bool set_;
    static inline std::atomic<std::uint64_t> markings_{0};
};

} // namespace sorrel::toolkit
