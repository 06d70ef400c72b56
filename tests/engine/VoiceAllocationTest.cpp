/*
 * Drives the engine's voice allocator through key presses, lifts, mode, hold and layout changes,
 * and checks voice states, notes, slot lists and chord memory right after each call. Slot numbers
 * and voice indices in the expectations depend on the setLayout call at the top of each test and
 * on the exact order of the calls that follow, so reordering steps changes which slot or voice a
 * key lands on.
 */
#include <array>
#include <cstdint>
#include <vector>

#include "tests/engine/VoiceFixture.h"

namespace {

using Keys = std::vector<int>;

// Requested values go straight to setLayout; expected is compared as a whole VoiceLayout, of which
// only notes, the slot count, is read by name below.
struct LayoutCase {
    int requestedTotal;
    int requestedUnison;
    sorrel::engine::VoiceLayout expected;
};

TEST_F(VoiceTest, LayoutSharesTheVoicesOutAndStartsSilent)
{
    // In these cases the total is cut to a multiple of the unison size (7 / 2 → 6 voices in 3
    // slots, 5 / 2 → 4 in 2), unison is cut to the total (3 / 8 → 3 in 1 slot), and 33 / 17 is
    // held to 32 / 16.
    const LayoutCase cases[] = {
        {6, 1, {6, 6, 1, 2}},    {7, 2, {6, 3, 2, 2}},    {5, 2, {4, 2, 2, 1}},   {4, 4, {4, 1, 4, 1}},
        {3, 8, {3, 1, 3, 1}},    {1, 1, {1, 1, 1, 1}},    {32, 1, {32, 32, 1, 8}}, {32, 16, {32, 2, 16, 8}},
        {33, 17, {32, 2, 16, 8}}, // the largest values the handlers can produce
    };
    for (const LayoutCase& c : cases) {
        // A key pressed before each relayout checks that the rebuild leaves nothing sounding and
        // no slot taken.
        press(60);
        setLayout(c.requestedTotal, c.requestedUnison);
        EXPECT_EQ(engine->voiceLayout(), c.expected) << c.requestedTotal << " / " << c.requestedUnison;
        EXPECT_FALSE(engine->isSounding());
        EXPECT_EQ(engine->nonIdleVoices(), 0);
        Keys slots;
        for (int slot = 0; slot < c.expected.notes; ++slot) {
            slots.push_back(slot);
        }
        EXPECT_EQ(freeSlots(), slots);
        EXPECT_TRUE(activeSlots().empty());
        // Every voice up to kMaxVoices, not only those in the layout, must be idle and inactive.
        for (int voice = 0; voice < sorrel::engine::Voices::kMaxVoices; ++voice) {
            EXPECT_EQ(State(voice), sorrel::engine::kEnvelopeIdle);
            EXPECT_FALSE(voiceAt(voice).active);
        }
    }
}

TEST_F(VoiceTest, ASeventhKeyStealsTheOldestOfSixSlots)
{
    setLayout(6, 1);
    for (int key = 60; key < 66; ++key) {
        press(key);
    }
    for (int voice = 0; voice < 6; ++voice) {
        EXPECT_EQ(State(voice), sorrel::engine::kEnvelopeAttack);
        EXPECT_EQ(voiceAt(voice).note, 60 + voice);
        EXPECT_TRUE(voiceAt(voice).active);
    }
    EXPECT_TRUE(engine->isSounding());

    // Velocity 127 shows up as pendingVelocity 1.0, so velocities are scaled by 127.
    press(66, 127);
    // Slot 0 holds the oldest key; the new note waits as pendingNote while the old one fades in
    // the steal state.
    const sorrel::engine::VoiceView stolen = voiceAt(0);
    EXPECT_EQ(stolen.state, sorrel::engine::kEnvelopeSteal);
    EXPECT_EQ(stolen.note, 60) << "the old note fades out first";
    EXPECT_EQ(stolen.pendingNote, 66);
    EXPECT_EQ(stolen.pendingVelocity, 1.0f);
    EXPECT_EQ(activeKeys(), (Keys{61, 62, 63, 64, 65, 66}));
    // The stolen slot moves to the end of the active order, so the next steal, by key 67, takes
    // slot 1.
    EXPECT_EQ(activeSlots(), (Keys{1, 2, 3, 4, 5, 0}));
    EXPECT_EQ(engine->nonIdleVoices(), 6);

    press(67);
    EXPECT_EQ(voiceAt(1).pendingNote, 67);
    lift(66);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    // Lifting 66 puts voice 0 into release and returns slot 0 as the only free slot.
    EXPECT_EQ(freeSlots(), (Keys{0}));
}

TEST_F(VoiceTest, EachSlotPlaysItsWholeStack)
{
    // 7 / 2 gives 3 slots of 2; the notes array shows voices v and v + 3 making up slot v's stack.
    setLayout(7, 2);
    press(60);
    press(62);
    const std::array<int, 6> notes{60, 62, 0, 60, 62, 0};
    for (int voice = 0; voice < 6; ++voice) {
        EXPECT_EQ(voiceAt(voice).note, notes[voice]) << "voice " << voice;
    }
    EXPECT_EQ(State(2), sorrel::engine::kEnvelopeIdle);
    EXPECT_EQ(State(6), sorrel::engine::kEnvelopeIdle) << "the seventh voice is not used";

    lift(60);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    EXPECT_EQ(State(3), sorrel::engine::kEnvelopeRelease);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeAttack);
    EXPECT_EQ(State(4), sorrel::engine::kEnvelopeAttack);
}

TEST_F(VoiceTest, PolyPrefersTheLowestSilentFreeSlotElseTheLongestFreed)
{
    // A two-note chord leaves voices 2..5 silent; back in Poly their slots
    // come first although slots 0 and 1 head the free list.
    const std::uint8_t chord[2][8] = {{0, 0}, {4, 0}};
    engine->setChordMemory(chord, 2);
    setLayout(6, 1);
    setMode(sorrel::engine::kInputKeyAssignChord);
    press(60);
    renderBlock(40); // loud enough that the fades below outlast the test
    setMode(sorrel::engine::kInputKeyAssignPoly);
    ASSERT_EQ(State(0), sorrel::engine::kEnvelopeFastRelease);
    ASSERT_EQ(freeSlots(), (Keys{0, 1, 2, 3, 4, 5}));

    press(70);
    press(72);
    // Keys 70 and 72 skip the fading slots 0 and 1 for the silent slots 2 and 3.
    EXPECT_EQ(activeSlots(), (Keys{2, 3}));
    EXPECT_EQ(freeSlots(), (Keys{0, 1, 4, 5}));

    // With every free slot still sounding, the one freed longest ago is taken.
    press(74);
    press(76);
    press(78);
    // 74 and 76 take the last silent slots 4 and 5; 78 finds only fading slots and takes 0, the
    // one freed longest ago.
    EXPECT_EQ(activeSlots(), (Keys{2, 3, 4, 5, 0}));
    lift(74);
    lift(72);
    press(80);
    press(82);
    // Lifting 74 (slot 4) then 72 (slot 3) queues them behind slot 1, so 80 takes 1 and 82 takes
    // 4, leaving 3.
    EXPECT_EQ(activeSlots(), (Keys{2, 5, 0, 1, 4}));
    EXPECT_EQ(freeSlots(), (Keys{3}));
    EXPECT_EQ(noteOf(4), 82);
}

TEST_F(VoiceTest, UnisonPlaysTheNewestKeyAndFallsBackToThePreviousOne)
{
    // In Unison all four voices of the 4 / 1 layout play one key.
    setLayout(4, 1);
    setMode(sorrel::engine::kInputKeyAssignUnison);
    auto expectAll = [&](int state, int note, const char* step) {
        for (int voice = 0; voice < 4; ++voice) {
            EXPECT_EQ(State(voice), state) << step << ", voice " << voice;
            if (note >= 0) {
                EXPECT_EQ(noteOf(voice), note) << step << ", voice " << voice;
            }
        }
    };

    press(60);
    expectAll(sorrel::engine::kEnvelopeAttack, 60, "A down");
    EXPECT_EQ(engine->nonIdleVoices(), 4);
    renderBlock(40); // loud enough that the steal fades below outlast the test
    press(64);
    // A second key moves every voice through the steal state to 64 rather than restarting their
    // attack.
    expectAll(sorrel::engine::kEnvelopeSteal, 64, "B down");
    lift(64);
    expectAll(sorrel::engine::kEnvelopeSteal, 60, "B up retriggers A");
    lift(60);
    expectAll(sorrel::engine::kEnvelopeRelease, -1, "A up");

    press(60);
    press(64);
    lift(60);
    // Lifting the older key leaves 64 playing; the voices are still in the steal state from
    // pressing 64.
    expectAll(sorrel::engine::kEnvelopeSteal, 64, "lifting the older key");
    EXPECT_EQ(activeKeys(), (Keys{64}));
    lift(64);
    expectAll(sorrel::engine::kEnvelopeRelease, -1, "last key up");
}

TEST_F(VoiceTest, ChordCapturedFromPolyKeysIsPlayedFromAnyKey)
{
    setLayout(3, 1);
    press(64, 90);
    press(60, 100);
    press(67, 80);
    setMode(sorrel::engine::kInputKeyAssignChord);

    std::uint8_t memory[128][8];
    ASSERT_EQ(engine->getChordMemory(memory), 128);
    // Entries are sorted by pitch from the lowest key 60, with second bytes 90 − 100 = −10 and 80
    // − 100 = −20, each key's velocity less key 60's.
    const std::int8_t expected[3][2] = {{0, 0}, {4, -10}, {7, -20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<std::int8_t>(memory[i][0]), expected[i][0]) << "entry " << i;
        EXPECT_EQ(static_cast<std::int8_t>(memory[i][1]), expected[i][1]) << "entry " << i;
    }
    for (int i = 3; i < 128; ++i) {
        EXPECT_EQ(static_cast<std::int8_t>(memory[i][0]), -128) << "entry " << i;
    }
    for (int voice = 0; voice < 3; ++voice) {
        EXPECT_EQ(State(voice), sorrel::engine::kEnvelopeFastRelease) << "the mode change fades the held notes";
    }

    struct PlayCase {
        int key;
        std::array<int, 3> notes;
    };
    // Key 125 plus offsets 4 and 7 would pass 127 and is held at 127; key 0 plays 0, 4 and 7.
    const PlayCase cases[] = {{62, {62, 66, 69}}, {125, {125, 127, 127}}, {0, {0, 4, 7}}};
    for (const PlayCase& c : cases) {
        press(c.key);
        for (int voice = 0; voice < 3; ++voice) {
            EXPECT_TRUE(sounding(voice)) << "key " << c.key << ", voice " << voice;
            EXPECT_EQ(noteOf(voice), c.notes[voice]) << "key " << c.key << ", voice " << voice;
        }
        lift(c.key);
        EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    }
}

TEST_F(VoiceTest, ChordFromMoreKeysThanSlotsKeepsTheLowestOffsets)
{
    setLayout(6, 1);
    // Four keys, pressed out of order, give offsets 0, 4, 7 and 11 from key 60.
    for (const int key : {71, 60, 67, 64}) {
        press(key);
    }
    setMode(sorrel::engine::kInputKeyAssignChord);

    press(50);
    const std::array<int, 4> fourNotes{50, 54, 57, 61};
    for (int voice = 0; voice < 4; ++voice) {
        EXPECT_EQ(noteOf(voice), fourNotes[voice]) << "voice " << voice;
    }
    for (const int voice : {4, 5}) {
        EXPECT_EQ(State(voice), sorrel::engine::kEnvelopeIdle) << "empty chord entries start nothing";
        EXPECT_FALSE(voiceAt(voice).active);
    }

    setLayout(3, 1);
    press(50);
    const std::array<int, 3> threeNotes{50, 54, 57};
    for (int voice = 0; voice < 3; ++voice) {
        EXPECT_EQ(State(voice), sorrel::engine::kEnvelopeAttack);
        EXPECT_EQ(voiceAt(voice).note, threeNotes[voice]) << "voice " << voice;
    }
}

TEST_F(VoiceTest, ChordMemoryIsCapturedOnlyFromHeldPolyKeys)
{
    // Offsets 0, 3 and 7 with second bytes 0, 5 and −5, loaded before any key is pressed.
    const std::int8_t chord[3][8] = {{0, 0}, {3, 5}, {7, -5}};
    engine->setChordMemory(chord, 3);
    setLayout(3, 1);

    auto expectChord = [&](const char* step) {
        std::int8_t memory[128][8]{};
        engine->getChordMemory(memory);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(memory[i][0], chord[i][0]) << step << ", entry " << i;
            EXPECT_EQ(memory[i][1], chord[i][1]) << step << ", entry " << i;
        }
    };

    setMode(sorrel::engine::kInputKeyAssignChord);
    // Entering Chord from Poly with no keys held must leave the loaded memory as it is.
    expectChord("Poly to Chord without keys");
    setMode(sorrel::engine::kInputKeyAssignUnison);
    press(60);
    press(65);
    setMode(sorrel::engine::kInputKeyAssignChord);
    expectChord("Unison to Chord");

    press(62);
    EXPECT_EQ(noteOf(0), 62);
    EXPECT_EQ(noteOf(1), 65);
    EXPECT_EQ(noteOf(2), 69);
}

TEST_F(VoiceTest, ChordMemoryCopiesInAndOut)
{
    std::uint8_t none[128][8]{};
    EXPECT_EQ(engine->getChordMemory(nullptr), 0);
    engine->getChordMemory(none);
    EXPECT_EQ(none[0][0], 0) << "a fresh engine plays the key itself";
    // A fresh memory holds offset 0 in entry 0 and the empty marker 0x80 in entry 1.
    EXPECT_EQ(none[1][0], 0x80);

    std::uint8_t source[130][8];
    for (int i = 0; i < 130; ++i) {
        source[i][0] = static_cast<std::uint8_t>(i == 1 ? 0xFB : i); // entry 1: -5 semitones
        // Second bytes 200 to 249 read as negative when taken as signed.
        source[i][1] = static_cast<std::uint8_t>(200 + i % 50);
    }
    engine->setChordMemory(source, 130);
    // A null source and counts of 0 or below must leave the 128 entries loaded above unchanged, as
    // the copy check shows.
    engine->setChordMemory(nullptr, 5);
    engine->setChordMemory(none, 0);
    engine->setChordMemory(none, -3);

    std::uint8_t copy[130][8];
    for (auto& entry : copy) {
        for (auto& byte : entry) {
            // The 0xAA fill shows which bytes getChordMemory writes: only the first two of each
            // entry, for 128 entries.
            byte = 0xAA;
        }
    }
    EXPECT_EQ(engine->getChordMemory(copy), 128);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(copy[i][0], source[i][0]) << "entry " << i;
        EXPECT_EQ(copy[i][1], source[i][1]) << "entry " << i;
        for (int byte = 2; byte < 8; ++byte) {
            EXPECT_EQ(copy[i][byte], 0xAA) << "entry " << i << " byte " << byte;
        }
    }
    EXPECT_EQ(copy[128][0], 0xAA) << "nothing beyond 128 entries is written";

    // Loaded entries sound from the next layout rebuild on.
    setLayout(2, 1);
    setMode(sorrel::engine::kInputKeyAssignChord);
    press(60);
    EXPECT_EQ(voiceAt(0).note, 60);
    EXPECT_EQ(voiceAt(1).note, 55);
    // Zeroed entries are loaded, but without a rebuild key 62 still uses −5, giving 57.
    engine->setChordMemory(none, 2);
    press(62);
    EXPECT_EQ(noteOf(1), 57) << "not yet refreshed";
}

TEST_F(VoiceTest, HoldKeepsNotesAndAllNotesOffOnlyMarksThem)
{
    setLayout(4, 1);
    // With hold on, lifted keys stay active and allNotesOff only marks them, while the held-key
    // count still drops to 0.
    setHold(true);
    press(60);
    press(62);
    lift(60);
    lift(62);
    allNotesOff();
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeAttack);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeAttack);
    EXPECT_EQ(activeKeys(), (Keys{60, 62}));
    EXPECT_EQ(engine->keys().heldCount, 0);

    setHold(false);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeRelease);
    EXPECT_TRUE(activeKeys().empty());
    // Released slots 0 and 1 join the free list behind the unused 2 and 3.
    EXPECT_EQ(freeSlots(), (Keys{2, 3, 0, 1}));
}

TEST_F(VoiceTest, HoldOffReleasesExactlyTheMarkedNotes)
{
    setLayout(4, 1);
    setHold(true);
    press(60);
    press(62);
    lift(60);
    setHold(false);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeAttack) << "its key is still down";
    EXPECT_EQ(activeKeys(), (Keys{62}));
    lift(62);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeRelease);
}

TEST_F(VoiceTest, AKeyThatStealsAHeldNotesSlotIsReleasedWithTheHeldNotes)
{
    setLayout(2, 1);
    setHold(true);
    press(60);
    lift(60);
    press(62);
    // Slot 0, marked by the lift of 60, is the older of the two and passes its mark to 64, so hold
    // off releases 64 although its key is down.
    press(64); // takes 60's slot and its mark
    EXPECT_EQ(voiceAt(0).pendingNote, 64);
    setHold(false);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeAttack);
    EXPECT_EQ(activeKeys(), (Keys{62}));
}

TEST_F(VoiceTest, AllNotesOffReleasesEveryKey)
{
    setLayout(4, 1);
    press(60);
    press(62);
    allNotesOff();
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeRelease);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeRelease);
    EXPECT_TRUE(activeKeys().empty());
    EXPECT_EQ(freeSlots(), (Keys{2, 3, 0, 1}));
    // The held velocity entry for key 60 is cleared to 0.
    EXPECT_EQ(engine->keys().held[60], 0);
}

TEST_F(VoiceTest, AllSoundOffFadesEverythingAndForgetsTheKeys)
{
    setLayout(4, 1);
    press(60);
    press(62);
    setHold(true);
    lift(60);
    allSoundOff();
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeFastRelease);
    EXPECT_EQ(State(1), sorrel::engine::kEnvelopeFastRelease);
    EXPECT_EQ(State(2), sorrel::engine::kEnvelopeIdle);
    EXPECT_FALSE(voiceAt(2).active);
    EXPECT_EQ(engine->nonIdleVoices(), 2);
    EXPECT_TRUE(activeKeys().empty());
    // Unlike allNotesOff, the free list returns to ascending order and voices fade quickly; a
    // voice that never played stays idle.
    EXPECT_EQ(freeSlots(), (Keys{0, 1, 2, 3}));
    EXPECT_EQ(engine->keys().heldCount, 0);
    EXPECT_TRUE(engine->settings().hold) << "Hold stays as it is";
}

TEST_F(VoiceTest, ChangingTheModeFadesVoicesAndEndsHold)
{
    setLayout(4, 1);
    press(60);
    setHold(true);
    setMode(sorrel::engine::kInputKeyAssignUnison);
    EXPECT_FALSE(engine->settings().hold);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeFastRelease);
    EXPECT_EQ(engine->settings().keyAssign, sorrel::engine::kKeyAssignUnison);
    EXPECT_EQ(freeSlots().size(), 32u);

    press(62);
    // Key 62 is playing in the steal state; selecting Unison again must not fade it or drop its
    // key.
    setMode(sorrel::engine::kInputKeyAssignUnison);
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeSteal) << "selecting the current mode again changes nothing";
    EXPECT_EQ(activeKeys(), (Keys{62}));
}

struct DetuneCase {
    sorrel::engine::EngineInput mode;
    int total;
    int unison;
    float value;
    std::vector<float> detunes;
    std::vector<int> sides;
};

TEST_F(VoiceTest, UnisonDetuneSpreadsTheStackLevels)
{
    constexpr float kThird = 1.0f / 3.0f;
    // In these cases the outer stack members sit at ±value² (0.5 → ±0.25, 1 → ±1) with the rest
    // evenly spaced, and voice i's stack position is i divided by the slot count. Side is 0 for
    // the centre of an odd stack; the other members alternate 1, 2 in order. A stack of one gets
    // no detune.
    const DetuneCase cases[] = {
        {sorrel::engine::kInputKeyAssignUnison, 4, 1, 0.5f, {0.25f, 0.25f / 3, -0.25f / 3, -0.25f}, {1, 2, 1, 2}},
        {sorrel::engine::kInputKeyAssignUnison, 5, 1, 0.5f, {0.25f, 0.125f, 0.0f, -0.125f, -0.25f}, {1, 2, 0, 1, 2}},
        {sorrel::engine::kInputKeyAssignPoly, 8, 4, 1.0f, {1, 1, kThird, kThird, -kThird, -kThird, -1, -1}, {1, 1, 2, 2, 1, 1, 2, 2}},
        {sorrel::engine::kInputKeyAssignChord, 6, 3, 0.5f, {0.25f, 0.25f, 0, 0, -0.25f, -0.25f}, {1, 1, 0, 0, 2, 2}},
        {sorrel::engine::kInputKeyAssignPoly, 6, 1, 0.5f, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {sorrel::engine::kInputKeyAssignUnison, 1, 1, 1.0f, {0}, {0}},
    };
    for (const DetuneCase& c : cases) {
        setLayout(c.total, c.unison);
        setMode(c.mode);
        engine->setParameter(0, sorrel::engine::kInputUnisonDetune, c.value);
        for (int voice = 0; voice < sorrel::engine::Voices::kMaxVoices; ++voice) {
            const bool used = voice < static_cast<int>(c.detunes.size());
            EXPECT_NEAR(voiceAt(voice).detune, used ? c.detunes[voice] : 0.0f, 1e-6f)
                << "mode " << c.mode << " total " << c.total << " voice " << voice;
            EXPECT_EQ(voiceAt(voice).side, used ? c.sides[voice] : 0)
                << "mode " << c.mode << " total " << c.total << " voice " << voice;
        }
    }
}

TEST_F(VoiceTest, DetuneFollowsModeAndLayoutChanges)
{
    setLayout(4, 1);
    engine->setParameter(0, sorrel::engine::kInputUnisonDetune, 0.5f);
    EXPECT_EQ(voiceAt(0).detune, 0.0f) << "Poly without a stack";
    setMode(sorrel::engine::kInputKeyAssignUnison);
    EXPECT_NEAR(voiceAt(0).detune, 0.25f, 1e-6f);
    setLayout(2, 1);
    EXPECT_NEAR(voiceAt(1).detune, -0.25f, 1e-6f);
    EXPECT_EQ(voiceAt(2).detune, 0.0f);
}

TEST_F(VoiceTest, WithTheArpeggiatorOnKeysOnlyTakeRecords)
{
    setLayout(4, 1);
    engine->setParameter(0, sorrel::engine::kInputArpeggio, 1.0f);
    press(60);
    // With the arpeggiator on, the key is recorded at velocity 100 but starts no voice.
    EXPECT_EQ(State(0), sorrel::engine::kEnvelopeIdle);
    EXPECT_EQ(activeKeys(), (Keys{60}));
    EXPECT_EQ(engine->keys().held[60], 100);
    lift(60);
    EXPECT_TRUE(activeKeys().empty());
    EXPECT_TRUE(engine->keys().allKeysUp);

    // A latched arpeggio keeps its collected keys through all notes off.
    engine->setParameter(0, sorrel::engine::kInputArpLatch, 1.0f);
    press(62);
    allNotesOff();
    // Here the held-key count still drops to 0 and allKeysUp is set.
    EXPECT_EQ(engine->keys().heldCount, 0);
    EXPECT_TRUE(engine->keys().allKeysUp);
}

TEST_F(VoiceTest, HeldKeysAreCountedOnce)
{
    press(60);
    press(60);
    press(62);
    // A repeated press counts once, and lifting a key never pressed changes nothing.
    lift(70); // never pressed
    EXPECT_EQ(engine->keys().heldCount, 2);
    EXPECT_FALSE(engine->keys().allKeysUp);
    lift(60);
    lift(62);
    EXPECT_EQ(engine->keys().heldCount, 0);
    EXPECT_TRUE(engine->keys().allKeysUp);
}

} // namespace
