/*
 * Drives the engine through its render entry points and checks what lands in the output buffers.
 * With nothing sounding, processReplacing must overwrite both channels with bit-exact positive
 * zero, and process must leave existing samples untouched, for block sizes on and beside powers of
 * two. Other cases check that frame counts below one and null buffers are ignored, and that
 * controls glide toward their targets on a tick every fourth sample counted from resume, whatever
 * the block boundaries. They also check that the lamps stay dark and that unusable sample rates
 * fall back to 44100.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "tests/engine/EngineFixture.h"
#include "engine/core/InputHandlers.h"

namespace {

using Bank = sorrel::engine::ControlBank;

TEST_F(EngineTest, IdentifiesItself)
{
    EXPECT_EQ(engine->getVersion(), 0x31313030u);
    EXPECT_FALSE(engine->isSounding());
}

class EngineBlockSizeTest : public EngineTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(EngineBlockSizeTest, ReplacingStoresExactSilence)
{
    const std::int32_t frames = GetParam();
    // Three blocks in a row show that the silence holds after the engine's state has advanced, not
    // only on the first call.
    for (int block = 0; block < 3; ++block) {
        // Prefilling left with NaN and right with 123 makes any unwritten sample fail; comparing
        // bit patterns with 0 also rejects -0.0f, which compares equal to 0.0f as a float.
        left.assign(static_cast<std::size_t>(frames), std::numeric_limits<float>::quiet_NaN());
        right.assign(static_cast<std::size_t>(frames), 123.0f);
        float* outputs[2] = {left.data(), right.data()};
        engine->processReplacing(nullptr, outputs, frames);
        for (std::int32_t i = 0; i < frames; ++i) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(left[i]), 0u) << "block " << block << " sample " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(right[i]), 0u) << "block " << block << " sample " << i;
        }
    }
}

TEST_P(EngineBlockSizeTest, ProcessAddsToWhatIsThere)
{
    const std::int32_t frames = GetParam();
    // Nonzero contents of opposite sign show that the accumulating path adds its silent output
    // rather than replacing it; exact equality means even a tiny added value fails.
    std::vector<float> l(static_cast<std::size_t>(frames), 0.25f);
    std::vector<float> r(static_cast<std::size_t>(frames), -0.5f);
    float* outputs[2] = {l.data(), r.data()};
    engine->process(nullptr, outputs, frames);
    for (std::int32_t i = 0; i < frames; ++i) {
        ASSERT_EQ(l[i], 0.25f) << "sample " << i;
        ASSERT_EQ(r[i], -0.5f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, EngineBlockSizeTest,
                         ::testing::Values(1, 2, 3, 4, 5, 63, 64, 65, 511, 512, 1023, 4096, 8191, 8192));

TEST_F(EngineTest, FrameCountsBelowOneLeaveTheBuffersAlone)
{
    // Each buffer is a single float, so a write of even one sample would show as a changed value,
    // for zero, minus one and the most negative int32 alike.
    for (const std::int32_t frames : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        float l = 7.0f;
        float r = 8.0f;
        float* outputs[2] = {&l, &r};
        engine->processReplacing(nullptr, outputs, frames);
        engine->process(nullptr, outputs, frames);
        EXPECT_EQ(l, 7.0f);
        EXPECT_EQ(r, 8.0f);
    }
}

TEST_F(EngineTest, MissingOutputBuffersAreIgnored)
{
    float l = 7.0f;
    // A null channel pointer in the array, and a null array with a nonzero count, must not crash
    // or lead to a write on the remaining channel.
    float* oneMissing[2] = {&l, nullptr};
    engine->processReplacing(nullptr, oneMissing, 1);
    engine->process(nullptr, nullptr, 16);
    EXPECT_EQ(l, 7.0f);
}

TEST_F(EngineTest, ControlsGlideFromRestAfterConstruction)
{
    EXPECT_FLOAT_EQ(current(Bank::kVolume), 1.0f);
    // Under the glide recurrence current = 0.99 * current + target used below, the value settles
    // at 100 times target: 0.02 gives 2.0 for volume and 2.56 gives 256 for cutoff.
    EXPECT_FLOAT_EQ(target(Bank::kVolume), 0.02f);
    EXPECT_FLOAT_EQ(current(Bank::kCutoff), 128.0f);
    EXPECT_FLOAT_EQ(target(Bank::kCutoff), 2.56f);
    EXPECT_FLOAT_EQ(current(Bank::kEnsembleRate), 0.0016f * kSampleRate);

    // 0.99^1000 is about 4.3e-5, so volume ends within 1e-4 of 2.0, and cutoff, starting 128 away,
    // within about 0.006 of 256.
    renderBlock(4000); // 1000 control ticks
    EXPECT_NEAR(current(Bank::kVolume), 2.0f, 1e-4f);
    EXPECT_NEAR(current(Bank::kCutoff), 256.0f, 1e-2f);
}

TEST_F(EngineTest, ControlSectionRunsEveryFourthSampleAcrossBlocks)
{
    engine->resume();
    engine->setParameter(0, sorrel::engine::kInputCutoff, 0.0f); // settles at 128, where it rests
    // 4000 is a multiple of four, so the tick phase is back at zero when the next block starts.
    renderBlock(4000);
    engine->setParameter(0, sorrel::engine::kInputCutoff, 1.0f);

    // Ticks fall on every fourth sample since Resume, whatever the block sizes.
    auto afterTicks = [](int ticks) {
        // Replays n ticks from rest with the cutoff's full-input term; one tick gives 0.99 * 128 +
        // 2.56 = 129.28.
        float current = 128.0f;
        for (int i = 0; i < ticks; ++i) {
            current = 0.99f * current + 2.56f;
        }
        return current;
    };
    const float before = current(Bank::kCutoff);
    ASSERT_NEAR(before, 128.0f, 1e-3f);
    renderBlock(3); // 4000 % 4 == 0: this block holds one tick
    EXPECT_NEAR(current(Bank::kCutoff), afterTicks(1), 1e-3f);
    renderBlock(1); // sample 3
    EXPECT_NEAR(current(Bank::kCutoff), afterTicks(1), 1e-3f);
    renderBlock(3); // samples 4..6
    EXPECT_NEAR(current(Bank::kCutoff), afterTicks(2), 1e-3f);
    renderBlock(3); // samples 7..9: tick at 8
    EXPECT_NEAR(current(Bank::kCutoff), afterTicks(3), 1e-3f);
}

TEST_F(EngineTest, ResumeRestartsTheControlCount)
{
    renderBlock(2);
    // Two samples leave the tick count mid-cycle; resume must restart it, so the very next sample
    // is a tick and gives exactly one glide step from the value read before.
    engine->setParameter(0, sorrel::engine::kInputResonance, 1.0f);
    const float before = current(Bank::kResonance);
    engine->resume();
    renderBlock(1);
    EXPECT_FLOAT_EQ(current(Bank::kResonance), 0.99f * before + 0.12f);
}

TEST_F(EngineTest, LampsAreDarkWhileSuspended)
{
    engine->suspend();
    // -1 shows that an out-of-range index also reads as dark.
    for (const int which : {0, 1, 2, -1}) {
        EXPECT_EQ(engine->getLedState(which), 0.0f);
    }
    engine->resume();
    EXPECT_EQ(engine->getLedState(7), 0.0f);
}

TEST(EngineCreate, FallsBackToADefaultRateForUnusableRates)
{
    // Zero, negative and NaN rates must each give the 44100 fallback, both at creation and through
    // setSampleRate, and rendering must still give finite samples.
    for (const float rate : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const auto engine = sorrel::engine::Engine::create(rate, 6);
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->sampleRate(), 44100.0f);
        engine->setSampleRate(rate);
        EXPECT_EQ(engine->sampleRate(), 44100.0f);

        std::vector<float> l(256), r(256);
        float* outputs[2] = {l.data(), r.data()};
        engine->processReplacing(nullptr, outputs, 256);
        for (const float sample : l) {
            ASSERT_TRUE(std::isfinite(sample));
        }
    }
}

} // namespace
