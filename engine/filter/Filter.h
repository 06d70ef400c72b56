// The four-pole low-pass of every voice, four voices of a group at a time.
// Each pole is a one-pole low-pass; the last pole's output returns through a
// first-order all-pass, a soft saturator and the resonance amount.
#pragma once

#include <array>
#include <cstdint>

#include "engine/filter/FilterTables.h"
#include "engine/core/LaneVector.h"

namespace sorrel::engine {

// One group's filter lanes; part of the voice group record.
struct alignas(16) FilterLanes {
    static constexpr int kLanes = 4;
    static constexpr int kPoles = 4;
    using Floats = std::array<float, kLanes>;

    Floats coefficient{};  // pole coefficient, set at control rate
    Floats compensation{}; // all-pass coefficient, set at control rate
    Floats feedback{};     // resonance amount, set at control rate
    std::array<Floats, kPoles> pole{};
    Floats allPass{}; // all-pass state
    // What the coefficients were last set from: positions, resonance and
    // the tables' build (0 before any).
    Floats tunedPosition{};
    float tunedResonance = 0.0f;
    std::uint32_t tunedWith = 0;
};

// Control-rate terms shared by all voices, with the control bank's offsets
// already removed.
struct CutoffControls {
    float keyTrack = 0.0f;    // cutoff positions per semitone away from note 48
    float egIntensity = 0.0f; // positions at full envelope, -105..105
    float cutoff = 0.0f;      // knob plus external modulation, in positions
    float mgSweep = 0.0f;     // MG triangle times 38.4 times the delay fade; 0 unless the MG goes to the VCF
    float mgDepth = 0.0f;     // global MG depth before the voices' own offsets
};

class Filter {
public:
    using Floats = FilterLanes::Floats;

    // Values of a freshly laid out group: position 0, no feedback, and a
    // small charge in the first pole.
    static void reset(FilterLanes& lanes, const FilterTables& tables);

    // Cutoff position of each lane. keyDistance is note - 48 + scale offset;
    // offset the analog offset plus the voice's external VCF offsets;
    // mgOffset the voice's external MG-level offsets.
    static Floats cutoffPosition(const CutoffControls& controls, const Floats& keyDistance,
                                 const Floats& envelope, const Floats& offset, const Floats& mgOffset)
    {
        const LaneFloats depth =
            clampLanes(splat(controls.mgDepth) + loadLanes(mgOffset), 0.0f, 1.0f) * controls.mgSweep;
        const LaneFloats position = loadLanes(keyDistance) * controls.keyTrack +
                                        loadLanes(envelope) * controls.egIntensity + controls.cutoff +
                                        loadLanes(offset) + depth;
        Floats result;
        storeLanes(result, position);
        return result;
    }

    // Sets coefficient, compensation and feedback from each lane's cutoff
    // position and the resonance (0..6), held below the position's limit.
    // It also cuts decayed states to 0, which keeps them clear of denormals
    // as long as it runs every control tick for every group in use. The
    // coefficients of a group whose position and resonance stay put (a held
    // note after its envelope has settled) are not looked up again.
    static void tune(FilterLanes& lanes, const Floats& position, float resonance,
                     const FilterTables& tables)
    {
        const LaneFloats x = loadLanes(position);
        const LaneInts unchanged = x == loadLanes(lanes.tunedPosition);
        if (lanes.tunedWith != tables.build() || resonance != lanes.tunedResonance || !allLanes(unchanged)) {
            setCoefficients(lanes, x, resonance, tables);
        }
        for (Floats& pole : lanes.pole) {
            flushSilence(pole);
        }
        flushSilence(lanes.allPass);
    }

    // One sample for four voices; the output is the last pole. Inline, so
    // the per-sample loop over the groups makes no call.
    static void process(FilterLanes& lanes, const Floats& input, const float* saturation)
    {
        const LaneFloats a = loadLanes(lanes.coefficient);
        const LaneFloats b = loadLanes(lanes.compensation);
        const LaneFloats k = loadLanes(lanes.feedback);

        const LaneFloats z = loadLanes(lanes.allPass);
        const LaneFloats zNext = z * b + loadLanes(lanes.pole[FilterLanes::kPoles - 1]);
        const LaneFloats fedBack = saturate((z - b * zNext) * k, saturation);
        storeLanes(lanes.allPass, zNext);

        LaneFloats x = loadLanes(input) - fedBack;
        for (Floats& pole : lanes.pole) {
            x = x + (loadLanes(pole) - x) * a;
            storeLanes(pole, x);
        }
    }

    static const Floats& output(const FilterLanes& lanes) { return lanes.pole[FilterLanes::kPoles - 1]; }

private:
    // Decaying states are cut to exactly 0 here. Between two control ticks no
    // pole can fall from this to a denormal, so cutting there is enough.
    static constexpr float kSilence = 1e-20f;

    static void flushSilence(Floats& lanes)
    {
        const LaneFloats v = loadLanes(lanes);
        const LaneFloats zero{};
        storeLanes(lanes, ((v > splat(kSilence)) | (v < splat(-kSilence))) ? v : zero);
    }

    static void setCoefficients(FilterLanes& lanes, LaneFloats x, float resonance,
                                const FilterTables& tables);

    static constexpr float kSaturationSteps = FilterTables::kSaturationSteps;
    // Feedback magnitudes from 1 up are scaled by the table's last entry.
    static constexpr int kLastSaturationCell = FilterTables::kSaturationSteps - 1;

    static LaneFloats saturate(LaneFloats v, const float* saturation)
    {
        LaneFloats scaled = (v < LaneFloats{} ? -v : v) * kSaturationSteps;
        // A NaN reads the last entry instead of an arbitrary index.
        scaled = scaled < splat(kSaturationSteps) ? scaled : splat(kSaturationSteps);
        LaneInts cell = __builtin_convertvector(scaled, LaneInts);
        cell = cell < kLastSaturationCell ? cell : LaneInts{} + kLastSaturationCell;
        const LaneFloats fraction = scaled - __builtin_convertvector(cell, LaneFloats);
        return v * interpolateLanes(saturation, cell, fraction);
    }
};

} // namespace sorrel::engine
