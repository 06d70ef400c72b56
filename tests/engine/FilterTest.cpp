/*
 * Checks a four-lane filter driven through static Filter calls that share a FilterLanes state and
 * a FilterTables set built for the sample rate. tune turns cutoff positions and one resonance into
 * per-lane coefficient, compensation and feedback values read from the tables. process then
 * advances every lane by one sample, and output reads the result. The fixture resets and silences
 * the lanes before each test, so every run starts from rest. The tests cover table clamping and
 * interpolation, resonance limits, passband and stopband levels on sines, ringing, loud input, and
 * a decay free of denormals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/filter/Filter.h"

namespace {

using Floats = sorrel::engine::Filter::Floats;
constexpr float kRate = 44100.0f;

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables.setSampleRate(kRate);
        // reset leaves the first pole charged, as the reset test shows, so the poles are zeroed
        // only after it. Otherwise the sine and ringing measurements would start from a kick.
        sorrel::engine::Filter::reset(lanes, tables);
        for (Floats& pole : lanes.pole) {
            pole.fill(0.0f);
        }
    }

    void tune(const Floats& position, float resonance) { sorrel::engine::Filter::tune(lanes, position, resonance, tables); }

    // One call moves all four lanes one sample forward, using the saturation curve held by the
    // tables.
    void run(const Floats& input) { sorrel::engine::Filter::process(lanes, input, tables.saturation()); }

    // Peak output of each lane over the last half of a run of sines.
    Floats sinePeaks(const Floats& hz, float amplitude, int samples)
    {
        // Only the second half of the run is measured, which keeps the start-up transient out of
        // the peaks. For 8192 samples, n runs from 4096 to 8191.
        Floats peak{};
        for (int n = 0; n < samples; ++n) {
            Floats input;
            for (int l = 0; l < 4; ++l) {
                input[l] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz[l] * n / kRate));
            }
            run(input);
            for (int l = 0; l < 4 && n >= samples / 2; ++l) {
                peak[l] = std::max(peak[l], std::abs(sorrel::engine::Filter::output(lanes)[l]));
            }
        }
        return peak;
    }

    sorrel::engine::FilterTables tables;
    sorrel::engine::FilterLanes lanes;
};

TEST_F(FilterTest, ResetStartsAtPositionZeroWithAChargedFirstPole)
{
    // Called again because SetUp zeroed the poles after its own reset, which would hide the charge
    // this test checks.
    sorrel::engine::Filter::reset(lanes, tables);
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(lanes.coefficient[l], tables.coefficient(0));
        EXPECT_EQ(lanes.compensation[l], tables.compensation(0));
        EXPECT_EQ(lanes.feedback[l], 0.0f);
        EXPECT_EQ(lanes.pole[0][l], 0.1f);
        EXPECT_EQ(lanes.pole[3][l], 0.0f);
        EXPECT_EQ(lanes.allPass[l], 0.0f);
    }
}

TEST_F(FilterTest, TuneHoldsPositionsToTheTableAndInterpolates)
{
    // Traced: -12 is held to position 0, 140 to 128, and NaN also reads position 0. 64.25 lies a
    // quarter of the way from entry 64 to entry 65 for both coefficient and compensation.
    tune({-12.0f, 64.25f, 140.0f, NAN}, 0.0f);
    EXPECT_EQ(lanes.coefficient[0], tables.coefficient(0));
    EXPECT_FLOAT_EQ(lanes.coefficient[1], tables.coefficient(64) + 0.25f * (tables.coefficient(65) - tables.coefficient(64)));
    EXPECT_FLOAT_EQ(lanes.compensation[1],
                    tables.compensation(64) + 0.25f * (tables.compensation(65) - tables.compensation(64)));
    EXPECT_EQ(lanes.coefficient[2], tables.coefficient(128));
    EXPECT_EQ(lanes.compensation[2], tables.compensation(128));
    EXPECT_EQ(lanes.coefficient[3], tables.coefficient(0));
    // Resonance 0 still feeds back a trace.
    EXPECT_EQ(lanes.feedback[0], 0.00001f);
}

TEST_F(FilterTest, FullResonanceIsHeldToTheLimitOfEachPosition)
{
    // At position 50 the full 6 passes unchanged, at 100 it is cut to that position's limit, and
    // 120 and 200 are both expected to sit at 4.01.
    tune({50.0f, 100.0f, 120.0f, 200.0f}, 6.0f);
    EXPECT_EQ(lanes.feedback[0], 6.0f);
    EXPECT_FLOAT_EQ(lanes.feedback[1], tables.resonanceLimit(100));
    EXPECT_FLOAT_EQ(lanes.feedback[2], 4.01f);
    EXPECT_FLOAT_EQ(lanes.feedback[3], 4.01f);
}

TEST(FilterCutoff, PositionCombinesKeyEnvelopeMgAndOffsets)
{
    sorrel::engine::CutoffControls controls;
    controls.keyTrack = 1.0f;
    controls.egIntensity = 105.0f;
    controls.cutoff = 40.0f;
    controls.mgSweep = 38.4f;
    controls.mgDepth = 0.5f;
    // Lane 0 gives 40 + 12 = 52, since its MG value of -0.5 cancels mgDepth 0.5 and no sweep is
    // added. Lane 2 gives 40 + 105 × 1 from the envelope, and lane 3 reaches depth 0.5 + 0.9, held
    // to 1, so it adds the full 38.4.
    const Floats position =
        sorrel::engine::Filter::cutoffPosition(controls, {12.0f, -12.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f},
                                    {0.0f, 0.0f, 0.0f, 3.0f}, {-0.5f, -0.5f, -0.5f, 0.9f});
    EXPECT_FLOAT_EQ(position[0], 52.0f); // one position per semitone above note 48
    EXPECT_FLOAT_EQ(position[1], 28.0f);
    EXPECT_FLOAT_EQ(position[2], 145.0f);
    EXPECT_FLOAT_EQ(position[3], 40.0f + 3.0f + 38.4f); // MG depth held at 1
}

TEST_F(FilterTest, LowCutoffRemovesHighSineAndHighCutoffPassesLowSine)
{
    // Lanes: 75 Hz cutoff with a 5 kHz sine, 4.2 kHz cutoff with 200 Hz,
    // then the same two with the sines swapped.
    tune({30.0f, 100.0f, 100.0f, 30.0f}, 0.0f);
    const Floats peak = sinePeaks({5000.0f, 200.0f, 5000.0f, 200.0f}, 0.1f, 8192);
    EXPECT_LT(peak[0], 0.1f * 1e-5f);
    EXPECT_NEAR(peak[1], 0.1f, 0.01f);
    EXPECT_GT(peak[2], 0.01f); // 5 kHz is above a 4.2 kHz cutoff but not far
    EXPECT_LT(peak[2], 0.1f);
    EXPECT_LT(peak[3], 0.1f * 0.03f);
}

TEST_F(FilterTest, FullResonanceRingsOnButStaysFinite)
{
    tune({64.0f, 64.0f, 110.0f, 110.0f}, 6.0f);
    // Lanes 1 and 3 are set back to the bare trace of feedback, so at the same positions they show
    // how the same impulse dies without resonance.
    lanes.feedback[1] = 0.00001f;
    lanes.feedback[3] = 0.00001f;
    run({0.5f, 0.5f, 0.5f, 0.5f});
    Floats late{};
    for (int n = 0; n < static_cast<int>(kRate); ++n) {
        run({});
        for (int l = 0; l < 4; ++l) {
            ASSERT_TRUE(std::isfinite(sorrel::engine::Filter::output(lanes)[l]));
            ASSERT_LT(std::abs(sorrel::engine::Filter::output(lanes)[l]), 4.0f);
            if (n > kRate / 2) {
                late[l] = std::max(late[l], std::abs(sorrel::engine::Filter::output(lanes)[l]));
            }
        }
    }
    EXPECT_GT(late[0], 0.01f);
    EXPECT_LT(late[1], 1e-6f);
    EXPECT_GT(late[2], 0.01f);
    EXPECT_LT(late[3], 1e-6f);
}

TEST_F(FilterTest, LoudInputAtFullResonanceStaysBounded)
{
    tune({0.0f, 40.0f, 90.0f, 128.0f}, 6.0f);
    for (int n = 0; n < static_cast<int>(kRate); ++n) {
        // A square of amplitude 1 (far above the oscillators' 0.2).
        const float x = (n / 100) % 2 ? 1.0f : -1.0f;
        run({x, x, x, x});
        for (int l = 0; l < 4; ++l) {
            ASSERT_LT(std::abs(sorrel::engine::Filter::output(lanes)[l]), 10.0f) << "lane " << l << " sample " << n;
        }
    }
}

TEST_F(FilterTest, DecayReachesExactZeroWithoutDenormals)
{
    const Floats positions{0.0f, 64.0f, 100.0f, 128.0f};
    tune(positions, 3.0f);
    for (int n = 0; n < 100; ++n) {
        run({0.2f, 0.2f, 0.2f, 0.2f});
    }
    // fpclassify reports exact zero as FP_ZERO, so a zero value passes and only subnormals fail.
    const auto normalOrZero = [](float v) { return std::fpclassify(v) != FP_SUBNORMAL; };
    // Twenty seconds of silence after 100 samples of 0.2, long enough for every lane to decay all
    // the way to exact zero.
    for (int n = 0; n < 20 * static_cast<int>(kRate); ++n) {
        // As the engine does: retuned every fourth sample.
        if (n % 4 == 0) {
            tune(positions, 3.0f);
        }
        run({});
        for (int l = 0; l < 4; ++l) {
            ASSERT_TRUE(normalOrZero(lanes.allPass[l]));
            for (const Floats& pole : lanes.pole) {
                ASSERT_TRUE(normalOrZero(pole[l])) << "lane " << l << " sample " << n;
            }
        }
    }
    for (int l = 0; l < 4; ++l) {
        EXPECT_EQ(sorrel::engine::Filter::output(lanes)[l], 0.0f) << l;
    }
}

} // namespace
