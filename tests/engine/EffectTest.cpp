/*
 * Runs the effect alone, sample by sample, with the same value on both channels. The fixture
 * builds rate tables for a sample rate, constructs the effect on them and fills EffectControls
 * from knob values. run dispatches each sample on activeMode, because select only requests a mode:
 * the change happens at the silent point of a cross-fade. The tests cover Off's limiter, stereo
 * decorrelation by spread, the Phase delay and its notch, the fade on mode changes, and the
 * longest ensemble tap at 192 kHz.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/fx/Effect.h"
#include "engine/core/KnobTable.h"
#include "engine/core/RateTables.h"

namespace {

// The effect on its own, fed a mono signal, at a given rate and settings.
class EffectTest : public ::testing::Test {
protected:
    void create(float sampleRate)
    {
        rate = sampleRate;
        // The tables are rebuilt for the new rate before the effect is constructed on them.
        // Calling create again therefore discards all earlier effect state.
        rates.rebuild(sampleRate, sorrel::engine::KnobTable::knobCurve(), 1.0f);
        effect = std::make_unique<sorrel::engine::Effect>(rates);
        setSpeed(0.5f);
    }

    void SetUp() override { create(44100.0f); }

    void setSpeed(float x)
    {
        controls.rate = rates.effectSpeed.lookup(x);
        // At x = 1 and 44100 Hz this is 0.0128 × 44100 × 0.5 = 282.24, the same formula as the
        // kEnsembleRate target in ControlBankTest.
        controls.ensembleDepth = 0.0128f * rate * (0.125f + 0.375f * x);
    }
    // The knob is squared, so 0.5 gives 0.25.
    void setSpread(float x) { controls.spread = x * x; }

    // Selects mode and lets the cross-fade finish on silence.
    void select(int mode)
    {
        effect->select(mode);
        // 50 ms of silence (2205 samples) covers the 40 ms fade measured below.
        run(std::vector<float>(static_cast<std::size_t>(0.05 * rate), 0.0f));
    }

    // Runs input through the effect in the active mode.
    void run(const std::vector<float>& input)
    {
        left.clear();
        right.clear();
        for (const float x : input) {
            sorrel::engine::Stereo out;
            // Dispatch happens per sample, because the active mode can change partway through a
            // run during a fade.
            switch (effect->activeMode()) {
            case sorrel::engine::Effect::kOff:
                effect->process<sorrel::engine::Effect::kOff>({x, x}, controls, out);
                break;
            case sorrel::engine::Effect::kChorus:
                effect->process<sorrel::engine::Effect::kChorus>({x, x}, controls, out);
                break;
            case sorrel::engine::Effect::kPhase:
                effect->process<sorrel::engine::Effect::kPhase>({x, x}, controls, out);
                break;
            // Any mode value other than the three above is run as ensemble.
            default:
                effect->process<sorrel::engine::Effect::kEnsemble>({x, x}, controls, out);
                break;
            }
            left.push_back(out.left);
            right.push_back(out.right);
        }
    }

    std::vector<float> noise(double seconds) const
    {
        std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
        // A fixed seed makes the noise the same on every run.
        std::uint32_t state = 12345;
        for (float& x : samples) {
            state = state * 1664525u + 1013904223u;
            // The top 24 bits of the state, divided by 2^24, lie in [0, 1). The result is noise in
            // [-0.1, 0.1).
            x = 0.2f * (static_cast<float>(state >> 8) / 16777216.0f - 0.5f);
        }
        return samples;
    }

    std::vector<float> sine(double hz, double seconds, float amplitude) const
    {
        std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
        }
        return samples;
    }

    // Normalised cross-correlation of left and right at lag 0 from sample first on.
    double correlation(std::size_t first) const
    {
        double lr = 0.0;
        double ll = 0.0;
        double rr = 0.0;
        for (std::size_t i = first; i < left.size(); ++i) {
            lr += static_cast<double>(left[i]) * right[i];
            ll += static_cast<double>(left[i]) * left[i];
            rr += static_cast<double>(right[i]) * right[i];
        }
        // This is 1 for identical channels and -1 for inverted ones. If either channel is all
        // zero, it is 0/0.
        return lr / std::sqrt(ll * rr);
    }

    static float largestStep(const std::vector<float>& samples, std::size_t first, std::size_t last)
    {
        float largest = 0.0f;
        // The largest absolute difference between neighbouring samples in [first, last).
        for (std::size_t i = first + 1; i < last; ++i) {
            largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
        }
        return largest;
    }

    float rate = 44100.0f;
    sorrel::engine::RateTables rates;
    sorrel::engine::EffectControls controls;
    std::unique_ptr<sorrel::engine::Effect> effect;
    std::vector<float> left;
    std::vector<float> right;
};

TEST_F(EffectTest, OffPassesSmallSignalsAtUnityAndLimitsAtOne)
{
    struct Case {
        float input;
        float output;
        float tolerance;
    };
    // Within ±0.01 the output matches the input within 1e-6; beyond ±1 it is clamped to exactly
    // ±1.
    const Case cases[] = {
        {0.001f, 0.001f, 1e-7f}, {-0.01f, -0.01f, 1e-6f}, {1.5f, 1.0f, 0.0f},
        {-1.5f, -1.0f, 0.0f},    {4.0f, 1.0f, 0.0f},      {-100.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        run({c.input});
        EXPECT_NEAR(left[0], c.output, c.tolerance) << c.input;
        EXPECT_EQ(left[0], right[0]);
    }
}

TEST_F(EffectTest, SpreadDecorrelatesChorusAndEnsemble)
{
    struct Case {
        int mode;
        float spread;
        double lowest;
        double highest;
    };
    const Case cases[] = {
        {sorrel::engine::Effect::kChorus, 0.0f, 0.9999, 1.0001},  {sorrel::engine::Effect::kChorus, 1.0f, 0.0, 0.85},
        {sorrel::engine::Effect::kEnsemble, 0.0f, 0.9999, 1.0001}, {sorrel::engine::Effect::kEnsemble, 1.0f, -1.0, 0.6},
    };
    for (const Case& c : cases) {
        create(44100.0f);
        setSpread(c.spread);
        select(c.mode);
        run(noise(2.0));
        // The first 0.1 s (4410 samples) is skipped while the delay lines fill.
        const double measured = correlation(static_cast<std::size_t>(0.1 * rate));
        EXPECT_GE(measured, c.lowest) << "mode " << c.mode << " spread " << c.spread;
        EXPECT_LE(measured, c.highest) << "mode " << c.mode << " spread " << c.spread;
    }
}

// An impulse through Phase comes out twice, at equal strength: directly and
// after a short delay that the modulator sweeps. The delay's notch falls
// where the echo cancels the direct sound.
TEST_F(EffectTest, PhaseMixesASweptShortDelayWithTheDrySignal)
{
    setSpeed(1.0f);
    select(sorrel::engine::Effect::kPhase);
    // At 44100 Hz the centre is about 45.2 samples and the depth about 36.1, so each echo must lie
    // between about 44.7 and 81.8 samples.
    const float centre = 0.001024f * rate;
    const float depth = 0.2f * 0.004096f * rate;
    const std::size_t spacing = 512;
    std::vector<float> impulses(static_cast<std::size_t>(0.2 * rate), 0.0f);
    // Impulses come every 512 samples. 0.2 s gives 8820 samples, so 17 full windows are checked.
    for (std::size_t i = 0; i < impulses.size(); i += spacing) {
        impulses[i] = 0.01f;
    }
    run(impulses);

    float shortest = 1e9f;
    float longest = 0.0f;
    for (std::size_t start = 0; start + spacing <= left.size(); start += spacing) {
        // Each path has gain 0.75 after the limiter's slope of 1.5.
        ASSERT_NEAR(left[start], 0.0075f, 1e-5f) << "the dry impulse";
        double echo = 0.0;
        double weighted = 0.0;
        for (std::size_t i = 1; i < spacing; ++i) {
            echo += left[start + i];
            weighted += left[start + i] * static_cast<double>(i);
        }
        // The moving delay stretches or squeezes the echo by a few percent.
        ASSERT_NEAR(echo, 0.0075, 0.0075 * 0.05) << "the delayed impulse";
        // The echo's centroid gives its delay as a fractional sample count, even when the
        // modulated delay spreads it over neighbouring samples.
        const auto delay = static_cast<float>(weighted / echo);
        shortest = std::min(shortest, delay);
        longest = std::max(longest, delay);
        ASSERT_GE(delay, centre - 0.5f);
        ASSERT_LE(delay, centre + depth + 0.5f);

        // Response at the first notch of this delay, relative to DC.
        const double notch = std::numbers::pi / delay;
        double re = 0.0;
        double im = 0.0;
        for (std::size_t i = 0; i < spacing; ++i) {
            re += left[start + i] * std::cos(notch * static_cast<double>(i));
            im -= left[start + i] * std::sin(notch * static_cast<double>(i));
        }
        EXPECT_LT(std::hypot(re, im), 0.02 * 0.01) << "at " << start;
    }
    // The modulator's smoothing takes some of the 7 Hz triangle's swing.
    EXPECT_GT(longest - shortest, 0.3f * depth);
}

TEST_F(EffectTest, ModeChangesFadeThroughSilenceWithoutAClick)
{
    const std::vector<float> tone = sine(440.0, 0.3, 0.5f);
    run(tone);
    // Off's largest step on the steady tone is the baseline for the slope of the tone itself.
    const float steadyOff = largestStep(left, left.size() / 2, left.size());

    effect->select(sorrel::engine::Effect::kChorus);
    run(tone);
    // The fade takes 40 ms (1764 samples). Its silent switch point is at 20 ms.
    const auto fadeEnd = static_cast<std::size_t>(0.04 * rate);
    EXPECT_EQ(effect->activeMode(), sorrel::engine::Effect::kChorus);
    const float steady = std::max(steadyOff, largestStep(left, fadeEnd, left.size()));
    // No step during the fade may exceed the steady tone's largest step by more than 5 %.
    EXPECT_LT(largestStep(left, 0, fadeEnd), 1.05f * steady);
    const auto halfway = static_cast<std::size_t>(0.02 * rate);
    EXPECT_LT(std::abs(left[halfway - 1]) + std::abs(left[halfway]), 0.001f) << "silent at the switch";
}

TEST_F(EffectTest, ASecondChangeReplacesThePendingModeWithoutRestartingTheFade)
{
    const std::vector<float> tenMs(static_cast<std::size_t>(0.01 * rate), 0.0f);
    effect->select(sorrel::engine::Effect::kChorus);
    run(tenMs);
    const float fadingOut = effect->fadePosition();
    // After 10 ms the fade-out is half done. Negative positions mean fading out.
    ASSERT_NEAR(fadingOut, -0.5f, 0.01f);
    effect->select(sorrel::engine::Effect::kPhase);
    // The second select only replaces the pending mode.
    EXPECT_EQ(effect->fadePosition(), fadingOut);
    // Two more 10 ms runs reach silence at 20 ms, switch to Phase and fade back in to 0.5.
    run(tenMs);
    run(tenMs);
    EXPECT_EQ(effect->activeMode(), sorrel::engine::Effect::kPhase);

    // Half way back up, a change turns round at the same level.
    const float fadingIn = effect->fadePosition();
    ASSERT_NEAR(fadingIn, 0.5f, 0.01f);
    effect->select(sorrel::engine::Effect::kEnsemble);
    // The sign flips, so the fade-out starts from the level already reached. The mode stays Phase
    // until silence.
    EXPECT_EQ(effect->fadePosition(), -fadingIn);
    EXPECT_EQ(effect->activeMode(), sorrel::engine::Effect::kPhase);
    // 60 ms covers 10 ms down and 20 ms up, with room to spare.
    run(std::vector<float>(static_cast<std::size_t>(0.06 * rate), 0.0f));
    EXPECT_EQ(effect->activeMode(), sorrel::engine::Effect::kEnsemble);
    EXPECT_EQ(effect->fadePosition(), 1.0f);
}

TEST_F(EffectTest, TheLongestEnsembleTapFitsTheLinesAt192kHz)
{
    create(192000.0f);
    setSpeed(1.0f);
    select(sorrel::engine::Effect::kEnsemble);
    // The last tap's modulators start at the top of their sweep.
    const float longest = (0.499966f + 0.041663814f) * 2.0000353f * controls.ensembleDepth;
    ASSERT_NEAR(longest, 1331.0f, 1.0f);
    ASSERT_LT(longest, 4096.0f);

    std::vector<float> impulse(4096, 0.0f);
    impulse[0] = 0.01f;
    run(impulse);
    std::size_t last = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (left[i] != 0.0f) {
            last = i;
        }
    }
    // The last non-zero output sample lies between 1200 and the longest tap plus one.
    EXPECT_GT(last, 1200u);
    EXPECT_LE(last, static_cast<std::size_t>(longest) + 1);
}

} // namespace
