/*
 * Checks the engine's timed event queue through the EngineTest fixture. Each event carries a
 * sample offset and applies when a render reaches it. Events past a block's end stay queued, in
 * queue order, and become due at sample 0 of the next block. Invalid requests are never queued,
 * and lifecycle or voice-layout changes empty the queue. The file also covers how the chosen
 * external modulation source sets the kExtInput targets, which hold 0.01 × the value each input
 * glides to.
 */
#include <limits>

#include "tests/engine/EngineFixture.h"
#include "engine/core/SorlParameterTable.h"

namespace {

using Bank = CSorlControlBank;

TEST_F(EngineTest, WhatIsLeftAtTheBlockEndIsDueAtTheStartOfTheNextAndHoldsBackNothing)
{
    engine->QueueArpClockMode(10, true);
    engine->QueueArpTick(0);
    engine->QueueMgPhase(0.25f, std::numeric_limits<std::uint32_t>::max());
    // The tick queued for sample 0 is still pending after this 8-sample block, behind the
    // clock-mode event at sample 10, so all three events remain.
    RenderBlock(8);
    EXPECT_FALSE(engine->ArpExternalClock());
    EXPECT_FALSE(engine->ArpTickPending());
    EXPECT_EQ(engine->PendingEventCount(), 3u);

    engine->QueueMgPhase(0.5f, 3); // for the next block, at its own sample
    // The three leftover events apply at sample 0. The new phase event at sample 3 lies past this
    // 3-sample block (samples 0 to 2), so it stays queued.
    RenderBlock(3);
    EXPECT_TRUE(engine->ArpExternalClock());
    EXPECT_FALSE(engine->ArpTickPending()) << "the clock took the tick at sample 0";
    EXPECT_NEAR(engine->MgPhase(), 0.25f, 1e-5f) << "set at sample 0, then three steps down";
    EXPECT_LT(engine->MgPhase(), 0.25f);
    EXPECT_EQ(engine->PendingEventCount(), 1u);

    // Its sample 3 was never reached, so it is due at sample 0 of this block.
    RenderBlock(1); // that block ended before sample 3
    EXPECT_EQ(engine->PendingEventCount(), 0u);
    EXPECT_NEAR(engine->MgPhase(), 0.5f, 1e-5f);
}

TEST_F(EngineTest, ClockModeEventsApplyInQueueOrder)
{
    engine->QueueArpClockMode(3, true);
    // Both events fall on sample 3 and apply in the order queued, so the later false wins.
    engine->QueueArpClockMode(3, false);
    RenderBlock(4);
    EXPECT_FALSE(engine->ArpExternalClock());
}

TEST_F(EngineTest, ExternalModulationValuesFollowTheSource)
{
    struct Case {
        int source;
        float value;
        float target;
    };
    // A target of 0.015 is the neutral value seen at construction, so sources 2 and 0 leave the
    // input neutral here. The loop runs each case for both inputs, mapping index 0 and 1 onto
    // kExtInput1 and kExtInput2.
    const Case cases[] = {{3, 0.8f, 0.018f}, {8, 0.0f, 0.01f}, {2, 0.8f, 0.015f}, {0, 1.0f, 0.015f}};
    for (const int input : {0, 1}) {
        const auto entry = static_cast<Bank::Entry>(Bank::kExtInput1 + input);
        for (const Case& c : cases) {
            engine->SetExtModSource(input, c.source);
            engine->QueueExtModValue(input, c.value, 0);
            RenderBlock(1);
            EXPECT_FLOAT_EQ(Target(entry), c.target) << "input " << input << " source " << c.source;
            EXPECT_EQ(engine->Settings().extModSource[input], c.source);
        }
    }
}

TEST_F(EngineTest, ChoosingAPerVoiceSourceSendsTheInputBackToNeutral)
{
    engine->SetExtModSource(1, 4);
    engine->QueueExtModValue(1, 1.0f, 0);
    RenderBlock(1);
    ASSERT_FLOAT_EQ(Target(Bank::kExtInput2), 0.02f);
    // Switching the source resets the target to neutral at once, without waiting for a render.
    engine->SetExtModSource(1, 1);
    EXPECT_FLOAT_EQ(Target(Bank::kExtInput2), 0.015f);
}

TEST_F(EngineTest, InvalidRequestsAreIgnored)
{
    // Source 5 is accepted, while 9, −1 and input indices other than 0 and 1 are rejected, so the
    // setting keeps 5.
    engine->SetExtModSource(0, 5);
    engine->SetExtModSource(0, 9);
    engine->SetExtModSource(0, -1);
    engine->SetExtModSource(2, 1);
    engine->SetExtModSource(-1, 1);
    EXPECT_EQ(engine->Settings().extModSource[0], 5);
    EXPECT_EQ(engine->Settings().extModSource[1], 0);

    // None of these may queue: an input index out of range, an MG phase outside [0, 1] or NaN, a
    // note outside 0 to 127, or a velocity outside 0 to 127.
    engine->QueueExtModValue(2, 0.5f, 0);
    engine->QueueExtModValue(-1, 0.5f, 0);
    engine->QueueMgPhase(1.01f, 0);
    engine->QueueMgPhase(-0.01f, 0);
    engine->QueueMgPhase(std::numeric_limits<float>::quiet_NaN(), 0);
    engine->QueueNote(0, 128, 100);
    engine->QueueNote(0, -1, 100);
    engine->QueueNote(0, 60, 128);
    engine->QueueNoteOff(0, 200, 0);
    EXPECT_EQ(engine->PendingEventCount(), 0u);

    // The boundary values 1, 0 and 127 are all accepted.
    engine->QueueMgPhase(1.0f, 0);
    engine->QueueMgPhase(0.0f, 0);
    engine->QueueNote(0, 127, 127);
    engine->QueueNoteOff(0, 0, 64);
    EXPECT_EQ(engine->PendingEventCount(), 4u);
}

TEST_F(EngineTest, AllSoundOffPutsTheExternalInputsBackToNeutralAtOnce)
{
    engine->SetExtModSource(0, 3);
    engine->QueueExtModValue(0, 1.0f, 0);
    RenderBlock(4000);
    ASSERT_NEAR(Current(Bank::kExtInput1), 2.0f, 1e-3f);

    engine->QueueAllSoundOff(0);
    RenderBlock(1);
    // The current value is reset to the neutral 1.5 while the target stays 0.02. One tick then
    // gives 0.99 × 1.5 + 0.02 = 1.505.
    EXPECT_NEAR(Current(Bank::kExtInput1), 0.99f * 1.5f + 0.02f, 1e-6f) << "reset, then one tick toward the target";
}

TEST_F(EngineTest, LifeCycleAndLayoutChangesDiscardQueuedEvents)
{
    using Action = void (*)(CSorlDsp&);
    const Action actions[] = {
        [](CSorlDsp& e) { e.Resume(); },
        [](CSorlDsp& e) { e.Suspend(); },
        [](CSorlDsp& e) { e.Reset(); },
        [](CSorlDsp& e) { e.SetParameter(0, kInputVoicesTotal, 0.5f); },
        [](CSorlDsp& e) { e.SetParameter(0, kInputVoicesUnison, 0.5f); },
    };
    // Each action must drop both queued events. The 16-sample render confirms the clock-mode event
    // was discarded and not merely applied later.
    for (const Action action : actions) {
        engine->QueueArpClockMode(0, true);
        engine->QueueArpTick(5000);
        action(*engine);
        EXPECT_EQ(engine->PendingEventCount(), 0u);
        RenderBlock(16);
        EXPECT_FALSE(engine->ArpExternalClock());
    }
}

TEST_F(EngineTest, LayoutChangesKeepTheControlGlide)
{
    RenderBlock(40);
    const float volume = Current(Bank::kVolume);
    // Changing the voice total must not reset the smoothing state of the control bank entries.
    engine->SetParameter(0, kInputVoicesTotal, 1.0f);
    EXPECT_EQ(Current(Bank::kVolume), volume);
}

} // namespace
