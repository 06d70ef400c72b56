// One channel's delay line: 4096 samples and a guard entry that mirrors the
// first, so that an interpolated read never wraps between its two samples.
// The writer's index counts down, so reading a distance d above it gives the
// sample written d samples ago.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/LaneVector.h"

namespace sorrel::engine {

class DelayLine {
public:
    static constexpr int kLength = 4096;
    static constexpr float kLongestDelay = kLength - 1;

    void clear() { samples_.fill(0.0f); }

    void write(int index, float x)
    {
        samples_[index] = x;
        samples_[kLength] = samples_[0];
    }

    // Where each lane's read falls, as a whole sample and the fraction
    // towards the next one.
    struct Positions {
        LaneInts whole;
        LaneFloats fraction;
    };

    // Held inside the line whatever the modulators ask for (NaN too).
    static Positions readPositions(int writeIndex, LaneFloats delay)
    {
        const LaneFloats zero{};
        const LaneFloats longest = splat(kLongestDelay);
        const LaneFloats positive = delay > zero ? delay : zero;
        const LaneFloats distance = longest < positive ? longest : positive;
        LaneFloats position = static_cast<float>(writeIndex) + distance;
        const LaneFloats length = splat(static_cast<float>(kLength));
        position = position >= length ? position - length : position;
        const LaneInts whole = __builtin_convertvector(position, LaneInts);
        return {whole, position - __builtin_convertvector(whole, LaneFloats)};
    }

    // Reads at every lane's position.
    LaneFloats read(const Positions& at) const
    {
        return interpolateLanes(samples_.data(), at.whole, at.fraction);
    }

    // This line's sample at a position's lane and the one after it.
    std::array<float, 2> Pair(const Positions& at, int lane) const
    {
        const auto n = static_cast<std::size_t>(at.whole[lane]);
        return {samples_[n], samples_[n + 1]};
    }

private:
    std::array<float, kLength + 1> samples_{};
};

} // namespace sorrel::engine
