/*
 * Checks the per-position filter tables at several sample rates against the frequency response
 * they are meant to give. Positions step in semitones, with 64 at 523.25 Hz; coefficient(j) sets
 * four one-pole stages, and compensation(j) sets an all-pass inside the feedback loop. The tests
 * evaluate the loop at each position's own frequency in complex arithmetic, then check the
 * resonance limit curve and the saturation table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "engine/filter/FilterTables.h"

namespace {

using Tables = sorrel::engine::FilterTables;

class FilterTablesAtRate : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { tables.setSampleRate(GetParam()); }

    // Angular frequency in radians per sample of position j at the suite's rate.
    double W(int j) const { return 2.0 * std::numbers::pi * Tables::positionHz(j) / GetParam(); }

    // Four poles and one sample of delay, as the feedback loop sees them.
    std::complex<double> poles(int j) const
    {
        const double a = tables.coefficient(j);
        const std::complex<double> delay = std::polar(1.0, -W(j));
        // Each stage (1 - a) / (1 - a z^-1) is raised to the fourth power and multiplied by the
        // single delay z^-1, evaluated at z = e^(iW).
        return delay * std::pow((1.0 - a) / (1.0 - a * delay), 4.0);
    }

    Tables tables;
};

TEST_P(FilterTablesAtRate, EachPoleIsThreeDecibelsDownAtItsPosition)
{
    for (int j = 0; j <= Tables::kLastPosition; j += 8) {
        // A stage at 1/sqrt(2), 3 dB down, gives 1/4 for the cascade of four.
        EXPECT_NEAR(std::abs(poles(j)), 0.25, 1e-4) << "position " << j;
    }
}

TEST_P(FilterTablesAtRate, AllPassTurnsTheLoopToAHalfTurnAtTheCutoff)
{
    for (int j = 0; j <= Tables::kLastPosition; j += 4) {
        const double b = tables.compensation(j);
        const std::complex<double> delay = std::polar(1.0, -W(j));
        const std::complex<double> allPass = (delay - b) / (1.0 - b * delay);
        // With the all-pass included, the loop phase must reach plus or minus pi at the position,
        // so feedback there is inverted.
        const double loopPhase = std::arg(poles(j) * allPass);
        EXPECT_NEAR(std::abs(loopPhase), std::numbers::pi, 1e-3) << "position " << j;
        // |b| < 1 keeps the all-pass pole inside the unit circle.
        EXPECT_LT(std::abs(b), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, FilterTablesAtRate, ::testing::Values(44100.0f, 48000.0f, 96000.0f));

TEST(FilterTables, PositionsAreSemitonesAroundC5)
{
    EXPECT_NEAR(Tables::positionHz(64), 523.2511306, 1e-6);
    EXPECT_NEAR(Tables::positionHz(76), 2.0 * 523.2511306, 1e-6);
    // 523.25 * 2^(64/12) is about 21096 Hz, 64 semitones above position 64.
    EXPECT_NEAR(Tables::positionHz(128), 21096.2, 0.1);
}

TEST(FilterTables, LowRatesKeepTheAllPassInsideTheUnitCircle)
{
    // Positions above Nyquist fold onto it; the loop must stay stable there.
    for (const float rate : {8000.0f, 22050.0f, 32000.0f}) {
        Tables tables;
        tables.setSampleRate(rate);
        for (int j = 0; j <= Tables::kLastPosition; ++j) {
            ASSERT_TRUE(std::isfinite(tables.coefficient(j))) << rate << " " << j;
            ASSERT_LT(std::abs(tables.compensation(j)), 1.0f) << rate << " " << j;
        }
    }
}

TEST(FilterTables, ResonanceLimitFallsFromSixToFourAboveNinety)
{
    const Tables tables;
    for (int j = 0; j <= 90; ++j) {
        EXPECT_FLOAT_EQ(tables.resonanceLimit(j), 6.0f) << j;
    }
    // From 90 to 111 the limit follows (1 - ((j - 90) / 21)^2) * 1.99 + 4.01; j = 100 uses
    // (10/21)^2, and j = 111 reaches 4.01.
    EXPECT_NEAR(tables.resonanceLimit(100), (1.0 - std::pow(10.0 / 21.0, 2.0)) * 1.99 + 4.01, 1e-6);
    for (int j = 111; j <= Tables::kLastPosition; ++j) {
        EXPECT_FLOAT_EQ(tables.resonanceLimit(j), 4.01f) << j;
    }
    for (int j = 90; j < Tables::kLastPosition; ++j) {
        EXPECT_LE(tables.resonanceLimit(j + 1), tables.resonanceLimit(j)) << j;
    }
}

TEST(FilterTables, SaturationIsTanhOfFourXOverFourX)
{
    const Tables tables;
    const float* g = tables.saturation();
    EXPECT_EQ(g[0], 1.0f);
    // The table holds tanh(4x) / (4x) with x running from 0 to 1 over the steps, so index 1000
    // lands at 4x = 2 and the first entry is the limit 1.
    EXPECT_NEAR(g[1000], std::tanh(2.0) / 2.0, 1e-7);
    EXPECT_NEAR(g[Tables::kSaturationSteps], std::tanh(4.0) / 4.0, 1e-7);
    for (int i = 0; i < Tables::kSaturationSteps; ++i) {
        ASSERT_LT(g[i + 1], g[i]) << i;
    }
}

} // namespace
