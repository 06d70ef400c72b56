// The ADSR envelope and the gate ramp of every voice, four voices of a group
// at a time, together with the voice states they drive.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/LaneVector.h"

namespace sorrel::engine {

enum EnvelopeState : std::int32_t {
    kEnvelopeAttack,
    kEnvelopeDecay, // decays into and then holds the sustain level
    kEnvelopeRelease,
    kEnvelopeSteal, // fading out quickly before a pending note takes the voice
    kEnvelopeFastRelease,
    kEnvelopeIdle,
};

// One group's envelope lanes; part of the voice group record.
struct alignas(16) EnvelopeLanes {
    static constexpr int kLanes = 4;

    std::array<std::int32_t, kLanes> state{};
    std::array<float, kLanes> level{}; // the ADSR output, 0..1
    std::array<float, kLanes> gate{};  // fast on/off ramp, 0..1
    // The rates' version with which a step last found every lane settled;
    // 0 when not known to be settled.
    std::uint32_t settledWith = 0;

    // Every state change outside the step goes through here.
    void setState(int lane, EnvelopeState to)
    {
        state[lane] = to;
        settledWith = 0;
    }
};

// Per-sample coefficients of the exponential segments.
struct EnvelopeRates {
    float attack = 0.0f;
    float decay = 0.0f;
    float release = 0.0f;
    float fastAttack = 0.0f;  // gate rise, 1 ms
    float fastRelease = 0.0f; // gate fall and the steal fade, 2 ms
    float sustain = 0.0f;     // level, without the control bank's offset
    // Changes with any of the rates; lanes found settled with one version
    // stay settled until it or their states change. 0 finds nothing settled.
    std::uint32_t version = 0;
};

// Lanes, as bits (lane l is bit l), that need the voice bookkeeping the
// envelope cannot do itself. Their states are already updated.
struct EnvelopeEvents {
    std::uint32_t finished = 0; // now idle: clear note, active bit and count
    std::uint32_t stolen = 0;   // faded out, now in attack: start the pending note
};

class Envelope {
public:
    // Fades below this are cut to 0 rather than followed down.
    static constexpr float kCutLevel = 0.04f;

    // Inline for the common case, a group that has settled: held voices that
    // sit on their sustain level (the step no longer moves it, nor the gate)
    // and idle ones would store back what they loaded.
    static EnvelopeEvents step(EnvelopeLanes& lanes, const EnvelopeRates& rates)
    {
        if (rates.version != 0 && lanes.settledWith == rates.version) {
            return {};
        }
        const LaneInts state = loadLanes(lanes.state);
        const LaneFloats level = loadLanes(lanes.level);
        const LaneFloats gate = loadLanes(lanes.gate);
        const LaneInts isDecay = state == stateLanes(kEnvelopeDecay);
        const LaneInts isIdle = state == stateLanes(kEnvelopeIdle);
        const LaneInts settled = (isDecay & (decay(level, rates) == level) & (rise(gate, rates) == gate)) |
                                     (isIdle & (gate == LaneFloats{}));
        if (allLanes(settled)) {
            lanes.settledWith = rates.version;
            return {};
        }
        return advance(lanes, rates);
    }

private:
    static constexpr float kDecayFloor = 0.000015848933f; // -96 dB

    static LaneInts stateLanes(EnvelopeState state)
    {
        const std::int32_t s = state;
        return LaneInts{s, s, s, s};
    }

    // Written as steps towards the target: long segments then keep their
    // time in single precision, where (1 - rate) would round the rate.
    static LaneFloats decay(LaneFloats level, const EnvelopeRates& rates)
    {
        const LaneFloats sustain = splat(rates.sustain);
        LaneFloats decay = level + (sustain - level) * rates.decay;
        decay = decay <= kDecayFloor ? LaneFloats{} : decay;
        return level < sustain ? sustain : decay;
    }

    static LaneFloats rise(LaneFloats gate, const EnvelopeRates& rates)
    {
        return gate + (splat(1.0f) - gate) * rates.fastAttack;
    }

    static EnvelopeEvents advance(EnvelopeLanes& lanes, const EnvelopeRates& rates);
};

} // namespace sorrel::engine
