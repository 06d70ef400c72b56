// One channel's delay line: 4096 samples and a guard entry that mirrors the
// first, so that an interpolated read never wraps between its two samples.
// The writer's index counts down, so reading a distance d above it gives the
// sample written d samples ago.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/SorlLaneVector.h"

class CSorlDelayLine {
public:
    static constexpr int kLength = 4096;
    static constexpr float kLongestDelay = kLength - 1;

    void Clear() { samples_.fill(0.0f); }

    void Write(int index, float x)
    {
        samples_[index] = x;
        samples_[kLength] = samples_[0];
    }

    // Where each lane's read falls, as a whole sample and the fraction
    // towards the next one.
    struct Positions {
        SorlLaneInts whole;
        SorlLaneFloats fraction;
    };

    // Held inside the line whatever the modulators ask for (NaN too).
    static Positions ReadPositions(int writeIndex, SorlLaneFloats delay)
    {
        const SorlLaneFloats zero{};
        const SorlLaneFloats longest = SorlSplat(kLongestDelay);
        const SorlLaneFloats positive = delay > zero ? delay : zero;
        const SorlLaneFloats distance = longest < positive ? longest : positive;
        SorlLaneFloats position = static_cast<float>(writeIndex) + distance;
        const SorlLaneFloats length = SorlSplat(static_cast<float>(kLength));
        position = position >= length ? position - length : position;
        const SorlLaneInts whole = __builtin_convertvector(position, SorlLaneInts);
        return {whole, position - __builtin_convertvector(whole, SorlLaneFloats)};
    }

    // Reads at every lane's position.
    SorlLaneFloats Read(const Positions& at) const
    {
        return SorlInterpolateLanes(samples_.data(), at.whole, at.fraction);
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
