// MIDI intake on the plug-in object: note and pedal state, controllers, program
// changes, wheels and robustness against arbitrary bytes.
#include "tests/plugin/InstrumentFixture.h"
#include "plugin/records/ParameterIndices.h"

#include "plugin/records/ParameterConversions.h"
#include "engine/core/Engine.h"

#include <random>

using namespace sorrel;
using sorrel::test::InstrumentTest;

namespace {

// The status bytes carry channel nibble 0; a test sets another channel by ORing it in, as in
// kControl | 5.
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kControl = 0xB0;

} // namespace

// While controller 64 is at 127, the note-off reaches the note state and the editor but queues no
// engine event. Releasing the pedal then queues exactly one event and leaves nothing sounding.
TEST_F(InstrumentTest, ThePedalHoldsNoteOffsUntilItIsReleased)
{
    resumeSettled();
    const sorrel::plugin::NoteState& notes = instrument->instrument().midi().noteState();
    midi({{0, kNoteOn, 60, 100}, {0, kControl, 64, 127}});
    // Snapshot taken after the note-on and the pedal, so later checks count only the events that
    // follow.
    const std::uint32_t queued = pendingEvents();
    midi({{0, kNoteOff, 60, 0}});
    EXPECT_EQ(pendingEvents(), queued); // no note-off yet
    EXPECT_EQ(notes.heldKey(60), 0);
    EXPECT_EQ(notes.soundingKey(60), 1);
    EXPECT_EQ(notes.velocity(60), 0);
    editorTick();
    EXPECT_TRUE(editor.saw("off 60"));
    midi({{0, kControl, 64, 0}});
    EXPECT_EQ(pendingEvents(), queued + 1);
    EXPECT_EQ(notes.soundingKey(60), 0);
    EXPECT_EQ(notes.soundingTotalCount(), 0);
}

// Two note-ons of one key and one release leave it held once, with the later velocity, 80. The
// release still queues one engine event.
TEST_F(InstrumentTest, TheSameKeyTwiceReleasedOnceStaysHeldOnce)
{
    resumeSettled();
    const sorrel::plugin::NoteState& notes = instrument->instrument().midi().noteState();
    midi({{0, kNoteOn, 64, 90}, {0, kNoteOn, 64, 80}});
    const std::uint32_t queued = pendingEvents();
    midi({{0, kNoteOn, 64, 0}}); // velocity 0 is a release
    EXPECT_EQ(notes.heldKey(64), 1);
    EXPECT_EQ(notes.heldTotal(), 1);
    EXPECT_EQ(notes.velocity(64), 80);
    EXPECT_EQ(pendingEvents(), queued + 1);
}

TEST_F(InstrumentTest, EventsActAtTheirOwnOffsets)
{
    resumeSettled();
    midi({{0, kNoteOn, 60, 100}});
    // Render one frame to carry out the note at offset 0.
    render(1); // the note at the block start is carried out at once
    EXPECT_EQ(pendingEvents(), 0u);
    midi({{100, kNoteOn, 62, 100}, {100, kNoteOff, 60, 0}});
    // Rendering 100 frames covers frames 0 to 99, so both events at offset 100 are still waiting.
    render(100);
    EXPECT_EQ(pendingEvents(), 2u);
    midi({{100, kNoteOff, 62, 0}});
    // Rendering 101 frames reaches frame 100, and the queue ends empty, including the two events
    // left from the previous block.
    render(101);
    EXPECT_EQ(pendingEvents(), 0u);
}

TEST_F(InstrumentTest, OffsetsAreClampedIntoTheBlockAndTakenInTimeOrder)
{
    instrument->dispatcher(effSetBlockSize, 0, 256, nullptr, 0.0f);
    resumeSettled();
    // With a 256-frame block, the largest VstInt32 offset is clamped to the last frame, 255, which
    // is where the arpeggiator countdown restarts.
    midi({{2147483647, kNoteOn, 60, 100}}); // restarts the arpeggiator clock at its offset
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpeggiatorClock().countdownSamples(), 255.0f);
    midi({{-5, kNoteOff, 60, 0}});
    // The offset of -5 is also accepted, and a full block clears the queue.
    render(256);
    EXPECT_EQ(pendingEvents(), 0u);

    // A note-off at frame 10 listed after a note-on of the same key at frame 200.
    midi({{200, kNoteOn, 62, 100}, {10, kNoteOff, 62, 0}});
    // Events are taken in time order, so the note-off at frame 10 comes first and finds nothing
    // held. The note-on at 200 then leaves the key held once; in list order the key would end
    // released.
    EXPECT_EQ(instrument->instrument().midi().noteState().heldKey(62), 1);
    render(256);
    EXPECT_EQ(instrument->instrument().engine()->keys().heldCount, 1);
}

TEST_F(InstrumentTest, KeySyncRestartsTheModulationAndTheArpeggiator)
{
    resumeSettled();
    struct Step {
        const char* what;
        int mgKeySync;
        int arpKeySync;
        std::uint8_t status;
        std::uint8_t key;
        // For example, 3 is the note plus an MG restart plus an arpeggiator restart.
        std::uint32_t events; // the note itself plus one per restart
    };
    const Step steps[] = {
        {"first note after the program send", 0, 0, kNoteOn, 60, 3},
        {"second note", 0, 0, kNoteOn, 62, 1},
        {"release both", 0, 0, kNoteOff, 60, 1},
        {"", 0, 0, kNoteOff, 62, 1},
        {"without key sync, a new phrase runs on", 0, 0, kNoteOn, 64, 1},
        {"", 1, 0, kNoteOff, 64, 1},
        {"MG key sync restarts the first key held", 1, 0, kNoteOn, 65, 2},
        {"but not the second", 1, 1, kNoteOn, 67, 1},
        {"", 1, 1, kNoteOff, 65, 1},
        {"", 1, 1, kNoteOff, 67, 1},
        {"both restart the first key held", 1, 1, kNoteOn, 69, 3},
    };
    for (const Step& s : steps) {
        // The key-sync switches are set before each note, so a step's expected count reflects that
        // step's settings.
        instrument->instrument().parameters().apply(kParamMgKeySync, static_cast<float>(s.mgKeySync), 0, plugin::Force::No);
        instrument->instrument().parameters().apply(kParamArpKeySync, static_cast<float>(s.arpKeySync), 0, plugin::Force::No);
        const std::uint32_t before = pendingEvents();
        // Offset 10 is also where the last step's arpeggiator restart happens; note-offs are sent
        // with velocity 100 too.
        midi({{10, s.status, s.key, 100}});
        EXPECT_EQ(pendingEvents() - before, s.events) << s.what << " key " << int(s.key);
    }
    // The last step restarted the arpeggiator at offset 10, so its countdown is 10 samples.
    EXPECT_FLOAT_EQ(instrument->instrument().tempo().arpeggiatorClock().countdownSamples(), 10.0f);
}

TEST_F(InstrumentTest, MappedControllers)
{
    struct Case {
        const char* what;
        int syncParameter;
        float sync;
        std::uint8_t controller;
        int changed;
        int unchanged;
    };
    const Case cases[] = {
        {"Arp Speed while synced moves Arp Times", 61, 1.0f, 21, 63, 14},
        {"Arp Speed free", 61, 0.0f, 21, 14, 63},
        {"MG Frequency while synced moves MG Times", 57, 1.0f, 27, 59, 20},
        {"MG Frequency free", 57, 0.0f, 27, 20, 59},
    };
    for (const Case& c : cases) {
        instrument->instrument().parameters().apply(c.syncParameter, c.sync, 0, plugin::Force::No);
        const float before = value(c.unchanged);
        // The target must be nonzero first, so reading 0.0 afterwards proves controller value 0
        // moved it. The loop carries state, so the free cases start from what the synced cases
        // left.
        ASSERT_NE(value(c.changed), 0.0f) << c.what;
        midi({{0, kControl, c.controller, 0}});
        EXPECT_FLOAT_EQ(value(c.changed), 0.0f) << c.what;
        EXPECT_FLOAT_EQ(value(c.unchanged), before) << c.what;
    }

    // 0 and 1 give 0.0, 64 gives 0.5, 127 gives 1.0.
    for (auto [data, expected] : {std::pair{0, 0.0f}, {1, 0.0f}, {64, 0.5f}, {127, 1.0f}}) {
        midi({{0, kControl, 74, static_cast<std::uint8_t>(data)}});
        EXPECT_FLOAT_EQ(value(kParamVcfCutoff), expected) << data;
    }
    editorTick();
    // The editor gets the received controller value as a notice once it drains the queue.
    EXPECT_TRUE(editor.saw("cc 74 127"));
}

TEST_F(InstrumentTest, ReceptionSwitchesDropWholeMessageTypes)
{
    GlobalBlock& global = instrument->instrument().programs().globalBlock();
    // A reception entry of 1.0 switches that whole message type off. Neither the volume parameter
    // nor the controller memory nor the program changes.
    global.reception[kControlChangeOff] = 1.0f;
    global.reception[kProgramChangeOff] = 1.0f;
    midi({{0, kControl, 7, 100}, {0, 0xC0, 3, 0}});
    EXPECT_FLOAT_EQ(value(kParamVolume), 1.0f);
    EXPECT_EQ(instrument->instrument().midi().lastControllerValue(7), 0);
    EXPECT_EQ(instrument->getProgram(), 0);

    global.reception[kControlChangeOff] = 0.0f;
    global.reception[kProgramChangeOff] = 0.0f;
    midi({{0, kControl, 7, 100}, {0, 0xC0, 40, 0}});
    EXPECT_EQ(instrument->instrument().midi().lastControllerValue(7), 100);
    // Program 40 is outside the bank and is ignored, even with program changes switched on.
    EXPECT_EQ(instrument->getProgram(), 0); // 40 is beyond the bank
    midi({{0, 0xC0, 3, 0}});
    EXPECT_EQ(instrument->getProgram(), 3);
}

TEST_F(InstrumentTest, PitchBendSetsTheWheel)
{
    for (auto [bend, expected] : {std::pair{8192, 0.5f}, {0, 0.0f}, {16383, 1.0f}}) {
        // The 14-bit bend is split into its low 7 bits (data1) and high 7 bits (data2). 8192 is
        // sent as 0 and 64 and maps to the centre, 0.5.
        midi({{0, 0xE0, static_cast<std::uint8_t>(bend & 127), static_cast<std::uint8_t>(bend >> 7)}});
        EXPECT_EQ(instrument->instrument().midi().lastPitchBend(), bend);
        EXPECT_FLOAT_EQ(value(kParamPitchBend), expected) << bend;
    }
    // Moving the wheel does not mark the program edited.
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
}

TEST_F(InstrumentTest, ModulationSourcesFeedTheExternalInputs)
{
    resumeSettled();
    // Init Program: input 1 from Velocity, input 2 from assignable controller 1 (the wheel).
    struct Case {
        const char* what;
        float source1;
        float pressureReceptionOff;
        InstrumentTest::Midi message;
        std::uint32_t events;
    };
    const Case cases[] = {
        {"the wheel feeds input 2", fromStep(1, 9, 0), 0.0f, {0, kControl, 1, 90}, 1},
        {"breath feeds no input", fromStep(1, 9, 0), 0.0f, {0, kControl, 2, 90}, 0},
        {"pressure without a pressure input", fromStep(1, 9, 0), 0.0f, {0, 0xD0, 90, 0}, 0},
        {"pressure into input 1", fromStep(3, 9, 0), 0.0f, {0, 0xD0, 90, 0}, 1},
        {"pressure switched off", fromStep(3, 9, 0), 1.0f, {0, 0xD0, 90, 0}, 0},
        {"pitch bend into input 1", fromStep(4, 9, 0), 0.0f, {0, 0xE0, 0, 64}, 1},
    };
    for (const Case& c : cases) {
        instrument->instrument().parameters().apply(kParamExtMod1Source, c.source1, 0, plugin::Force::No);
        instrument->instrument().programs().globalBlock().reception[kChannelPressureOff] = c.pressureReceptionOff;
        // Rendering first runs the queue out, so the count is that of this one message.
        render(16);
        midi({c.message});
        EXPECT_EQ(pendingEvents(), c.events) << c.what;
    }
}

TEST_F(InstrumentTest, ControllerResetAndRegisters)
{
    // Controllers 99/98 are the NRPN MSB/LSB and 101/100 the RPN MSB/LSB. Register 0 gets 98's
    // value 6, register 1 gets 99's 5, register 2 gets 100's 2, and register 3 gets 101's 0.
    midi({{0, kControl, 99, 5}, {0, kControl, 98, 6}, {0, kControl, 101, 0}, {0, kControl, 100, 2},
          {0, kControl, 1, 127}, {0, 0xD0, 70, 0}, {0, 0xE0, 0, 0}});
    EXPECT_EQ(instrument->instrument().midi().parameterNumberRegister(0), 6);
    EXPECT_EQ(instrument->instrument().midi().parameterNumberRegister(1), 5);
    EXPECT_EQ(instrument->instrument().midi().parameterNumberRegister(2), 2);
    EXPECT_EQ(instrument->instrument().midi().parameterNumberRegister(3), 0);
    // Controller 121 resets: all four registers become 127, the wheel and pressure go to 0, and
    // the bend goes to its centre, 8192, with the wheel parameters following.
    midi({{0, kControl, 121, 0}});
    for (int which = 0; which < 4; ++which)
        EXPECT_EQ(instrument->instrument().midi().parameterNumberRegister(which), 127);
    EXPECT_EQ(instrument->instrument().midi().lastControllerValue(1), 0);
    EXPECT_EQ(instrument->instrument().midi().lastChannelPressure(), 0);
    EXPECT_EQ(instrument->instrument().midi().lastPitchBend(), 8192);
    EXPECT_FLOAT_EQ(value(kParamPitchBend), 0.5f);
    EXPECT_FLOAT_EQ(value(kParamModulation), 0.0f);
}

TEST_F(InstrumentTest, TheExclusionChannelOnlyStopsMappedControllers)
{
    // Set before make(), because the host callback answers the product string at creation.
    // TearDown restores it.
    sorrel::test::ScriptedHost::productString = "OrchardHub";
    auto orchard = make();
    orchard->setParameter(kParamExclusionChannel, fromStep(5, 17, -1));
    // Replacing the fixture's adapter makes the helpers act on this one.
    instrument = std::move(orchard);
    // On channel nibble 5, controller 74 leaves the cutoff at 1.0 but the modulation wheel still
    // sets 1.0. On nibble 4, controller 74 acts.
    midi({{0, kControl | 5, 74, 0}, {0, kControl | 5, 1, 127}});
    EXPECT_FLOAT_EQ(value(kParamVcfCutoff), 1.0f);
    EXPECT_FLOAT_EQ(value(kParamModulation), 1.0f); // the modulation wheel still acts
    midi({{0, kControl | 4, 74, 0}});
    EXPECT_FLOAT_EQ(value(kParamVcfCutoff), 0.0f);
}

TEST_F(InstrumentTest, RandomBytesLeaveNoStuckNoteAfterAllNotesOff)
{
    resumeSettled();
    // The fixed seed makes every run send the same bytes.
    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> byte(0, 255);
    // Offsets run past the 256-frame render, so clamping is exercised too. Bytes span 0 to 255, so
    // statuses may be data bytes or system messages.
    std::uniform_int_distribution<int> offset(0, 600);
    for (int round = 0; round < 200; ++round) {
        std::vector<InstrumentTest::Midi> messages;
        for (int i = 0; i < 8; ++i)
            messages.push_back({offset(random), static_cast<std::uint8_t>(byte(random)),
                                static_cast<std::uint8_t>(byte(random)), static_cast<std::uint8_t>(byte(random))});
        // Each message goes in its own processEvents call.
        for (const auto& m : messages)
            midi({m});
        render(256);
    }
    // All-notes-off must clear every held and sounding count, including notes kept by a pedal left
    // down.
    midi({{0, kControl, 123, 0}});
    const sorrel::plugin::NoteState& notes = instrument->instrument().midi().noteState();
    EXPECT_EQ(notes.heldTotal(), 0);
    EXPECT_EQ(notes.soundingTotalCount(), 0);
    for (int key = 0; key < 128; ++key) {
        EXPECT_EQ(notes.heldKey(key), 0) << key;
        EXPECT_EQ(notes.soundingKey(key), 0) << key;
    }
    // Releasing the pedal afterwards sends nothing more.
    render(256);
    midi({{0, kControl, 64, 0}});
    // The pedal no longer keeps any note-off, so releasing it queues nothing.
    EXPECT_EQ(pendingEvents(), 0u);
}
