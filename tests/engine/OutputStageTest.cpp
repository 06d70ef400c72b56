/*
 * Checks the output stage one stereo sample at a time: each render call first sets volume and pan,
 * then renders a single input frame. The tests cover the output switch levels, the offset in the
 * volume gain, the pan law, clamping to ±1, and the squared 20 ms ramp used at start and on mute.
 * The fixture sets 44100 Hz and a ramp gain of 1, so most tests see steady full gain. The ramp
 * tests set the gain back to 0 or mute the stage to watch it move.
 */
#include <gtest/gtest.h>

#include "engine/core/OutputStage.h"

namespace {

constexpr float kFullVolume = 2.0f; // current value of Volume at 1
constexpr float kCentre = 1.0f;     // current value of Pan at 0.5

class OutputStageTest : public ::testing::Test {
protected:
    // A ramp gain of 1 makes the first rendered sample use full gain, so level and pan checks are
    // not scaled by a ramp still rising.
    void SetUp() override
    {
        stage.setSampleRate(44100.0f);
        stage.setRampGain(1.0f);
    }

    // Levels are set again before every sample, so each call is exactly one frame at the given
    // volume and pan; the defaults give unity gain at the centre.
    sorrel::engine::Stereo render(sorrel::engine::Stereo in, float volume = kFullVolume, float pan = kCentre)
    {
        stage.setLevels(volume, pan);
        return stage.render(in);
    }

    sorrel::engine::OutputStage stage;
};

TEST_F(OutputStageTest, OutputSwitchLevels)
{
    const sorrel::engine::Stereo in{0.5f, -0.25f};
    stage.setOutputSwitch(1.0f);
    const sorrel::engine::Stereo high = render(in);
    EXPECT_FLOAT_EQ(high.left, 0.5f);
    EXPECT_FLOAT_EQ(high.right, -0.25f);

    // The middle switch position scales both channels by 0.090909, the same level the engine test
    // expects for a switch value of 0.25.
    stage.setOutputSwitch(0.5f);
    const sorrel::engine::Stereo middle = render(in);
    EXPECT_FLOAT_EQ(middle.left, 0.090909f * high.left);
    EXPECT_FLOAT_EQ(middle.right, 0.090909f * high.right);

    // The low position gives exact zeros at every volume tried, including the full-volume value.
    stage.setOutputSwitch(0.2f);
    for (const float volume : {1.0f, 1.5f, 2.0f}) {
        const sorrel::engine::Stereo low = render(in, volume);
        EXPECT_EQ(low.left, 0.0f);
        EXPECT_EQ(low.right, 0.0f);
    }
}

TEST_F(OutputStageTest, VolumeScalesAboveItsOffset)
{
    // The gain is the volume minus 1: 0.8 × (1.25 − 1) = 0.2, volume 1 gives silence, and volume 2
    // gives the unity gain seen above.
    const sorrel::engine::Stereo quarter = render({0.8f, 0.8f}, 1.25f);
    EXPECT_FLOAT_EQ(quarter.left, 0.2f);
    const sorrel::engine::Stereo silent = render({0.8f, 0.8f}, 1.0f);
    EXPECT_EQ(silent.left, 0.0f);
}

TEST_F(OutputStageTest, PanLaw)
{
    struct Case {
        float pan; // control bank value, 2 x Pan
        float left;
        float right;
    };
    // The cases fit this rule: the side away from the pan is the square of the pan's distance from
    // the far end, capped at 1. For example, pan 0.5 gives right 0.5² = 0.25, and pan 1.5 gives
    // left (2 − 1.5)² = 0.25.
    const Case cases[] = {{0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.25f},
                          {1.5f, 0.25f, 1.0f}};
    for (const Case& c : cases) {
        const sorrel::engine::Stereo out = render({0.5f, 0.5f}, kFullVolume, c.pan);
        EXPECT_FLOAT_EQ(out.left, 0.5f * c.left) << "pan " << c.pan;
        EXPECT_FLOAT_EQ(out.right, 0.5f * c.right) << "pan " << c.pan;
    }
}

TEST_F(OutputStageTest, ClampsToUnity)
{
    // Inputs beyond ±1 come out exactly ±1 after full gain.
    const sorrel::engine::Stereo out = render({3.0f, -7.0f});
    EXPECT_EQ(out.left, 1.0f);
    EXPECT_EQ(out.right, -1.0f);
}

TEST_F(OutputStageTest, RampsUpOver20MillisecondsWithASquaredGain)
{
    stage.setRampGain(0.0f);
    const sorrel::engine::Stereo first = render({0.5f, 0.5f});
    // The ramp rises by 1/882 per sample at 44100 Hz, and the output uses its square, so the first
    // sample is 0.5 × (1/882)².
    const float step = 1.0f / (0.02f * 44100.0f);
    EXPECT_FLOAT_EQ(first.left, 0.5f * step * step);

    // 1 + 879 = 880 samples leave the ramp at 880/882. The next 3 samples pass 882, where it stops
    // at exactly 1.
    for (int i = 1; i < 880; ++i) {
        render({0.5f, 0.5f});
    }
    EXPECT_LT(stage.rampGain(), 1.0f);
    for (int i = 0; i < 3; ++i) {
        render({0.5f, 0.5f});
    }
    EXPECT_EQ(stage.rampGain(), 1.0f);
    EXPECT_EQ(render({0.5f, 0.5f}).left, 0.5f);
}

TEST_F(OutputStageTest, MuteFadesToExactSilenceAndStays)
{
    // Muting ramps down the same way: the first sample's gain is (1 − 1/882)² ≈ 0.9977, so 0.5
    // comes out just under 0.5.
    stage.setMute(true);
    const sorrel::engine::Stereo first = render({0.5f, 0.5f});
    EXPECT_GT(first.left, 0.49f);
    EXPECT_LT(first.left, 0.5f);

    for (int i = 1; i < 880; ++i) {
        render({0.5f, 0.5f});
    }
    EXPECT_GT(stage.rampGain(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        render({0.5f, 0.5f});
    }
    EXPECT_EQ(stage.rampGain(), 0.0f);
    // Once the ramp reaches 0, even full-scale input gives exact zeros on both channels.
    for (int i = 0; i < 1000; ++i) {
        const sorrel::engine::Stereo out = render({1.0f, -1.0f});
        ASSERT_EQ(out.left, 0.0f);
        ASSERT_EQ(out.right, 0.0f);
    }

    stage.setMute(false);
    // Unmuting starts the ramp up again at once, so the very next sample is above zero.
    EXPECT_GT(render({0.5f, 0.5f}).left, 0.0f);
}

} // namespace
