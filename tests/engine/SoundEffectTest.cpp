// The effect in the engine's chain, measured on the rendered output.
#include <cmath>

#include "tests/engine/SoundFixture.h"

namespace {

class SoundEffectTest : public SoundTest, public ::testing::WithParamInterface<float> {};

// The effect's lines and filters are flushed, so a note's tail never lingers
// in denormal numbers: it dies away to silence, or in Chorus to a residue
// far below hearing that its high-passes settle on.
TEST_P(SoundEffectTest, SilenceAfterANoteDecaysToExactZero)
{
    create(44100.0f);
    set(sorrel::engine::kInputFxMode, GetParam());
    set(sorrel::engine::kInputFxSpeed, 0.7f);
    set(sorrel::engine::kInputFxSpread, 1.0f);
    set(sorrel::engine::kInputEgRelease, 0.3f);
    Note(48, seconds(0.5));
    lift(48);
    int unusual = 0;
    float largest = 0.0f;
    for (int second = 0; second < 60; ++second) {
        const std::vector<float> left = render(seconds(1.0));
        for (std::size_t i = 0; i < left.size(); ++i) {
            for (const float x : {left[i], right[i]}) {
                const int kind = std::fpclassify(x);
                unusual += kind == FP_SUBNORMAL || kind == FP_NAN || kind == FP_INFINITE ? 1 : 0;
                largest = second == 59 ? std::max(largest, std::abs(x)) : largest;
            }
        }
    }
    EXPECT_EQ(unusual, 0);
    EXPECT_EQ(engine->nonIdleVoices(), 0);
    EXPECT_LT(largest, 1e-5f) << "below -100 dB";
}

// FX Mode values for Chorus, Phase and Ensemble.
INSTANTIATE_TEST_SUITE_P(Modes, SoundEffectTest, ::testing::Values(0.3f, 0.6f, 1.0f));

TEST_F(SoundTest, FxModeSwitchesTheEffectStageAfterTheFadeOut)
{
    create(44100.0f);
    set(sorrel::engine::kInputCutoff, 0.3f); // a smooth tone, so any step at the switch would stand out
    play(45);
    render(seconds(0.3));
    const std::vector<float> steady = render(seconds(0.1));
    set(sorrel::engine::kInputFxMode, 1.0f);
    ASSERT_EQ(engine->effect().activeMode(), sorrel::engine::Effect::kOff);
    const std::vector<float> fadeOut = render(seconds(0.02));
    EXPECT_EQ(engine->effect().activeMode(), sorrel::engine::Effect::kEnsemble);
    EXPECT_LT(std::abs(fadeOut.back()), 0.01f * rms(steady));
    const std::vector<float> fadeIn = render(seconds(0.02));
    const float steadyStep = std::max(largestStep(steady), largestStep(render(seconds(0.1))));
    EXPECT_LE(largestStep(fadeOut), steadyStep);
    EXPECT_LE(largestStep(fadeIn), steadyStep);
}

} // namespace
