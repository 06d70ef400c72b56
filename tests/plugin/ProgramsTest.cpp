// Programs and banks on the plug-in object: selection, writing, naming and the mute
// that carries a program change to the engine.
#include "tests/plugin/InstrumentFixture.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"

#include "plugin/records/ParameterConversions.h"
#include "engine/core/Engine.h"

#include <cstring>
#include <string>

using namespace sorrel;
using sorrel::test::InstrumentTest;
using sorrel::test::ScriptedHost;

namespace {

using State = sorrel::plugin::ProgramFade::State;

// fromStep(n, 32, 1) on kVoicesTotal gives the value the engine reads as n voices, as the
// totalVoices checks below show.
constexpr int kVoicesTotal = 72;
constexpr int kCutoff = 7;

std::string programName(sorrel::vst2::Adapter& instrument, VstInt32 opcode, VstInt32 index = 0)
{
    // Filling the buffer with 'x' first means any text the dispatcher leaves unterminated shows up
    // as extra characters and fails the comparison.
    char text[256];
    std::memset(text, 'x', sizeof text);
    instrument.dispatcher(opcode, index, 0, text, 0.0f);
    return text;
}

} // namespace

// A fresh instance holds the factory global block and kProgramCount copies of Init. Program 0 is
// selected and unedited.
TEST_F(InstrumentTest, StartsWithTheFactoryBank)
{
    const BankImage& bank = instrument->instrument().programs().bankImage();
    EXPECT_EQ(std::memcmp(&bank.global, &factoryGlobalBlock(), sizeof bank.global), 0);
    const ProgramRecord init = initProgram();
    for (int slot = 0; slot < sorrel::plugin::ProgramStore::kProgramCount; ++slot)
        EXPECT_EQ(std::memcmp(&bank.slots[slot], &init, sizeof init), 0) << slot;
    EXPECT_EQ(bank.program, 0);
    EXPECT_EQ(bank.edited, 0);
    EXPECT_EQ(bank.edit.name(), "Init Program");
    EXPECT_EQ(instrument->getProgram(), 0);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
}

// Selecting the program that is already current keeps the edit and its flag, starts no fade and
// queues no events.
TEST_F(InstrumentTest, SelectingTheCurrentProgramAgainChangesNothing)
{
    resumeSettled();
    instrument->setParameter(kCutoff, 0.3f);
    instrument->dispatcher(effSetProgram, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(instrument->instrument().programs().isEdited());
    EXPECT_FLOAT_EQ(value(kCutoff), 0.3f);
    EXPECT_EQ(instrument->instrument().fade().state().state(), State::Idle);
    EXPECT_EQ(pendingEvents(), 0u);
}

TEST_F(InstrumentTest, AnotherProgramIsLoadedAndReachesTheEngineAfterTheMute)
{
    // Slot 5 gets 8 voices and cutoff 0.3, while the edit buffer is left at 6 voices and cutoff
    // 1.0, so loading 5 visibly changes both.
    resumeSettled();
    // Program 5 differs in cutoff and voice count.
    instrument->instrument().parameters().apply(kVoicesTotal, fromStep(8, 32, 1), 0, plugin::Force::No);
    instrument->setParameter(kCutoff, 0.3f);
    ASSERT_TRUE(instrument->instrument().programs().write(5));
    instrument->instrument().parameters().apply(kVoicesTotal, fromStep(6, 32, 1), 0, plugin::Force::No);
    instrument->setParameter(kCutoff, 1.0f);
    render(4096);
    // 0xE0 with zero data bytes puts pitch bend at its bottom, and CC1 at 127 puts modulation at
    // its top.
    midi({{0, 0xE0, 0, 0}, {0, 0xB0, 1, 127}}); // wheels: bend down, modulation up
    editorTick();
    // Clearing the editor log and noting the display count leaves only what the program change
    // itself reports.
    editor.entries.clear();
    const int displayUpdates = ScriptedHost::updateDisplayCalls;

    // After the change, the instrument is on program 5 and unedited, the editor and host display
    // are told once, and the compare buffer equals the edit buffer.
    instrument->dispatcher(effSetProgram, 0, 5, nullptr, 0.0f);
    EXPECT_EQ(instrument->getProgram(), 5);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
    editorTick();
    EXPECT_TRUE(editor.saw("unedited"));
    EXPECT_TRUE(editor.saw("program 5"));
    EXPECT_EQ(ScriptedHost::updateDisplayCalls, displayUpdates + 1);
    EXPECT_EQ(instrument->instrument().programs().storedProgram(), 5);
    EXPECT_FLOAT_EQ(value(kCutoff), 0.3f);
    EXPECT_FLOAT_EQ(value(kParamPitchBend), 0.0f); // the wheels stay where MIDI put them
    EXPECT_FLOAT_EQ(value(kParamModulation), 1.0f);
    EXPECT_EQ(std::memcmp(&instrument->instrument().programs().compareBuffer(), &instrument->instrument().programs().editBuffer(), sizeof(ProgramRecord)), 0);

    // A change during the mute is held back with the program's own values.
    const sorrel::engine::Settings& engine = instrument->instrument().engine()->settings();
    // The engine keeps its old 6 voices for the whole mute. When the mute ends, after 882 samples,
    // it gets the edit buffer as it stands then, so the 10 set during the mute arrives and the
    // program's 8 never reaches it.
    EXPECT_EQ(instrument->instrument().fade().state().state(), State::Muted);
    instrument->instrument().parameters().apply(kVoicesTotal, fromStep(10, 32, 1), 0, plugin::Force::No);
    render(441);
    EXPECT_EQ(engine.totalVoices, 6);
    render(441);
    EXPECT_EQ(instrument->instrument().fade().state().state(), State::FadingIn);
    EXPECT_EQ(engine.totalVoices, 10);
}

// The output gain must fall to 0 and climb back to 1 without any block jumping further than the
// ramp rate allows.
TEST_F(InstrumentTest, ProgramChangeRampsTheOutputDownAndUpWithoutSteps)
{
    resumeSettled();
    const sorrel::engine::OutputStage& output = instrument->instrument().engine()->output();
    ASSERT_FLOAT_EQ(output.rampGain(), 1.0f);
    instrument->dispatcher(effSetProgram, 0, 1, nullptr, 0.0f);

    constexpr int kBlock = 32;
    // A full ramp of 0.02 s at 44100 Hz is 882 samples, so a 32-sample block may move the gain by
    // at most 32 / 882 ≈ 0.0363. The 1e-4 is slack for rounding.
    const float maxStep = kBlock / (0.02f * 44100.0f) + 1e-4f;
    float previous = output.rampGain();
    bool reachedSilence = false;
    // 200 blocks of 32 make 6400 samples, well past the mute and the fade-in.
    for (int block = 0; block < 200; ++block) {
        render(kBlock);
        const float gain = output.rampGain();
        EXPECT_LE(std::abs(gain - previous), maxStep) << block;
        reachedSilence = reachedSilence || gain == 0.0f;
        // Silence is reached before the new values take over.
        if (instrument->instrument().fade().state().state() != State::Muted && block > 0 && !reachedSilence)
            ADD_FAILURE() << "mute ended above silence at block " << block;
        previous = gain;
    }
    EXPECT_TRUE(reachedSilence);
    EXPECT_EQ(instrument->instrument().fade().state().state(), State::Idle);
    EXPECT_FLOAT_EQ(output.rampGain(), 1.0f);
}

// Three refusals: write mode on, index 32 beyond the 32-slot bank, and -1. Each one is tried
// through effSetProgram and through a MIDI program change.
TEST_F(InstrumentTest, ProgramSelectionIsRefused)
{
    struct Case {
        const char* what;
        VstIntPtr program;
        bool writeMode;
    };
    const int displayUpdates = ScriptedHost::updateDisplayCalls;
    for (const Case& c : {Case{"write mode", 3, true}, Case{"beyond the bank", 32, false},
                          Case{"negative", -1, false}}) {
        instrument->instrument().programs().setWriteMode(c.writeMode ? plugin::WriteMode::On : plugin::WriteMode::Off);
        instrument->dispatcher(effSetProgram, 0, c.program, nullptr, 0.0f);
        // The & 127 keeps the MIDI data byte 7-bit. -1 becomes 127, still beyond the bank, and 32
        // stays 32.
        midi({{0, 0xC0, static_cast<std::uint8_t>(c.program & 127), 0}});
        EXPECT_EQ(instrument->getProgram(), 0) << c.what;
    }
    // A refused selection must not update the host display or send the editor anything.
    EXPECT_EQ(ScriptedHost::updateDisplayCalls, displayUpdates);
    editorTick();
    EXPECT_TRUE(editor.entries.empty());
    instrument->instrument().programs().setWriteMode(plugin::WriteMode::Off);
    // The same program change succeeds once write mode is off, so the earlier refusal came from
    // the mode and not from the message.
    midi({{0, 0xC0, 3, 0}});
    EXPECT_EQ(instrument->getProgram(), 3);
}

TEST_F(InstrumentTest, ProgramNames)
{
    // Giving the program the name it already has is not an edit and sends the editor nothing.
    instrument->dispatcher(effSetProgramName, 0, 0, const_cast<char*>("Init Program"), 0.0f);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
    editorTick();
    EXPECT_TRUE(editor.entries.empty());

    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    instrument->dispatcher(effSetProgramName, 0, 0, const_cast<char*>(thirty.c_str()), 0.0f);
    EXPECT_TRUE(instrument->instrument().programs().isEdited());
    EXPECT_EQ(instrument->instrument().programs().editBuffer().name(), thirty.substr(0, 23));
    editorTick();
    EXPECT_TRUE(editor.saw("name " + thirty.substr(0, 23)));

    // The host never gets more than 16 characters, for the current program or any other.
    EXPECT_EQ(programName(*instrument, effGetProgramName), thirty.substr(0, 16));
    EXPECT_EQ(programName(*instrument, effGetProgramNameIndexed, 0), thirty.substr(0, 16));
    // Writing the renamed edit buffer into slot 31 lets the indexed query read the new name from
    // another slot.
    instrument->instrument().programs().write(31);
    EXPECT_EQ(programName(*instrument, effGetProgramNameIndexed, 31), thirty.substr(0, 16));
    EXPECT_EQ(programName(*instrument, effGetProgramNameIndexed, 1), "Init Program");
    // Index 32 lies outside the bank, so the query returns 0 and never touches the null buffer.
    EXPECT_EQ(instrument->dispatcher(effGetProgramNameIndexed, 32, 0, nullptr, 0.0f), 0);
}

TEST_F(InstrumentTest, WritingPrograms)
{
    instrument->setParameter(kCutoff, 0.3f);
    const BankImage before = instrument->instrument().programs().bankImage();
    // Out-of-range writes and copies return false or 0, and the memcmp shows the bank is
    // byte-identical afterwards.
    EXPECT_FALSE(instrument->instrument().programs().write(32));
    EXPECT_FALSE(instrument->instrument().programs().write(-1));
    EXPECT_EQ(instrument->dispatcher(effCopyProgram, 32, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(std::memcmp(&before, &instrument->instrument().programs().bankImage(), sizeof before), 0);

    // Copying leaves the selection, the compare buffer and the edited flag alone.
    EXPECT_EQ(instrument->dispatcher(effCopyProgram, 4, 0, nullptr, 0.0f), 1);
    EXPECT_FLOAT_EQ(instrument->instrument().parameters().storedValue(4, kCutoff), 0.3f);
    EXPECT_FLOAT_EQ(instrument->instrument().parameters().storedValue(0, kCutoff), 1.0f); // compare buffer
    EXPECT_TRUE(instrument->instrument().programs().isEdited());

    // writeAndSelect stores the edit buffer in slot 6, selects it and clears the edited flag. The
    // editor hears of both the selection and the write.
    EXPECT_TRUE(instrument->instrument().programs().writeAndSelect(6));
    EXPECT_EQ(instrument->getProgram(), 6);
    EXPECT_FALSE(instrument->instrument().programs().isEdited());
    EXPECT_FLOAT_EQ(instrument->instrument().parameters().storedValue(6, kCutoff), 0.3f);
    editorTick();
    EXPECT_TRUE(editor.saw("program 6"));
    EXPECT_TRUE(editor.saw("written 6"));
    EXPECT_FALSE(instrument->instrument().programs().writeAndSelect(32));

    instrument->setParameter(kCutoff, 0.6f);
    EXPECT_FLOAT_EQ(instrument->instrument().parameters().storedValue(-1, kCutoff), 0.6f); // edit buffer
    EXPECT_FLOAT_EQ(instrument->instrument().parameters().storedValue(6, kCutoff), 0.3f);
    // This writes the edit buffer back to the selected slot 6, so the 0.6 cutoff replaces the 0.3
    // stored earlier.
    EXPECT_TRUE(instrument->instrument().programs().writeCurrentAndSelect());
    EXPECT_FLOAT_EQ(instrument->instrument().parameters().storedValue(6, kCutoff), 0.6f);
}

TEST_F(InstrumentTest, EveryRealChangeExceptTheWheelsMarksTheProgramEdited)
{
    for (int index = 0; index < kParameterCount; ++index) {
        if (parameterDescriptor(index).offset == 0)
            continue;
        instrument->instrument().programs().writeAndSelect(0); // clears the flag without a resend
        ASSERT_FALSE(instrument->instrument().programs().isEdited());
        // Moving to the far end of the range from the current value always makes a real change,
        // whatever the current value is.
        const float other = value(index) < 0.5f ? 1.0f : 0.0f;
        instrument->instrument().parameters().apply(index, other, 0, plugin::Force::No);
        // Only indices 30 and 31 leave the flag clear. Every other stored parameter marks the
        // program edited.
        EXPECT_EQ(instrument->instrument().programs().isEdited(), index != 30 && index != 31) << index;
    }
}

TEST_F(InstrumentTest, TheMuteEndClearsNotesPlayedAndRecordsTheChord)
{
    resumeSettled();
    // A note-on sets the notes-played flag that the end of the mute must clear.
    midi({{0, 0x90, 60, 100}});
    EXPECT_TRUE(instrument->instrument().midi().notesPlayedSinceProgramSent());
    instrument->instrument().parameters().apply(kParamKeyAssign, 0.0f, 0, plugin::Force::No); // Chord: a key-assign change mutes too
    instrument->setParameter(kCutoff, 0.2f);
    EXPECT_EQ(instrument->instrument().fade().state().state(), State::Muted);
    // 882 samples is one full mute at 44100 Hz, after which the fade moves to FadingIn.
    render(882);
    EXPECT_EQ(instrument->instrument().fade().state().state(), State::FadingIn);
    EXPECT_FALSE(instrument->instrument().midi().notesPlayedSinceProgramSent());
    EXPECT_EQ(instrument->instrument().engine()->settings().keyAssign, sorrel::engine::kKeyAssignChord);
    // In Chord mode the engine's chord is kept with the program.
    EXPECT_EQ(instrument->instrument().programs().editBuffer().chordMemoryCount, 128);
}
