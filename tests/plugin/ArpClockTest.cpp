/*
 * Checks ArpeggiatorClock alone and inside the instrument. restart sets a countdown in samples and
 * setPeriod the gap between ticks. advance walks one block and calls back with each frame offset
 * where the countdown crosses zero. Any fractional remainder carries into the next block.
 */
#include "plugin/instrument/ArpeggiatorClock.h"
#include "tests/plugin/InstrumentFixture.h"
#include "plugin/records/ParameterIndices.h"

#include "engine/core/Engine.h"

#include <vector>

using sorrel::test::InstrumentTest;

namespace {

// Collects the tick offsets advance reports for one block of the given length.
std::vector<int> ticksOfBlock(sorrel::plugin::ArpeggiatorClock& clock, int frames)
{
    std::vector<int> ticks;
    clock.advance(frames, [&](int offset) { ticks.push_back(offset); });
    return ticks;
}

} // namespace

TEST(ArpClock, TicksFallWhereTheCountdownCrossesZero)
{
    struct Case {
        int countdown;
        float period;
        int frames;
        std::vector<int> ticks;
        float left;
    };
    // Countdown 100, period 200, 512 frames ticks at 100, 300 and 500 and leaves 500 + 200 - 512 =
    // 188. A period of 0 gives no ticks and leaves the countdown untouched.
    const Case cases[] = {
        {100, 200.0f, 512, {100, 300, 500}, 188.0f},
        {600, 200.0f, 512, {}, 88.0f},
        {0, 6000.0f, 512, {0}, 5488.0f},
        {10, 100.5f, 256, {10, 110, 210}, 55.5f},
        {50, 0.0f, 512, {}, 50.0f}, // no period yet: no ticks and no drift
    };
    for (const Case& c : cases) {
        sorrel::plugin::ArpeggiatorClock clock;
        clock.setPeriod(c.period);
        clock.restart(c.countdown);
        EXPECT_EQ(ticksOfBlock(clock, c.frames), c.ticks) << c.countdown << " / " << c.period;
        EXPECT_FLOAT_EQ(clock.countdownSamples(), c.left) << c.countdown << " / " << c.period;
    }
}

TEST(ArpClock, TheFractionCarriesIntoTheNextBlock)
{
    sorrel::plugin::ArpeggiatorClock clock;
    clock.setPeriod(100.5f);
    clock.restart(10);
    ticksOfBlock(clock, 256);
    // The 55.5 left from the first block ticks at frame 55, and 55.5 + 100.5 - 100 = 56 remain.
    EXPECT_EQ(ticksOfBlock(clock, 100), std::vector<int>{55});
    EXPECT_FLOAT_EQ(clock.countdownSamples(), 56.0f);
}

TEST(ArpClock, ACountdownBeyondTheIntegerRangeTicksNothingYet)
{
    sorrel::plugin::ArpeggiatorClock clock;
    clock.setPeriod(100.0f);
    // The largest int countdown gives no tick in a 256-frame block and stays above 2e9.
    clock.restart(2147483647);
    EXPECT_TRUE(ticksOfBlock(clock, 256).empty());
    EXPECT_GT(clock.countdownSamples(), 2.0e9f);
}

TEST_F(InstrumentTest, TheClockTicksBeforeTheEngineRendersTheBlock)
{
    resumeSettled();
    // Tempo 120, 1/16, times 1 at 44.1 kHz: 5512.5 samples.
    ASSERT_FLOAT_EQ(instrument->instrument().tempo().arpPeriodSamples(), 5512.5f);
    midi({{0, 0x90, 60, 100}}); // restarts the clock at 0
    render(512);
    EXPECT_EQ(pendingEvents(), 0u);
    EXPECT_EQ(instrument->instrument().engine()->getLedState(1), 1.0f); // the tick reached the arpeggiator in this block
    // The note-on restarts the clock at 0, so it ticks at frame 0 and 5512.5 - 512 = 5000.5
    // remain.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpeggiatorClock().countdownSamples(), 5000.5f);

    // Without tempo sync the clock stands still.
    instrument->setParameter(sorrel::kParamArpTempoSync, 0.0f);
    render(512);
    // With tempo sync off a whole block passes without moving the countdown.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpeggiatorClock().countdownSamples(), 5000.5f);
}

TEST_F(InstrumentTest, NoTimeInfoLeavesTheTempoAt120)
{
    render(512);
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().hostTempo(), 120.0f);
}
