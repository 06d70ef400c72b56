// The voice oscillators, four voices of a group at a time: a saw, a pulse
// or a width-modulated pulse read from the shared wavetables, optionally
// with a square one or two octaves down. Each of the nine combinations is
// its own function, so the per-sample path tests neither wave nor sub.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/KernelSet.h"
#include "engine/core/LaneVector.h"
#include "engine/core/RateTables.h"
#include "engine/osc/Wavetables.h"

namespace sorrel::engine {

// One group's oscillator lanes; part of the voice group record.
struct alignas(16) OscillatorLanes {
    static constexpr int kLanes = 4;
    static constexpr int kSubOctaves = 2;
    using Floats = std::array<float, kLanes>;
    using Ints = std::array<std::int32_t, kLanes>;
    using Phases = std::array<std::uint32_t, kLanes>;

    // Phases count in fixed point, kPhaseUnit to a table step, and wrap
    // after four table cycles (8192 steps), so subs can run at 1/2 and 1/4.
    // A float phase that high keeps only 11 bits of fraction, which would
    // put low notes off pitch by up to a few hundredths of a percent.
    static constexpr int kPhaseFractionBits = 19;
    static constexpr std::uint32_t kPhaseUnit = 1u << kPhaseFractionBits;

    Phases phase{};
    Phases phaseStep{}; // increment in phase units; set by tune
    Floats increment{}; // table steps per sample; set by tune
    Floats pitch{};     // semitones 0..127; set by tune
    std::uint32_t tunedWith = 0; // the rate tables' pitchTablesBuild at the last tune; 0 before any
    Ints row{};         // start of the wave's table row; set by tune
    std::array<Ints, kSubOctaves> subRow{}; // rows one and two octaves down; set by tune
    Floats pulseWidthOffset{}; // the voice's two external PW offsets, fixed at voice start
    Floats output{};
};

// Values the pulse variants read, constant between control ticks.
struct OscillatorFrame {
    float pulseWidth = 1024.0f; // table steps; 1024 is a square
    float pwmSweep = 0.0f;      // 512 times the PWM triangle (0..1)
};

// Control-bank values behind the pitch shared by all voices, as read (with
// their resting offsets still in them).
struct PitchControls {
    float bendRange = 12.0f;  // settles at 12 (x + 1)
    float bend = 3.0f;        // settles at 2 (x + 1)
    float modulation = 2.0f;  // settles at 2 (x + 1)
    float vibrato = 1.0f;     // settles at x + 1
    float tune = 3.0f;        // settles at 2 (x + 1)
    float mgTriangle = 0.0f;  // -1..1
    int octave = 0;           // semitones
    int transpose = 0;        // semitones
};

class Oscillator {
public:
    enum Wave : int { kSaw, kPulse, kPulseModulated, kWaveCount };
    static constexpr int kSubSettings = 3; // off, one octave down, two octaves down
    static constexpr int kVariantCount = kWaveCount * kSubSettings;

    using Floats = OscillatorLanes::Floats;
    // Writes each lane's output from its phase, then advances the phase.
    using Variant = void (*)(OscillatorLanes&, const OscillatorFrame&, const Wavetables&);

    // The variant for a wave form and sub setting (0 off, 1 or 2 octaves
    // down). Usable at compile time, so a caller can inline the variant.
    static constexpr Variant variantFor(int wave, int subOctaves);

    // Semitones added to every voice's own pitch: bend, octave, vibrato,
    // tune and transpose.
    static float pitchOffset(const PitchControls& controls);

    // Holds each lane's pitch to 0..127 and derives its phase increment and
    // table rows from it. Held notes mostly keep their pitch from tick to
    // tick, and then there is nothing to derive again.
    static void tune(OscillatorLanes& lanes, const Floats& pitch, const RateTables& rates)
    {
        const LaneInts unchanged = loadLanes(pitch) == loadLanes(lanes.pitch);
        if (lanes.tunedWith != rates.pitchTablesBuild || !allLanes(unchanged)) {
            retune(lanes, pitch, rates);
        }
    }

private:
    static void retune(OscillatorLanes& lanes, const Floats& pitch, const RateTables& rates);

    static constexpr int kCycleMask = Wavetables::kCycleLength - 1;
    static constexpr float kNarrowestPulse = 0.001f;
    static constexpr float kSquarePulse = Wavetables::kCycleLength / 2.0f;

    static constexpr std::uint32_t kFractionMask = OscillatorLanes::kPhaseUnit - 1;
    static constexpr float kPhaseUnitSize = 1.0f / OscillatorLanes::kPhaseUnit;

    // Linear interpolation in the rows starting at rowStart at a fixed-point
    // position; positions wrap at the cycle length and the guard sample
    // serves the last step.
    static LaneFloats read(const float* table, LaneInts rowStart, LaneUints position)
    {
        const auto whole = __builtin_convertvector(position >> OscillatorLanes::kPhaseFractionBits, LaneInts);
        const auto fraction = __builtin_convertvector(position & kFractionMask, LaneInts);
        return interpolateLanes(table, rowStart + (whole & kCycleMask),
                                    __builtin_convertvector(fraction, LaneFloats) * kPhaseUnitSize);
    }

    static LaneFloats pulseWidth(const OscillatorLanes& lanes, const OscillatorFrame& frame, bool modulated)
    {
        LaneFloats width = clampLanes(splat(frame.pulseWidth) + loadLanes(lanes.pulseWidthOffset),
                                              kNarrowestPulse, kSquarePulse);
        if (modulated) {
            width = clampLanes(width + frame.pwmSweep, kNarrowestPulse, kSquarePulse);
        }
        return width;
    }

    template <Wave W, int SubOctaves>
    static SORL_KERNEL_BODY void render(OscillatorLanes& lanes, const OscillatorFrame& frame,
                                        const Wavetables& tables)
    {
        const LaneUints phase = loadLanes(lanes.phase);
        const LaneInts row = loadLanes(lanes.row);
        LaneFloats out = read(tables.saw(), row, phase);
        if constexpr (W != kSaw) {
            // The difference of two saws a width apart is a pulse that width wide.
            const LaneFloats width = pulseWidth(lanes, frame, W == kPulseModulated);
            const LaneInts steps =
                __builtin_convertvector(width * static_cast<float>(OscillatorLanes::kPhaseUnit), LaneInts);
            const LaneUints offset = __builtin_convertvector(steps, LaneUints);
            out = (out - read(tables.saw(), row, phase + offset)) * 0.5f;
        }
        if constexpr (SubOctaves > 0) {
            out += read(tables.square(), loadLanes(lanes.subRow[SubOctaves - 1]), phase >> SubOctaves);
        }
        storeLanes(lanes.output, out);
        // Unsigned lanes wrap after the four cycles by themselves.
        storeLanes(lanes.phase, phase + loadLanes(lanes.phaseStep));
    }

    // Indexed by 3 * wave + sub octaves.
    static constexpr Variant kVariants[kVariantCount] = {
        &render<kSaw, 0>,           &render<kSaw, 1>,           &render<kSaw, 2>,
        &render<kPulse, 0>,         &render<kPulse, 1>,         &render<kPulse, 2>,
        &render<kPulseModulated, 0>, &render<kPulseModulated, 1>, &render<kPulseModulated, 2>,
    };
};

constexpr Oscillator::Variant Oscillator::variantFor(int wave, int subOctaves)
{
    const int w = wave < 0 ? 0 : (wave >= kWaveCount ? kWaveCount - 1 : wave);
    const int s = subOctaves < 0 ? 0 : (subOctaves >= kSubSettings ? kSubSettings - 1 : subOctaves);
    return kVariants[w * kSubSettings + s];
}

} // namespace sorrel::engine
