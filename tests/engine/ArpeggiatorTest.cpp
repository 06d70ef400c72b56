// The arpeggiator stepped by clock ticks, read back from the voices it starts.
#include <string>
#include <vector>

#include "tests/engine/VoiceFixture.h"

namespace {

// Knob values for the arp mode and range inputs. By the selector thresholds tested in
// EngineParametersTest, mode 1.0 decodes to 0, 0.5 to 1 and 0.0 to 2, and range 0.0 gives one
// octave, 0.5 two and 1.0 six.
constexpr float kUp = 1.0f;
constexpr float kDown = 0.5f;
constexpr float kUpDown = 0.0f;
constexpr float kOneOctave = 0.0f;
constexpr float kTwoOctaves = 0.5f;
constexpr float kSixOctaves = 1.0f;
constexpr int kNoNote = -1;

class ArpeggiatorTest : public VoiceTest {
protected:
    // Puts the arpeggiator on the external clock at sample 0 and renders one frame so that event
    // is applied. After that only queued ticks step it; without this, the free clock would add
    // steps of its own.
    void SetUp() override
    {
        VoiceTest::SetUp();
        setLayout(6, 1);
        engine->queueArpClockMode(0, true);
        renderBlock(1);
    }

    void set(sorrel::engine::EngineInput input, float value) { engine->setParameter(0, input, value); }

    // Mode and range are set before the switch turns on. With the arpeggio on, pressed keys only
    // feed the held set and start no voice.
    void start(float pattern, float range)
    {
        set(sorrel::engine::kInputArpMode, pattern);
        set(sorrel::engine::kInputArpRange, range);
        set(sorrel::engine::kInputArpeggio, 1.0f);
    }

    // The note each of the next n ticks starts, or kNoNote.
    std::vector<int> steps(int n)
    {
        // Each tick is queued at sample 0 and applied by a one-frame block. slotCounter then names
        // the voice that step used, so that voice's note is read; if it is not sounding, the step
        // played nothing and kNoNote is recorded.
        std::vector<int> notes;
        for (int i = 0; i < n; ++i) {
            engine->queueArpTick(0);
            renderBlock(1);
            const int voice = engine->arpeggiator().slotCounter();
            notes.push_back(sounding(voice) ? noteOf(voice) : kNoNote);
        }
        return notes;
    }

    int soundingVoices() const
    {
        int count = 0;
        for (int voice = 0; voice < 6; ++voice) {
            count += sounding(voice) ? 1 : 0;
        }
        return count;
    }
};

// Each case lists the keys in press order and the notes of the following ticks. In up/down with
// 60, 64 and 67, the turning points repeat: 67 twice and 60 twice. With key 127, up never plays it
// and octave shifts above it drop out, so {127} alone gives nothing.
TEST_F(ArpeggiatorTest, PatternsWalkTheHeldKeysOverTheOctaves)
{
    struct Case {
        std::string name;
        float pattern;
        float range;
        std::vector<int> keys;
        std::vector<int> notes;
    };
    const Case cases[] = {
        {"up 2 oct", kUp, kTwoOctaves, {60, 64}, {60, 64, 72, 76, 60, 64}},
        {"up/down 1 oct", kUpDown, kOneOctave, {64, 60, 67}, {60, 64, 67, 67, 64, 60, 60, 64}},
        {"down 1 oct", kDown, kOneOctave, {60, 64, 67}, {67, 64, 60, 67, 64, 60}},
        {"up 6 oct", kUp, kSixOctaves, {60}, {60, 72, 84, 96, 108, 120, 60}},
        {"up skips the top key", kUp, kOneOctave, {60, 127}, {60, 60, 60}},
        {"up/down plays the top key only falling", kUpDown, kTwoOctaves, {60, 127}, {60, 72, 72, 127, 60, 60, 72}},
        {"up with only the top key plays nothing", kUp, kTwoOctaves, {127}, {kNoNote, kNoNote}},
    };
    for (const Case& c : cases) {
        // Silences everything between cases, so the count below starts at zero and no voice from
        // the previous case is read back.
        engine->queueAllSoundOff(0);
        renderBlock(1);
        start(c.pattern, c.range);
        for (const int key : c.keys) {
            press(key);
        }
        EXPECT_EQ(soundingVoices(), 0) << c.name << ": keys alone start nothing";
        EXPECT_EQ(steps(static_cast<int>(c.notes.size())), c.notes) << c.name;
        for (const int key : c.keys) {
            lift(key);
        }
        set(sorrel::engine::kInputArpeggio, 0.0f);
    }
}

TEST_F(ArpeggiatorTest, LoweringTheRangeLimitsTheOctaveAtOnce)
{
    start(kDown, kSixOctaves);
    // Down over six octaves starts at 60 + 5 × 12 = 120 and falls by 12 each step.
    press(60); // the first key starts the scan at the top octave
    ASSERT_EQ(steps(3), (std::vector<int>{120, 108, 96}));
    set(sorrel::engine::kInputArpRange, kTwoOctaves); // octave 4 becomes 2 before the next step
    // After the range drops, the steps stay within 60 and 72 and never reach 84 from the old walk.
    EXPECT_EQ(steps(3), (std::vector<int>{60, 72, 60}));
}

TEST_F(ArpeggiatorTest, LatchKeepsPlayingAndANewKeyStartsANewSet)
{
    set(sorrel::engine::kInputArpLatch, 1.0f);
    start(kUp, kOneOctave);
    press(60);
    press(64);
    lift(60);
    lift(64);
    // The latch keeps both lifted keys cycling.
    EXPECT_EQ(steps(3), (std::vector<int>{60, 64, 60}));
    press(67);
    // The first key pressed while none is held replaces the latched set, so 67 repeats alone.
    EXPECT_EQ(steps(2), (std::vector<int>{67, 67}));
    press(72); // joins the set while 67 is still down
    EXPECT_EQ(steps(2), (std::vector<int>{72, 67}));
}

// Without the latch, lifting the last key stops the steps. The released voice is still in its
// tail, so the engine is not idle even though nothing counts as sounding.
TEST_F(ArpeggiatorTest, WithoutLatchReleasingTheKeysEndsTheArpeggio)
{
    start(kUp, kOneOctave);
    press(60);
    ASSERT_EQ(steps(1), std::vector<int>{60});
    lift(60);
    EXPECT_EQ(steps(1), std::vector<int>{kNoNote});
    EXPECT_EQ(soundingVoices(), 0);
    EXPECT_GT(engine->nonIdleVoices(), 0) << "the last note's release tail";
}

TEST_F(ArpeggiatorTest, PolyNotesRotateThroughTheSlotsAndRestartTheMgDelay)
{
    start(kUp, kOneOctave);
    press(60);
    renderBlock(2000); // the MG fades in
    steps(1);
    // The first step moved the counter from 0 to 1.
    ASSERT_EQ(engine->arpeggiator().slotCounter(), 1);
    for (const int slot : {2, 3, 4, 5, 0, 1}) {
        renderBlock(500);
        const float fadeBefore = engine->modulationGenerator().fade();
        steps(1);
        EXPECT_EQ(engine->arpeggiator().slotCounter(), slot);
        EXPECT_TRUE(sounding(slot));
        // This is the slot before, wrapping 0 back to 5.
        const int previous = (slot + 5) % 6;
        EXPECT_EQ(State(previous), sorrel::engine::kEnvelopeRelease) << "its tail overlaps the new note";
        // A drop below 1 % of the fade before the step shows that each new note restarts the MG
        // delay.
        EXPECT_LT(engine->modulationGenerator().fade(), 0.01f * fadeBefore);
    }
}

TEST_F(ArpeggiatorTest, UnisonRetriggersTheWholeStack)
{
    // In unison all six voices take each arpeggiated note and all are retriggered.
    setMode(sorrel::engine::kInputKeyAssignUnison);
    start(kUp, kOneOctave);
    press(60);
    press(64);
    for (const int note : {60, 64, 60}) {
        steps(1);
        for (int voice = 0; voice < 6; ++voice) {
            EXPECT_EQ(noteOf(voice), note) << voice;
            EXPECT_TRUE(sounding(voice)) << voice;
        }
        renderBlock(400);
    }
}

TEST_F(ArpeggiatorTest, TheFreeClockStepsAtArpSpeedAndATickRestartsIt)
{
    engine->queueArpClockMode(0, false);
    start(kUp, kOneOctave);
    press(60);
    struct Case {
        float speed;
        double stepsPerSecond;
    };
    // 39.6 C + 0.4 steps per second, C the knob curve.
    const Case cases[] = {{1.0f, 40.0}, {0.5f, 0.4 + 39.6 * 0.24264}};
    for (const Case& c : cases) {
        set(sorrel::engine::kInputArpSpeed, c.speed);
        engine->queueArpTick(0);
        int steps = 0;
        int slot = engine->arpeggiator().slotCounter();
        constexpr int kBlocks = 1766; // 4.0045 s, clear of a step at exactly 4 s
        for (int block = 0; block < kBlocks; ++block) {
            renderBlock(100);
            steps += engine->arpeggiator().slotCounter() != slot ? 1 : 0;
            slot = engine->arpeggiator().slotCounter();
        }
        // The tick steps at once, then the clock runs from a full period.
        EXPECT_EQ(steps, 1 + static_cast<int>(kBlocks * 100 / 44100.0 * c.stepsPerSecond)) << c.speed;
    }
}

TEST_F(ArpeggiatorTest, TheLampLightsForATenthOfASecondOnEveryStep)
{
    renderBlock(5000);
    EXPECT_EQ(engine->getLedState(1), 0.0f);
    steps(1); // the arpeggiator is off, the lamp still shows the clock
    EXPECT_EQ(engine->getLedState(1), 1.0f);
    // 4400 frames is just under the 4410 frames of 0.1 s at 44100 Hz; 20 more frames pass it.
    renderBlock(4400);
    EXPECT_EQ(engine->getLedState(1), 1.0f);
    renderBlock(20);
    EXPECT_EQ(engine->getLedState(1), 0.0f);
}

} // namespace
