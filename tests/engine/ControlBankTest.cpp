/*
 * Checks ControlBank's one-pole glides. setTarget stores one hundredth of the value an entry
 * settles at, and each smooth() call sets current to 0.99 × current + target, so the value
 * approaches 100 × target. restAll and rest put current values back to their rest values without
 * touching targets. Entries that depend on the sample rate take it when setTarget is called, so a
 * later setSampleRate changes nothing until the target is set again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/ControlBank.h"

namespace {

using Bank = sorrel::engine::ControlBank;

// A knob value x for one entry and the value its glide settles at.
struct TargetCase {
    Bank::Entry entry;
    float x;
    float settlesAt;
};

class ControlBankTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ControlBankTargets, TargetIsAHundredthOfTheSettlingValue)
{
    const TargetCase& c = GetParam();
    Bank bank;
    bank.setSampleRate(48000.0f);
    bank.setTarget(c.entry, c.x);
    // The tolerance scales with the expected value, since settle values range from 1 to over 1000.
    EXPECT_NEAR(bank.target(c.entry), 0.01f * c.settlesAt, 1e-6f * std::abs(c.settlesAt));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ControlBankTargets,
    ::testing::Values(TargetCase{Bank::kMgLevel, 0.3f, 1.3f}, TargetCase{Bank::kPitchBend, 0.25f, 2.5f},
                      TargetCase{Bank::kPitchBendRange, 0.5f, 18.0f},
                      TargetCase{Bank::kPulseWidth, 0.25f, 768.0f},
                      TargetCase{Bank::kPulseWidth, 1.0f, 1024.0f * (1.0f - 0.99999f)},
                      TargetCase{Bank::kCutoff, 0.5f, 192.0f}, TargetCase{Bank::kEgIntensity, 1.0f, 420.0f},
                      TargetCase{Bank::kKbdTrack, 0.6651f, 1.5f * 1.6651f},
                      TargetCase{Bank::kKbdTrack, 0.6652f, 2.5f}, TargetCase{Bank::kKbdTrack, 0.6669f, 2.5f},
                      TargetCase{Bank::kKbdTrack, 0.667f, 1.5f * 1.667f},
                      TargetCase{Bank::kAttenuatorGain, 3.1622777f, 3.1622777f},
                      TargetCase{Bank::kEnsembleRate, 1.0f, 0.0128f * 48000.0f * 0.5f},
                      TargetCase{Bank::kFxSpread, 0.5f, 1.25f},
                      TargetCase{Bank::kExtMod1PulseWidth, 1.0f, 1024.0f * (3.0f - 2.0f * 0.99999f)},
                      TargetCase{Bank::kExtMod2PulseWidth, 0.0f, 3072.0f},
                      TargetCase{Bank::kExtMod1Cutoff, 0.75f, 320.0f}, TargetCase{Bank::kExtMod2VcaGain, 0.0f, 1.0f},
                      TargetCase{Bank::kPan, 0.25f, 0.5f}, TargetCase{Bank::kExtInput2, 0.8f, 1.8f}));

TEST(ControlBank, RestValues)
{
    Bank bank;
    bank.setSampleRate(48000.0f);
    bank.restAll();
    // Rest values in entry order. Entry 13 depends on the sample rate: 0.0016 × 48000 = 76.8.
    const float expected[Bank::kCount] = {1,    3, 2,    1,    3,    12,   1024, 128,  6,    315,
                                          1.5f, 1, 1,    0.0016f * 48000.0f,    1,    1,    2048, 256,
                                          2,    2, 2048, 256,  2,    2,    1,    1,    1.5f, 1.5f};
    for (int i = 0; i < Bank::kCount; ++i) {
        EXPECT_FLOAT_EQ(bank.current(static_cast<Bank::Entry>(i)), expected[i]) << "entry " << i;
    }
}

TEST(ControlBank, SmoothingGlidesFromRestToTheTarget)
{
    Bank bank;
    bank.restAll();
    bank.setTarget(Bank::kCutoff, 1.0f); // rest 128, settles at 256

    bank.smooth();
    // First step: 0.99 × 128 + 2.56 = 129.28.
    EXPECT_FLOAT_EQ(bank.current(Bank::kCutoff), 0.99f * 128.0f + 2.56f);
    for (int tick = 1; tick < 100; ++tick) {
        bank.smooth();
    }
    // One time constant: about 63 % of the way.
    EXPECT_NEAR(bank.current(Bank::kCutoff), 256.0f - 128.0f * std::pow(0.99f, 100.0f), 0.01f);
    for (int tick = 0; tick < 3000; ++tick) {
        bank.smooth();
    }
    EXPECT_NEAR(bank.current(Bank::kCutoff), 256.0f, 0.001f);
}

// Single-precision steps stall short of the value; the entry must still land
// on it exactly (a centred Tune is then exactly 3) and stay there.
TEST(ControlBank, GlidesEndExactlyOnTheValueFromEitherSide)
{
    Bank bank;
    bank.restAll();
    // The values go up and then down again, so both directions of approach are checked. Tune
    // settles at 2 × (x + 1), Cutoff at 128 × (x + 1).
    for (const float x : {0.0f, 0.37f, 1.0f, 0.5f, 0.9f, 0.5f}) {
        bank.setTarget(Bank::kTune, x);
        bank.setTarget(Bank::kCutoff, x);
        for (int tick = 0; tick < 3000; ++tick) {
            bank.smooth();
        }
        // Four more ticks must leave the landed value unchanged.
        for (int tick = 0; tick < 4; ++tick) {
            bank.smooth();
            EXPECT_EQ(bank.current(Bank::kTune), 2.0f * (x + 1.0f)) << x;
            EXPECT_EQ(bank.current(Bank::kCutoff), 128.0f * (x + 1.0f)) << x;
        }
    }
}

TEST(ControlBank, RestingOneEntryLeavesTargetsAndOtherEntries)
{
    Bank bank;
    bank.restAll();
    bank.setTarget(Bank::kExtInput1, 1.0f);
    bank.setTarget(Bank::kVolume, 1.0f);
    for (int tick = 0; tick < 10; ++tick) {
        bank.smooth();
    }
    const float volume = bank.current(Bank::kVolume);
    bank.rest(Bank::kExtInput1);
    // rest puts the entry back to 1.5 and keeps its target of 0.02, which settles at 2.0. Volume's
    // glide is left alone.
    EXPECT_FLOAT_EQ(bank.current(Bank::kExtInput1), 1.5f);
    EXPECT_FLOAT_EQ(bank.target(Bank::kExtInput1), 0.02f);
    EXPECT_FLOAT_EQ(bank.current(Bank::kVolume), volume);
}

TEST(ControlBank, SampleRateChangeKeepsTargetsSetEarlier)
{
    Bank bank;
    bank.setSampleRate(44100.0f);
    bank.setTarget(Bank::kEnsembleRate, 0.0f);
    bank.setSampleRate(96000.0f);
    // The target still holds the 44100 Hz value.
    EXPECT_FLOAT_EQ(bank.target(Bank::kEnsembleRate), 0.01f * 0.0016f * 44100.0f);
    bank.setTarget(Bank::kEnsembleRate, 0.0f);
    EXPECT_FLOAT_EQ(bank.target(Bank::kEnsembleRate), 0.01f * 0.0016f * 96000.0f);
}

} // namespace
