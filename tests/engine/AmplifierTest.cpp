/*
 * Tests the amplifier stage over four lanes. The fixture holds one frame, lane state, envelope
 * state and VCA table. run() applies a variant into a fresh AmplifierSum, then mixes it to stereo
 * with gains from spread and attenuator. According to these tests, variantFor(0, …) follows the
 * gate and variantFor(1, …) the envelope curve, and the second argument switches in MG depth. The
 * cases cover the curve's scale and floor, non-finite input on silent lanes, the settled AddGroup
 * path, clamped external gain, resonance compensation and unison panning.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/env/Amplifier.h"

namespace {

using Amp = sorrel::engine::Amplifier;
using Floats = Amp::Floats;

class AmplifierTest : public ::testing::Test {
protected:
    // Uses a new sum on each call, so results never accumulate across runs. The defaults are
    // spread 0 and attenuator 1.
    sorrel::engine::Stereo run(Amp::Variant variant, const Floats& signal, float spread = 0.0f, float attenuator = 1.0f)
    {
        sorrel::engine::AmplifierSum sum;
        variant(frame, lanes, envelope, signal, vca, sum);
        return Amp::mix(sum, Amp::mixGains(spread, attenuator));
    }

    const sorrel::engine::VcaTable vca;
    sorrel::engine::AmplifierFrame frame;
    sorrel::engine::AmplifierLanes lanes;
    sorrel::engine::EnvelopeLanes envelope;
};

TEST_F(AmplifierTest, VoiceGainIsCurveTimesHalfTimesAttenuatorTimesThree)
{
    // Level 1 gives 1 × 0.5 × 3 = 1.5. Level 0.2 reads vca[100], giving vca[100] × 0.5 × 0.5 × 3.
    // Level 0.06 reads index 30, which is under 34.
    envelope.level = {1.0f, 0.2f, 0.06f, 0.0f};
    const Amp::Variant eg = Amp::variantFor(1, false);
    EXPECT_FLOAT_EQ(run(eg, {1.0f, 0.0f, 0.0f, 0.0f}).left, 0.5f * 3.0f);
    EXPECT_FLOAT_EQ(run(eg, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.5f).right, vca[100] * 0.5f * 1.5f);
    // Below 34/500 the curve is silent.
    EXPECT_EQ(run(eg, {0.0f, 0.0f, 1.0f, 0.0f}).left, 0.0f);
}

TEST_F(AmplifierTest, SilentLanesAddNothingEvenWhenTheirSignalIsNotFinite)
{
    envelope.level = {0.5f, 0.0f, 0.0f, 0.0f};
    // Lanes 1 to 3 carry NaN or infinity at level 0, and the output must come from lane 0 alone.
    const sorrel::engine::Stereo out = run(Amp::variantFor(1, false), {0.1f, NAN, INFINITY, NAN});
    EXPECT_TRUE(std::isfinite(out.left));
    EXPECT_GT(out.left, 0.0f);
}

TEST_F(AmplifierTest, GateModeFollowsTheGateNotTheEnvelope)
{
    envelope.level = {0.0f, 1.0f, 0.0f, 0.0f};
    envelope.gate = {1.0f, 0.0f, 0.0f, 0.0f};
    // In gate mode, lane 0's gate of 1 gives 1 × 0.5 × 3 = 1.5 although its envelope is 0. In
    // envelope mode, the same lane gives 0.
    EXPECT_FLOAT_EQ(run(Amp::variantFor(0, false), {1.0f, 1.0f, 0.0f, 0.0f}).left, 1.5f);
    EXPECT_FLOAT_EQ(run(Amp::variantFor(1, false), {1.0f, 0.0f, 0.0f, 0.0f}).left, 0.0f);
}

// A settled group keeps its amplitudes, and must give what the variant
// gives whenever the frame or its envelopes have moved since.
TEST_F(AmplifierTest, KeptAmplitudesFollowANewFrameAndAMovedEnvelope)
{
    const Floats signal{0.5f, -0.25f, 1.0f, 0.0f};
    const auto group = [&](bool settled) {
        sorrel::engine::AmplifierSum sum;
        Amp::AddGroup<1, false>(frame, lanes, envelope, settled, signal, vca, sum);
        return Amp::mix(sum, Amp::mixGains(0.0f, 1.0f));
    };
    const auto expected = [&] { return run(Amp::variantFor(1, false), signal); };

    envelope.level = {0.5f, 0.8f, 1.0f, 0.0f};
    // Exact equality is required, first as is, then after the frame version and gain change, then
    // after a lane's envelope level moves.
    EXPECT_EQ(group(true).left, expected().left);
    frame.vcaGain = 0.3f;
    frame.version = 2;
    EXPECT_EQ(group(true).left, expected().left);
    envelope.level = {0.2f, 0.8f, 1.0f, 0.0f};
    EXPECT_EQ(group(false).left, expected().left);
    EXPECT_EQ(group(true).left, expected().left);
}

TEST_F(AmplifierTest, MgScalesTheLevelByItsDepth)
{
    envelope.level = {0.5f, 0.5f, 0.0f, 0.0f};
    lanes.mgOffset = {0.0f, -1.0f, 0.0f, 0.0f};
    frame.mgDepth = 1.0f;
    frame.mgSweep = -1.0f;
    const Amp::Variant withMg = Amp::variantFor(1, true);
    // Lane 0 is swept to silence; lane 1's own offset takes its depth to 0.
    EXPECT_FLOAT_EQ(run(withMg, {1.0f, 0.0f, 0.0f, 0.0f}).left, 0.0f);
    EXPECT_FLOAT_EQ(run(withMg, {0.0f, 1.0f, 0.0f, 0.0f}).left, vca[250] * 1.5f);
    // With the sweep at +1, lane 0's level of 0.5 reaches the full curve value of 1, giving 1.5.
    frame.mgSweep = 1.0f;
    EXPECT_FLOAT_EQ(run(withMg, {1.0f, 0.0f, 0.0f, 0.0f}).left, 1.5f);
}

TEST_F(AmplifierTest, ExternalGainIsHeldBetweenNearZeroAndOne)
{
    envelope.level = {1.0f, 1.0f, 0.0f, 0.0f};
    // An offset of +2 on lane 0 and −2 on lane 1 should land at the two limits. The results are
    // 3.0 and about 0.00001 × 3.
    lanes.vcaOffset = {2.0f, -2.0f, 0.0f, 0.0f};
    const Amp::Variant eg = Amp::variantFor(1, false);
    EXPECT_FLOAT_EQ(run(eg, {1.0f, 0.0f, 0.0f, 0.0f}).left, 3.0f);
    // The mix's denormal flush rounds to steps of 2^-23.
    EXPECT_NEAR(run(eg, {0.0f, 1.0f, 0.0f, 0.0f}).left, 0.00001f * 3.0f, 1.2e-7f);
}

struct CompensationCase {
    float resonance;
    float gain;
};

class AmplifierCompensation : public ::testing::TestWithParam<CompensationCase> {};

TEST_P(AmplifierCompensation, RisesWithResonanceUpToTwoPointZeroTwo)
{
    EXPECT_FLOAT_EQ(Amp::resonanceCompensation(GetParam().resonance), GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(Resonances, AmplifierCompensation,
                         ::testing::Values(CompensationCase{0.0f, 1.0f}, CompensationCase{0.5f, 1.5f},
                                           CompensationCase{1.0f, 2.0f}, CompensationCase{1.03f, 2.02f},
                                           CompensationCase{6.0f, 2.02f}));

TEST_F(AmplifierTest, UnisonSpreadSendsSidesApart)
{
    envelope.level = {1.0f, 1.0f, 1.0f, 0.0f};
    // Side 0 is the centre, and sides 1 and 2 are opposite. At spread 1, side 1 goes only right
    // and side 2 only left. At spread 0, a side lane splits evenly into 0.75 per channel.
    lanes.side = {0, 1, 2, 0};
    const Amp::Variant eg = Amp::variantFor(1, false);
    const Floats centre{1.0f, 0.0f, 0.0f, 0.0f};
    const Floats sideOne{0.0f, 1.0f, 0.0f, 0.0f};
    const Floats sideTwo{0.0f, 0.0f, 1.0f, 0.0f};

    const sorrel::engine::Stereo spreadCentre = run(eg, centre, 1.0f);
    EXPECT_FLOAT_EQ(spreadCentre.left, 1.5f);
    EXPECT_FLOAT_EQ(spreadCentre.right, 1.5f);
    const sorrel::engine::Stereo spreadOne = run(eg, sideOne, 1.0f);
    EXPECT_EQ(spreadOne.left, 0.0f);
    EXPECT_FLOAT_EQ(spreadOne.right, 1.5f);
    const sorrel::engine::Stereo spreadTwo = run(eg, sideTwo, 1.0f);
    EXPECT_FLOAT_EQ(spreadTwo.left, 1.5f);
    EXPECT_EQ(spreadTwo.right, 0.0f);

    const sorrel::engine::Stereo narrow = run(eg, sideOne, 0.0f);
    EXPECT_FLOAT_EQ(narrow.left, 0.75f);
    EXPECT_FLOAT_EQ(narrow.right, 0.75f);
}

} // namespace
