/*
 * Checks the lookup tables that RateTables::rebuild derives from a sample rate, the knob curve and
 * a master tune, comparing them with closed-form formulas at 44.1 and 48 kHz. Entries indexed by
 * knob position k are per-sample rates (Hz / fs), delays in samples (seconds × fs), or envelope
 * steps of 1 / (time constant × fs). The fixture rebuilds once per sample rate. C(k) reads the
 * same knob curve the tables were built from, so expected values stay exact. The one-pole helpers
 * lowPassPole and highPassPole are checked against their defining equations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/KnobTable.h"
#include "engine/core/OnePole.h"
#include "engine/core/RateTables.h"

namespace {

class RateTablesTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { tables.rebuild(GetParam(), curve, 1.0f); }

    // Returns knob-curve entry k as a double, so expected values are computed in double before the
    // float comparison.
    double C(int k) const { return curve[k]; }

    const sorrel::engine::KnobTable curve = sorrel::engine::KnobTable::knobCurve();
    sorrel::engine::RateTables tables;
};

// The tolerance is one part per million of the expected value, so a single check works both for
// rates near 1e-5 and for delays near 1e5 samples.
void expectRelative(float actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, std::abs(expected) * 1e-6) << what;
}

TEST_P(RateTablesTest, KnobTablesFollowTheirFormulas)
{
    const double fs = GetParam();
    // PWM rate is the only table here divided by fs/4. At k = 128 the formulas fit a curve value
    // of 1: (19.33334 + 0.66666) / (fs/4) = 80 / fs.
    expectRelative(tables.pwmRate[0], (19.33334 * C(0) + 0.66666) / (fs / 4), "PWM rate k=0");
    expectRelative(tables.pwmRate[128], 80.0 / fs, "PWM rate k=128");
    expectRelative(tables.mgRate[64], (49.95 * C(64) * C(64) + 0.05) / fs, "MG rate k=64");
    expectRelative(tables.mgRate[128], 50.0 / fs, "MG rate k=128");
    expectRelative(tables.mgDelay[64], 10.0 * C(64) * 0.5 * fs, "MG delay k=64");
    expectRelative(tables.mgDelay[128], 10.0 * fs, "MG delay k=128");
    // Attack and decay add 0.001 s to the squared-curve time constant, while release and fast
    // release add 0.002 s. That gives 10.002 s at k = 128.
    expectRelative(tables.egAttackRate[96], 1.0 / ((13.0 * C(96) * C(96) + 0.001) * fs), "attack k=96");
    expectRelative(tables.egDecayRate[32], 1.0 / ((10.0 * C(32) * C(32) + 0.001) * fs), "decay k=32");
    expectRelative(tables.egReleaseRate[128], 1.0 / (10.002 * fs), "release k=128");
    // Sustain bottoms out at 0.00001 rather than 0, and k = 32 gives exactly 0.25.
    EXPECT_FLOAT_EQ(tables.egSustainLevel[0], 0.00001f);
    EXPECT_FLOAT_EQ(tables.egSustainLevel[32], 0.25f);
    expectRelative(tables.effectSpeed[0], 0.125 / fs, "effect speed k=0");
    expectRelative(tables.effectSpeed[128], 7.0 / fs, "effect speed k=128");
    expectRelative(tables.arpSpeed[128], 40.0 / fs, "arp speed k=128");
}

TEST_P(RateTablesTest, NoteAndPitchTables)
{
    const double fs = GetParam();
    // Note 69 is 440 Hz with 12 notes per octave, so note 57 is 220 Hz. Each increment is 2048 ×
    // frequency / fs.
    expectRelative(tables.noteIncrement[69], 2048.0 * 440.0 / fs, "A4");
    expectRelative(tables.noteIncrement[57], 2048.0 * 220.0 / fs, "A3");
    expectRelative(tables.noteIncrement[0], 2048.0 * 440.0 * std::exp2(-69.0 / 12.0) / fs, "note 0");
    // With master tune 1, fine pitch k is 2^(k/1536), starting at exactly 1.
    EXPECT_FLOAT_EQ(tables.finePitch[0], 1.0f);
    expectRelative(tables.finePitch[127], std::exp2(127.0 / 1536.0), "fine pitch 127");
    EXPECT_FLOAT_EQ(tables.velocity[0], 0.0f);
    EXPECT_FLOAT_EQ(tables.velocity[127], 1.0f);
}

TEST_P(RateTablesTest, Scalars)
{
    const double fs = GetParam();
    // Each smoothing pole is 1 − 1 / (T × fs). For T = 1 ms at 44100 Hz that is 1 − 1/44.1 ≈
    // 0.9773.
    expectRelative(tables.smoothingPole1ms, 1.0 - 1.0 / (0.001 * fs), "1 ms pole");
    expectRelative(tables.mgDelayFadePole, 1.0 - 1.0 / (0.0484 * fs), "MG fade pole");
    expectRelative(tables.fastAttackRate, tables.egAttackRate[0], "fast attack");
    expectRelative(tables.fastReleaseRate, 1.0 / ((10.0 * C(0) * C(0) + 0.002) * fs), "fast release");
    expectRelative(tables.ensembleFastIncrement, 20.8 / fs, "ensemble fast");
    expectRelative(tables.ensembleSlowIncrement, 1.08 / fs, "ensemble slow");
    expectRelative(tables.chorusCentre, 0.0042666 * fs, "chorus centre");
    expectRelative(tables.chorusDepth, 0.2 * 0.004267 * fs, "chorus depth");
    expectRelative(tables.phaseCentre, 0.001024 * fs, "phase centre");
    expectRelative(tables.phaseDepth, 0.2 * 0.004096 * fs, "phase depth");
    expectRelative(tables.effectFadeStep, 1.0 / (0.02 * fs), "fade step");
    expectRelative(tables.arpLampDecrement, 10.0 / fs, "lamp decrement");
    expectRelative(tables.effectSmoothingPole, sorrel::engine::lowPassPole(3.3865754, fs), "effect smoothing");
    expectRelative(tables.effectDryHighPass, sorrel::engine::highPassPole(48.228771, fs), "dry high-pass");
    expectRelative(tables.effectWetHighPass, sorrel::engine::highPassPole(32.152514, fs), "wet high-pass");
}

// Runs every RateTablesTest case at 44100 and at 48000 Hz.
INSTANTIATE_TEST_SUITE_P(SampleRates, RateTablesTest, ::testing::Values(44100.0f, 48000.0f));

TEST(RateTables, AttenuatorGainsStepBy2Decibels)
{
    sorrel::engine::RateTables tables;
    tables.rebuild(44100.0f, sorrel::engine::KnobTable::knobCurve(), 1.0f);
    // The gain is 10^((step − 5) × 2 / 20): step 0 gives 10^(−0.5) ≈ 0.3162, step 5 gives 1, and
    // step 10 gives 10^(0.5) ≈ 3.1623.
    EXPECT_FLOAT_EQ(tables.attenuatorGain[0], 0.31622776f);
    EXPECT_FLOAT_EQ(tables.attenuatorGain[5], 1.0f);
    EXPECT_FLOAT_EQ(tables.attenuatorGain[6], 1.2589254f);
    EXPECT_FLOAT_EQ(tables.attenuatorGain[10], 3.1622777f);
}

TEST(RateTables, NoteIncrementIsCappedAtHalfATable)
{
    sorrel::engine::RateTables tables;
    // At 22050 Hz, note 127 (about 12544 Hz) would need 2048 × 12544 / 22050 ≈ 1165, so it is held
    // at 1024. Note 100 (about 2637 Hz) gives about 245.
    tables.rebuild(22050.0f, sorrel::engine::KnobTable::knobCurve(), 1.0f);
    EXPECT_FLOAT_EQ(tables.noteIncrement[127], 1024.0f);
    EXPECT_LT(tables.noteIncrement[100], 1024.0f);
}

TEST(RateTables, FinePitchCarriesTheMasterTune)
{
    sorrel::engine::RateTables tables;
    tables.rebuild(44100.0f, sorrel::engine::KnobTable::knobCurve(), 1.02f);
    EXPECT_FLOAT_EQ(tables.finePitch[0], 1.02f);
    // rebuildFinePitch rebuilds only the fine-pitch table, scaling every entry by the new master
    // tune.
    tables.rebuildFinePitch(0.98f);
    EXPECT_FLOAT_EQ(tables.finePitch[0], 0.98f);
    EXPECT_NEAR(tables.finePitch[127], 0.98 * std::exp2(127.0 / 1536.0), 1e-6);
}

struct PoleCase {
    double hz;
    double fs;
};

class OnePoleTest : public ::testing::TestWithParam<PoleCase> {
protected:
    // The normalized angular frequency 2π × hz / fs.
    double W() const { return 2.0 * std::numbers::pi * GetParam().hz / GetParam().fs; }
};

TEST_P(OnePoleTest, HighPassPoleIsOneMinusSineOverCosine)
{
    const double w = W();
    EXPECT_NEAR(sorrel::engine::highPassPole(GetParam().hz, GetParam().fs), (1.0 - std::sin(w)) / std::cos(w), 1e-6);
}

TEST_P(OnePoleTest, LowPassPoleSolvesItsQuadratic)
{
    // p is the root below 1 of p + 1/p = 4 - 2 cos w.
    const double p = sorrel::engine::lowPassPole(GetParam().hz, GetParam().fs);
    // The pole must lie strictly between 0 and 1.
    EXPECT_GT(p, 0.0);
    EXPECT_LT(p, 1.0);
    EXPECT_NEAR(p + 1.0 / p, 4.0 - 2.0 * std::cos(W()), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, OnePoleTest,
                         ::testing::Values(PoleCase{3.3865754, 44100.0}, PoleCase{48.228771, 44100.0},
                                           PoleCase{32.152514, 48000.0}, PoleCase{1000.0, 48000.0},
                                           PoleCase{8000.0, 44100.0}));

TEST(OnePole, LowPassStopsAtNyquist)
{
    // At Nyquist, cos w = −1, so p + 1/p = 6 and p = 3 − 2√2 ≈ 0.1716. A frequency above Nyquist
    // returns the same value, so the frequency is held at fs/2.
    const float atNyquist = sorrel::engine::lowPassPole(22050.0, 44100.0);
    EXPECT_NEAR(atNyquist, 3.0 - 2.0 * std::sqrt(2.0), 1e-6);
    EXPECT_EQ(sorrel::engine::lowPassPole(40000.0, 44100.0), atNyquist);
}

TEST(OnePole, HighPassIsDefinedAtAQuarterOfTheRate)
{
    // At fs/4, sin w = 1 and cos w = 0, so the formula is 0/0. The helper returns its limit, 0.
    EXPECT_NEAR(sorrel::engine::highPassPole(11025.0, 44100.0), 0.0, 1e-7);
}

} // namespace
