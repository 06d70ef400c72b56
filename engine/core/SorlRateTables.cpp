/*
 * Derives the engine's per-sample coefficients, increments and lookup tables from the sample rate,
 * a knob response curve and the master tune. Knob tables are built by evaluating a lambda at each
 * knob position k, where c[k] is the curve value and Position(k) runs linearly from 0 to 1.
 * Rebuild must run again whenever the sample rate changes. RebuildFinePitch can also run by itself
 * when only the tune changes, and it bumps the pitch table counter every time.
 */
#include "engine/core/SorlRateTables.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SorlOnePole.h"

namespace {

constexpr double kTableSteps = 2048.0; // samples per wavetable cycle
constexpr double kMaxNoteIncrement = 1024.0;

double Position(int k)
{
    return k / static_cast<double>(CSorlKnobTable::kLastPosition);
}

double Squared(double c)
{
    return c * c;
}

} // namespace

void CSorlRateTables::Rebuild(float sampleRate, const CSorlKnobTable& knobCurve, float masterTune)
{
    const double fs = sampleRate;
    const auto& c = knobCurve;

    // One-pole coefficient with a 1 ms time constant; at 48 kHz it is 1 - 1/48.
    smoothingPole1ms = static_cast<float>(1.0 - 1.0 / (0.001 * fs));
    pwmRate = CSorlKnobTable::Built([&](int k) { return (19.33334 * c[k] + 0.66666) / (fs / 4.0); });
    for (int n = 0; n < kNoteCount; ++n) {
        const double hz = 440.0 * std::exp2((n - 69) / 12.0);
        // Note 69 gives 440 Hz, which at 48 kHz advances about 18.8 table steps per sample; the
        // cap holds the increment at 1024, half a cycle per sample.
        noteIncrement[n] = static_cast<float>(std::min(kTableSteps * hz / fs, kMaxNoteIncrement));
    }
    RebuildFinePitch(masterTune);
    mgRate = CSorlKnobTable::Built([&](int k) { return (49.95 * Squared(c[k]) + 0.05) / fs; });
    mgDelay = CSorlKnobTable::Built([&](int k) { return 10.0 * c[k] * Position(k) * fs; });
    mgDelayFadePole = static_cast<float>(1.0 - 1.0 / (0.0484 * fs));
    filter.SetSampleRate(sampleRate);
    egAttackRate = CSorlKnobTable::Built([&](int k) { return 1.0 / ((13.0 * Squared(c[k]) + 0.001) * fs); });
    egDecayRate = CSorlKnobTable::Built([&](int k) { return 1.0 / ((10.0 * Squared(c[k]) + 0.001) * fs); });
    egSustainLevel = CSorlKnobTable::Built([](int k) { return std::max(Position(k), 0.00001); });
    egReleaseRate = CSorlKnobTable::Built([&](int k) { return 1.0 / ((10.0 * Squared(c[k]) + 0.002) * fs); });
    // The fast rates are the shortest attack and release, those at knob position 0.
    fastAttackRate = egAttackRate[0];
    fastReleaseRate = egReleaseRate[0];
    for (int step = 0; step < kAttenuatorSteps; ++step) {
        const int decibelPairs = step - kAttenuatorSteps / 2;
        // Each step is 2 dB from the middle step, which has gain 1, so one step below it gives
        // about 0.794.
        attenuatorGain[step] = static_cast<float>(std::pow(10.0, 2.0 * decibelPairs / 20.0));
    }
    effectSpeed = CSorlKnobTable::Built([&](int k) { return (6.875 * Position(k) + 0.125) / fs; });
    ensembleFastIncrement = static_cast<float>(20.8 / fs);
    ensembleSlowIncrement = static_cast<float>(1.08 / fs);
    chorusCentre = static_cast<float>(0.0042666 * fs);
    chorusDepth = static_cast<float>(0.2 * 0.004267 * fs);
    phaseCentre = static_cast<float>(0.001024 * fs);
    phaseDepth = static_cast<float>(0.2 * 0.004096 * fs);
    effectSmoothingPole = SorlLowPassPole(3.3865754, fs);
    effectDryHighPass = SorlHighPassPole(48.228771, fs);
    effectWetHighPass = SorlHighPassPole(32.152514, fs);
    effectFadeStep = static_cast<float>(1.0 / (0.02 * fs));
    arpSpeed = CSorlKnobTable::Built([&](int k) { return (39.6 * c[k] + 0.4) / fs; });
    arpLampDecrement = static_cast<float>(10.0 / fs);
    for (int v = 0; v < kNoteCount; ++v) {
        velocity[v] = static_cast<float>(v / 127.0);
    }
}

void CSorlRateTables::RebuildFinePitch(float masterTune)
{
    for (int i = 0; i < kFinePitchSteps; ++i) {
        finePitch[i] = static_cast<float>(std::exp2(i / 1536.0) * masterTune);
    }
    // Skips 0 on wraparound, so the counter is never 0 after a rebuild.
    if (++pitchTablesBuild == 0) {
        pitchTablesBuild = 1;
    }
}
