// Four voices stored side by side, one lane each, so that a stage can work
// on a group's four voices together. A group with an empty active mask is
// skipped by every stage. Each stage owns its lanes; what is left here
// belongs to the voice as a whole.
#pragma once

#include <array>
#include <cstdint>

#include "engine/env/Amplifier.h"
#include "engine/env/Envelope.h"
#include "engine/filter/Filter.h"
#include "engine/osc/Oscillator.h"

namespace sorrel::engine {

struct alignas(16) VoiceGroup {
    static constexpr int kLanes = 4;

    using Floats = std::array<float, kLanes>;
    using Ints = std::array<std::int32_t, kLanes>;

    Ints note{};
    Floats detune{}; // unison detune in semitones
    Ints pendingNote{};
    Floats pendingVelocity{};
    Floats scaleOffset{};  // pitch-class offset in semitones
    Floats analogOffset{}; // random pitch offset in semitones
    Floats cutoffOffset{}; // the voice's two external VCF offsets, fixed at voice start
    OscillatorLanes oscillator;
    FilterLanes filter;
    EnvelopeLanes envelope;
    AmplifierLanes amplifier;
    std::uint32_t activeMask = 0;
};

} // namespace sorrel::engine
