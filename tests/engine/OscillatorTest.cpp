/*
 * Checks the four-lane oscillator. RateTables, rebuilt for a sample rate, supply the increments;
 * tune sets each lane's pitch, increment and wavetable rows. A variant chosen by wave and sub
 * setting then renders one sample per call from the lanes, a frame and the shared wavetables.
 * Frequency, duty cycle and aliasing are measured on lane 0's output, and the pitch offset sum and
 * the PWM triangle are tested on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "tests/support/Spectrum.h"
#include "engine/core/KnobTable.h"
#include "engine/osc/Oscillator.h"
#include "engine/osc/OscillatorPwm.h"
#include "engine/core/RateTables.h"

namespace {

using Osc = sorrel::engine::Oscillator;
using Floats = Osc::Floats;

class OscillatorTest : public ::testing::Test {
protected:
    void setRate(float rate)
    {
        sampleRate = rate;
        // tune reads its increments from these tables, so setRate must come before tune in every
        // test.
        rates.rebuild(rate, sorrel::engine::KnobTable::knobCurve(), 1.0f);
    }

    void tune(float pitch) { Osc::tune(lanes, {pitch, pitch, pitch, pitch}, rates); }

    // Lane 0's output over a run of samples.
    std::vector<float> render(Osc::Variant variant, int samples, const sorrel::engine::OscillatorFrame& frame = {})
    {
        std::vector<float> out;
        for (int n = 0; n < samples; ++n) {
            // Each call advances every lane by one sample. Only lane 0 is kept, since all four
            // lanes are tuned alike.
            variant(lanes, frame, sorrel::engine::Wavetables::Shared());
            out.push_back(lanes.output[0]);
        }
        return out;
    }

    // Frequency from the first and last falling zero crossings, interpolated.
    double crossingHz(const std::vector<float>& s) const
    {
        double first = -1.0;
        double last = -1.0;
        int count = 0;
        for (std::size_t n = 1; n < s.size(); ++n) {
            if (s[n - 1] > 0.0f && s[n] <= 0.0f) {
                // Interpolates linearly between the two samples. For example, 0.2 followed by -0.6
                // puts the crossing 0.25 of a sample past n - 1.
                const double at = static_cast<double>(n - 1) + s[n - 1] / (s[n - 1] - s[n]);
                first = count == 0 ? at : first;
                last = at;
                ++count;
            }
        }
        // Divides the count - 1 whole cycles between the first and last crossing by their span. At
        // least two crossings are needed.
        return (count - 1) * sampleRate / (last - first);
    }

    float sampleRate = 44100.0f;
    sorrel::engine::RateTables rates;
    sorrel::engine::OscillatorLanes lanes;
};

double noteHz(double note)
{
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

TEST_F(OscillatorTest, NineDistinctVariants)
{
    std::set<Osc::Variant> variants;
    for (int wave = 0; wave < Osc::kWaveCount; ++wave) {
        for (int sub = 0; sub < Osc::kSubSettings; ++sub) {
            variants.insert(Osc::variantFor(wave, sub));
        }
    }
    // The set drops repeated variants, so the count covers every wave and sub pair but counts only
    // distinct functions.
    EXPECT_EQ(variants.size(), 9u);
}

TEST_F(OscillatorTest, TuneHoldsPitchAndPicksRows)
{
    setRate(44100.0f);
    Osc::tune(lanes, {69.0f, 140.0f, -3.0f, 20.5f}, rates);
    // Note 69 at 44100 Hz gives 2048 × 440 / 44100, about 20.43 per sample.
    EXPECT_FLOAT_EQ(lanes.increment[0], 2048.0f * 440.0f / 44100.0f);
    // 140 is held to 127 and -3 to 0. Note 20.5 reads row 20 and scales by fine step 64, and its
    // one-octave sub reads row 8.
    EXPECT_EQ(lanes.pitch[1], 127.0f);
    EXPECT_EQ(lanes.increment[1], rates.noteIncrement[127]);
    EXPECT_EQ(lanes.pitch[2], 0.0f);
    EXPECT_EQ(lanes.row[3], 20 * sorrel::engine::Wavetables::kRowLength);
    EXPECT_EQ(lanes.subRow[0][3], 8 * sorrel::engine::Wavetables::kRowLength);
    EXPECT_EQ(lanes.subRow[1][3], 0); // two octaves below note 20 reads row 0
    EXPECT_FLOAT_EQ(lanes.increment[3], rates.finePitch[64] * rates.noteIncrement[20]);
}

TEST(OscillatorPitch, OffsetsAddUp)
{
    sorrel::engine::PitchControls c;
    EXPECT_EQ(Osc::pitchOffset(c), 0.0f);
    c.bendRange = 24.0f; // 12 semitones
    c.bend = 4.0f;       // full up
    EXPECT_FLOAT_EQ(Osc::pitchOffset(c), 12.0f);
    c.bend = 2.0f;
    c.octave = 12;
    c.transpose = -5;
    c.tune = 2.0f;
    EXPECT_FLOAT_EQ(Osc::pitchOffset(c), -12.0f + 12.0f - 5.0f - 1.0f);
    sorrel::engine::PitchControls vibrato;
    vibrato.modulation = 4.0f; // wheel fully up
    vibrato.vibrato = 2.0f;    // full depth
    vibrato.mgTriangle = -1.0f;
    // Expected as 4 (wheel) × 2 (depth) × -1 (triangle) scaled to -2 semitones.
    EXPECT_FLOAT_EQ(Osc::pitchOffset(vibrato), -2.0f);
}

struct PitchCase {
    float rate;
    float note;
};

class OscillatorFrequency : public OscillatorTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(OscillatorFrequency, SawAndSubsRunAtTheirPitch)
{
    const PitchCase& c = GetParam();
    setRate(c.rate);
    tune(c.note);
    const int samples = static_cast<int>(c.rate);
    const double hz = noteHz(c.note);

    // Each render starts from the same phase, so the saw and the saw-plus-sub outputs line up.
    // Subtracting them sample by sample then leaves only the sub.
    lanes.phase.fill(100 * sorrel::engine::OscillatorLanes::kPhaseUnit);
    const std::vector<float> saw = render(Osc::variantFor(Osc::kSaw, 0), samples);
    EXPECT_NEAR(crossingHz(saw), hz, 0.005 * hz);

    for (const int sub : {1, 2}) {
        lanes.phase.fill(100 * sorrel::engine::OscillatorLanes::kPhaseUnit);
        std::vector<float> withSub = render(Osc::variantFor(Osc::kSaw, sub), samples);
        for (std::size_t n = 0; n < withSub.size(); ++n) {
            withSub[n] -= saw[n];
        }
        // Sub setting 1 runs an octave down and setting 2 two octaves down, so for note 69 the
        // subs are 220 and 110 Hz.
        const double subHz = hz / (1 << sub);
        EXPECT_NEAR(crossingHz(withSub), subHz, 0.005 * subHz) << "sub " << sub;
    }
}

INSTANTIATE_TEST_SUITE_P(Notes, OscillatorFrequency,
                         ::testing::Values(PitchCase{44100.0f, 33.0f}, PitchCase{44100.0f, 69.0f},
                                           PitchCase{48000.0f, 69.0f}, PitchCase{48000.0f, 96.5f}));

struct WidthCase {
    Osc::Wave wave;
    float width;
    float offset;
    float sweep;
    // As the cases show, width 1024 gives a half cycle and 512 a quarter, while an offset of -256
    // brings 512 down to an eighth.
    double lowShare; // share of the cycle spent in the pulse's low part
};

class OscillatorPulse : public OscillatorTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(OscillatorPulse, WidthSetsTheDutyCycle)
{
    const WidthCase& c = GetParam();
    setRate(44100.0f);
    tune(36.0f);
    lanes.pulseWidthOffset.fill(c.offset);
    const std::vector<float> out = render(Osc::variantFor(c.wave, 0), 44100, {c.width, c.sweep});
    const auto [low, high] = std::minmax_element(out.begin(), out.end());
    // The threshold sits halfway between the extremes, so the share below it is the time spent in
    // the low part whatever the pulse's levels are.
    const float middle = (*low + *high) / 2.0f;
    const auto below = std::count_if(out.begin(), out.end(), [&](float v) { return v < middle; });
    EXPECT_NEAR(static_cast<double>(below) / out.size(), c.lowShare, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Widths, OscillatorPulse,
                         ::testing::Values(WidthCase{Osc::kPulse, 1024.0f, 0.0f, 0.0f, 0.5},
                                           WidthCase{Osc::kPulse, 512.0f, 0.0f, 0.0f, 0.25},
                                           WidthCase{Osc::kPulse, 512.0f, -256.0f, 0.0f, 0.125},
                                           WidthCase{Osc::kPulse, 1024.0f, 900.0f, 0.0f, 0.5},
                                           WidthCase{Osc::kPulseModulated, 256.0f, 0.0f, 512.0f, 0.375},
                                           WidthCase{Osc::kPulseModulated, 768.0f, 0.0f, 512.0f, 0.5}));

TEST_F(OscillatorTest, NarrowestPulseIsNearlySilentButFinite)
{
    setRate(44100.0f);
    tune(60.0f);
    // A large negative offset with a width of 0.01 drives the pulse to its narrowest, where the
    // output must stay finite and under 0.001.
    lanes.pulseWidthOffset.fill(-5000.0f);
    for (const float v : render(Osc::variantFor(Osc::kPulse, 0), 4096, {0.01f, 0.0f})) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_LT(std::abs(v), 0.001f);
    }
}

// Energy away from the harmonics (aliases folded below the fundamental or
// between harmonics), relative to the fundamental, in dB.
double aliasLevel(const std::vector<float>& signal, double hz, double rate)
{
    const std::vector<double> power = powerSpectrum(signal);
    const double binHz = rate / static_cast<double>(signal.size());
    constexpr double kMainLobeBins = 5.0;
    double fundamental = 0.0;
    double stray = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        const double f = static_cast<double>(k) * binHz;
        const double harmonic = std::round(f / hz);
        // A bin counts as near harmonic k when it lies within five bins of k × hz. Bins near the
        // second and higher harmonics are ignored; bins rounding to harmonic 0, below the
        // fundamental, are stray.
        const bool nearHarmonic = harmonic >= 1.0 && std::abs(f - harmonic * hz) <= kMainLobeBins * binHz;
        if (nearHarmonic && harmonic == 1.0) {
            fundamental += power[k];
        } else if (!nearHarmonic) {
            stray += power[k];
        }
    }
    // With 16384 samples at 44100 Hz a bin is about 2.7 Hz, so each harmonic's window is about
    // ±13.5 Hz.
    return 10.0 * std::log10(stray / fundamental);
}

TEST_F(OscillatorTest, AliasingStaysFarBelowTheFundamental)
{
    double worst = -1000.0;
    for (const float rate : {44100.0f, 48000.0f}) {
        setRate(rate);
        for (const float note : {24.0f, 48.0f, 69.0f, 84.0f, 96.0f, 108.0f, 120.0f}) {
            for (const float fraction : {0.0f, 0.5f, 0.99f}) {
                tune(note + fraction);
                // The fraction picks the same fine-pitch step the oscillator uses: 0.5 reads step
                // 64 and 0.99 reads step 126.
                const double hz = noteHz(note) * rates.finePitch[static_cast<int>(fraction * 128.0f)];
                const std::vector<float> out = render(Osc::variantFor(Osc::kSaw, 0), 16384);
                const double level = aliasLevel(out, hz, rate);
                EXPECT_LT(level, -40.0) << rate << " Hz, note " << note + fraction;
                worst = std::max(worst, level);
            }
        }
    }
    // Records the worst level in the test report, so the margin under -40 dB can be followed.
    RecordProperty("worst_alias_db", std::to_string(worst));
}

TEST(OscillatorPwm, PhaseFallsAndWrapsAndTheTriangleSpansZeroToOne)
{
    sorrel::engine::OscillatorPwm pwm;
    // The triangle starts at 1. The phase falls by each advance: 0.75 gives 0.5 and 0.5 gives 0. A
    // further 0.6 takes it to -0.1, which wraps to 0.9.
    EXPECT_EQ(pwm.triangle(), 1.0f);
    pwm.advance(0.25f);
    EXPECT_FLOAT_EQ(pwm.phase(), 0.75f);
    EXPECT_FLOAT_EQ(pwm.triangle(), 0.5f);
    pwm.advance(0.25f);
    EXPECT_FLOAT_EQ(pwm.triangle(), 0.0f);
    pwm.advance(0.6f);
    EXPECT_FLOAT_EQ(pwm.phase(), 0.9f);
}

} // namespace
