/*
 * Checks the engine's event queue. queue calls carry a sample offset and are applied during
 * processReplacing at that offset, in queue order. An event whose offset lies beyond the block
 * stays queued and falls due at sample 0 of the next block, and an event applied by then no longer
 * holds back those behind it. Out-of-range requests are dropped when queued. Lifecycle calls and
 * layout changes empty the queue.
 */
#include <limits>

#include "tests/engine/EngineFixture.h"
#include "engine/core/InputHandlers.h"

namespace {

using Bank = sorrel::engine::ControlBank;

TEST_F(EngineTest, WhatIsLeftAtTheBlockEndIsDueAtTheStartOfTheNextAndHoldsBackNothing)
{
    engine->queueArpClockMode(10, true);
    engine->queueArpTick(0);
    engine->queueMgPhase(0.25f, std::numeric_limits<std::uint32_t>::max());
    renderBlock(8);
    EXPECT_FALSE(engine->arpExternalClock());
    EXPECT_FALSE(engine->arpTickPending());
    // The tick at offset 0 waits behind the clock-mode event at 10, so all three events survive
    // the 8-frame block.
    EXPECT_EQ(engine->pendingEventCount(), 3u);

    engine->queueMgPhase(0.5f, 3); // for the next block, at its own sample
    renderBlock(3);
    EXPECT_TRUE(engine->arpExternalClock());
    EXPECT_FALSE(engine->arpTickPending()) << "the clock took the tick at sample 0";
    // The first two events are applied at sample 0, and the clock takes the tick. The phase is set
    // to 0.25 and then moved by three samples.
    EXPECT_NEAR(engine->mgPhase(), 0.25f, 1e-5f) << "set at sample 0, then three steps down";
    EXPECT_LT(engine->mgPhase(), 0.25f);
    EXPECT_EQ(engine->pendingEventCount(), 1u);

    // This one-frame block covers only sample 0, where the carried-over event now falls due.
    renderBlock(1); // that block ended before sample 3
    EXPECT_EQ(engine->pendingEventCount(), 0u);
    EXPECT_NEAR(engine->mgPhase(), 0.5f, 1e-5f);
}

TEST_F(EngineTest, ClockModeEventsApplyInQueueOrder)
{
    engine->queueArpClockMode(3, true);
    engine->queueArpClockMode(3, false);
    renderBlock(4);
    // The later of two events at the same offset wins.
    EXPECT_FALSE(engine->arpExternalClock());
}

TEST_F(EngineTest, ExternalModulationValuesFollowTheSource)
{
    struct Case {
        int source;
        float value;
        float target;
    };
    // Source, value and expected target. Source 3 passes 0.8 through to 1.8, source 8 gives 1.0 at
    // value 0, and sources 0 and 2 leave the neutral 1.5 whatever the value.
    const Case cases[] = {{3, 0.8f, 0.018f}, {8, 0.0f, 0.01f}, {2, 0.8f, 0.015f}, {0, 1.0f, 0.015f}};
    for (const int input : {0, 1}) {
        const auto entry = static_cast<Bank::Entry>(Bank::kExtInput1 + input);
        for (const Case& c : cases) {
            engine->setExtModSource(input, c.source);
            engine->queueExtModValue(input, c.value, 0);
            renderBlock(1);
            EXPECT_FLOAT_EQ(target(entry), c.target) << "input " << input << " source " << c.source;
            EXPECT_EQ(engine->settings().extModSource[input], c.source);
        }
    }
}

TEST_F(EngineTest, ChoosingAPerVoiceSourceSendsTheInputBackToNeutral)
{
    engine->setExtModSource(1, 4);
    engine->queueExtModValue(1, 1.0f, 0);
    renderBlock(1);
    ASSERT_FLOAT_EQ(target(Bank::kExtInput2), 0.02f);
    engine->setExtModSource(1, 1);
    // The target changes at once, without a rendered block.
    EXPECT_FLOAT_EQ(target(Bank::kExtInput2), 0.015f);
}

TEST_F(EngineTest, InvalidRequestsAreIgnored)
{
    // Source 5 is accepted. Sources 9 and -1 and inputs 2 and -1 are rejected, and the input left
    // alone keeps its default 0.
    engine->setExtModSource(0, 5);
    engine->setExtModSource(0, 9);
    engine->setExtModSource(0, -1);
    engine->setExtModSource(2, 1);
    engine->setExtModSource(-1, 1);
    EXPECT_EQ(engine->settings().extModSource[0], 5);
    EXPECT_EQ(engine->settings().extModSource[1], 0);

    // Each of these is out of range and is dropped when queued.
    engine->queueExtModValue(2, 0.5f, 0);
    engine->queueExtModValue(-1, 0.5f, 0);
    engine->queueMgPhase(1.01f, 0);
    engine->queueMgPhase(-0.01f, 0);
    engine->queueMgPhase(std::numeric_limits<float>::quiet_NaN(), 0);
    engine->queueNote(0, 128, 100);
    engine->queueNote(0, -1, 100);
    engine->queueNote(0, 60, 128);
    engine->queueNoteOff(0, 200, 0);
    EXPECT_EQ(engine->pendingEventCount(), 0u);

    // The boundaries 0.0, 1.0 and 127 are accepted.
    engine->queueMgPhase(1.0f, 0);
    engine->queueMgPhase(0.0f, 0);
    engine->queueNote(0, 127, 127);
    engine->queueNoteOff(0, 0, 64);
    EXPECT_EQ(engine->pendingEventCount(), 4u);
}

TEST_F(EngineTest, AllSoundOffPutsTheExternalInputsBackToNeutralAtOnce)
{
    engine->setExtModSource(0, 3);
    engine->queueExtModValue(0, 1.0f, 0);
    renderBlock(4000);
    ASSERT_NEAR(current(Bank::kExtInput1), 2.0f, 1e-3f);

    engine->queueAllSoundOff(0);
    renderBlock(1);
    // The current value resets to its rest value of 1.5, then one smoothing tick runs toward the
    // kept target of 0.02.
    EXPECT_NEAR(current(Bank::kExtInput1), 0.99f * 1.5f + 0.02f, 1e-6f) << "reset, then one tick toward the target";
}

TEST_F(EngineTest, LifeCycleAndLayoutChangesDiscardQueuedEvents)
{
    using Action = void (*)(sorrel::engine::Engine&);
    // The lifecycle calls and the two voice-layout inputs each clear the queue.
    const Action actions[] = {
        [](sorrel::engine::Engine& e) { e.resume(); },
        [](sorrel::engine::Engine& e) { e.suspend(); },
        [](sorrel::engine::Engine& e) { e.reset(); },
        [](sorrel::engine::Engine& e) { e.setParameter(0, sorrel::engine::kInputVoicesTotal, 0.5f); },
        [](sorrel::engine::Engine& e) { e.setParameter(0, sorrel::engine::kInputVoicesUnison, 0.5f); },
    };
    for (const Action action : actions) {
        engine->queueArpClockMode(0, true);
        engine->queueArpTick(5000);
        action(*engine);
        EXPECT_EQ(engine->pendingEventCount(), 0u);
        renderBlock(16);
        // The queued clock mode was never applied.
        EXPECT_FALSE(engine->arpExternalClock());
    }
}

TEST_F(EngineTest, LayoutChangesKeepTheControlGlide)
{
    renderBlock(40);
    const float volume = current(Bank::kVolume);
    engine->setParameter(0, sorrel::engine::kInputVoicesTotal, 1.0f);
    // Changing the layout leaves the Volume glide where it was.
    EXPECT_EQ(current(Bank::kVolume), volume);
}

} // namespace
