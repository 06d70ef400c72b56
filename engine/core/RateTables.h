// Tables and coefficients that depend on the sample rate. Rates are per
// sample unless named otherwise; knob tables are indexed by knob position.
#pragma once

#include <array>
#include <cstdint>

#include "engine/filter/FilterTables.h"
#include "engine/core/KnobTable.h"

namespace sorrel::engine {

struct RateTables {
    static constexpr int kNoteCount = 128;
    static constexpr int kFinePitchSteps = 128;
    static constexpr int kAttenuatorSteps = 11;

    // Rebuilds everything for the rate fs; knobCurve is the shared taper.
    void rebuild(float sampleRate, const KnobTable& knobCurve, float masterTune);
    // Fine pitch factors 2^(i/1536) scaled by the master tune ratio.
    void rebuildFinePitch(float masterTune);

    // Counts the rebuilds of noteIncrement and finePitch, never 0, so that
    // values derived from them can tell when they are out of date.
    std::uint32_t pitchTablesBuild = 1;

    float smoothingPole1ms = 0.0f;
    KnobTable pwmRate;                             // cycles per control tick
    std::array<float, kNoteCount> noteIncrement{}; // wavetable steps per sample
    std::array<float, kFinePitchSteps> finePitch{};
    KnobTable mgRate;
    KnobTable mgDelay;                       // samples
    float mgDelayFadePole = 0.0f;
    FilterTables filter;
    KnobTable egAttackRate;
    KnobTable egDecayRate;
    KnobTable egSustainLevel;
    KnobTable egReleaseRate;
    float fastAttackRate = 0.0f;
    float fastReleaseRate = 0.0f;
    std::array<float, kAttenuatorSteps> attenuatorGain{}; // -10 dB .. +10 dB in 2 dB steps
    KnobTable effectSpeed;
    float ensembleFastIncrement = 0.0f;
    float ensembleSlowIncrement = 0.0f;
    float chorusCentre = 0.0f;                    // delays in samples
    float chorusDepth = 0.0f;
    float phaseCentre = 0.0f;
    float phaseDepth = 0.0f;
    float effectSmoothingPole = 0.0f;
    float effectDryHighPass = 0.0f;
    float effectWetHighPass = 0.0f;
    float effectFadeStep = 0.0f;
    KnobTable arpSpeed;                      // steps per sample
    float arpLampDecrement = 0.0f;
    std::array<float, kNoteCount> velocity{};     // MIDI velocity to 0..1
};

} // namespace sorrel::engine
