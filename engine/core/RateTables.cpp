/*
 * Derives every sample-rate-dependent table and coefficient from the rate, the shared knob taper c
 * and the master tune. Rates become per-sample by dividing by fs, and times become sample counts
 * by multiplying by it. Knob tables come from formulas in either the taper value c[k] or the
 * linear position k/128. rebuild also runs rebuildFinePitch, which bumps the counter that later
 * pitch values compare against.
 */
#include "engine/core/RateTables.h"

#include <algorithm>
#include <cmath>

#include "engine/core/OnePole.h"

namespace sorrel::engine {

namespace {

constexpr double kTableSteps = 2048.0; // samples per wavetable cycle
constexpr double kMaxNoteIncrement = 1024.0;

double position(int k)
{
    return k / static_cast<double>(KnobTable::kLastPosition);
}

double squared(double c)
{
    return c * c;
}

} // namespace

void RateTables::rebuild(float sampleRate, const KnobTable& knobCurve, float masterTune)
{
    const double fs = sampleRate;
    const auto& c = knobCurve;

    // A pole for a time constant of about 1 ms; at 48000 Hz it is 1 - 1/48, about 0.979.
    smoothingPole1ms = static_cast<float>(1.0 - 1.0 / (0.001 * fs));
    pwmRate = KnobTable::built([&](int k) { return (19.33334 * c[k] + 0.66666) / (fs / 4.0); });
    for (int n = 0; n < kNoteCount; ++n) {
        // MIDI note 69 is 440 Hz; at 48000 Hz its increment is 2048 × 440 / 48000, about 18.8
        // steps per sample.
        const double hz = 440.0 * std::exp2((n - 69) / 12.0);
        // Capped at half a wavetable cycle per sample.
        noteIncrement[n] = static_cast<float>(std::min(kTableSteps * hz / fs, kMaxNoteIncrement));
    }
    rebuildFinePitch(masterTune);
    mgRate = KnobTable::built([&](int k) { return (49.95 * squared(c[k]) + 0.05) / fs; });
    // Multiplying by position(k) pulls the low end of the delay travel down to zero.
    mgDelay = KnobTable::built([&](int k) { return 10.0 * c[k] * position(k) * fs; });
    mgDelayFadePole = static_cast<float>(1.0 - 1.0 / (0.0484 * fs));
    filter.setSampleRate(sampleRate);
    egAttackRate = KnobTable::built([&](int k) { return 1.0 / ((13.0 * squared(c[k]) + 0.001) * fs); });
    egDecayRate = KnobTable::built([&](int k) { return 1.0 / ((10.0 * squared(c[k]) + 0.001) * fs); });
    // Linear in the knob position, with a floor that keeps the level above 0.
    egSustainLevel = KnobTable::built([](int k) { return std::max(position(k), 0.00001); });
    egReleaseRate = KnobTable::built([&](int k) { return 1.0 / ((10.0 * squared(c[k]) + 0.002) * fs); });
    // The fast rates reuse the shortest knob settings.
    fastAttackRate = egAttackRate[0];
    fastReleaseRate = egReleaseRate[0];
    for (int step = 0; step < kAttenuatorSteps; ++step) {
        // Step 0 gives -5 pairs (-10 dB, a gain of about 0.316), step 5 gives 1, and step 10 gives
        // about 3.16.
        const int decibelPairs = step - kAttenuatorSteps / 2;
        attenuatorGain[step] = static_cast<float>(std::pow(10.0, 2.0 * decibelPairs / 20.0));
    }
    effectSpeed = KnobTable::built([&](int k) { return (6.875 * position(k) + 0.125) / fs; });
    ensembleFastIncrement = static_cast<float>(20.8 / fs);
    ensembleSlowIncrement = static_cast<float>(1.08 / fs);
    chorusCentre = static_cast<float>(0.0042666 * fs);
    chorusDepth = static_cast<float>(0.2 * 0.004267 * fs);
    phaseCentre = static_cast<float>(0.001024 * fs);
    phaseDepth = static_cast<float>(0.2 * 0.004096 * fs);
    effectSmoothingPole = lowPassPole(3.3865754, fs);
    effectDryHighPass = highPassPole(48.228771, fs);
    effectWetHighPass = highPassPole(32.152514, fs);
    effectFadeStep = static_cast<float>(1.0 / (0.02 * fs));
    arpSpeed = KnobTable::built([&](int k) { return (39.6 * c[k] + 0.4) / fs; });
    arpLampDecrement = static_cast<float>(10.0 / fs);
    for (int v = 0; v < kNoteCount; ++v) {
        velocity[v] = static_cast<float>(v / 127.0);
    }
}

void RateTables::rebuildFinePitch(float masterTune)
{
    for (int i = 0; i < kFinePitchSteps; ++i) {
        // 1536 steps would make an octave, so the 128 entries span one semitone in 128 parts.
        finePitch[i] = static_cast<float>(std::exp2(i / 1536.0) * masterTune);
    }
    // On wraparound the counter skips 0, so 0 never matches a valid build.
    if (++pitchTablesBuild == 0) {
        pitchTablesBuild = 1;
    }
}

} // namespace sorrel::engine
