// The dispatcher opcodes as a host meets them.
#include "tests/support/SorrelModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using sorrel::test::loadSorrel;

namespace {

// Each test works on its own plug-in, taken from loadSorrel() in SetUp, so a program renamed or
// selected in one test does not reach another.
class Dispatcher : public ::testing::Test {
protected:
    void SetUp() override { plugin = loadSorrel(); }

    // dispatch takes a non-const pointer, so the literal's constness is cast away to pass it as
    // effCanDo's text.
    VstIntPtr canDo(const char* text) { return plugin->dispatch(effCanDo, 0, 0, const_cast<char*>(text)); }

    std::unique_ptr<sorrel::host::VstPlugin> plugin;
};

} // namespace

// Each opcode is sent with index 0 and the given value, and must return the listed answer. Opcodes
// 16, 77, -5 and 100000 have no handling and answer 0.
TEST_F(Dispatcher, FixedAnswers)
{
    struct Case {
        VstInt32 opcode;
        VstIntPtr value;
        VstIntPtr answer;
    };
    const Case cases[] = {
        {effOpen, 0, 0},
        {effGetVu, 0, 0},
        {effIdentify, 0, ('N' << 24) | ('v' << 16) | ('E' << 8) | 'f'},
        {effString2Parameter, 0, 0},
        {effGetNumProgramCategories, 0, 1},
        {effConnectInput, 0, 1},
        {effConnectOutput, 0, 1},
        {effGetPlugCategory, 0, 2},
        {effGetVendorVersion, 0, 0x01030000},
        {effKeysRequired, 0, 0},
        {effGetVstVersion, 0, 2400},
        {effGetCurrentMidiProgram, 0, -1},
        {effSetTotalSampleToProcess, 4321, 4321},
        {effEditGetRect, 0, 0},
        {effEditOpen, 0, 0},
        {effEditClose, 0, 0},
        {effEditIdle, 0, 0},
        {effEditKeyDown, 0, 0},
        {effSetEditKnobMode, 2, 0},
        {16, 0, 0},
        {77, 0, 0},
        {-5, 0, 0},
        {100000, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("opcode " + std::to_string(c.opcode));
        EXPECT_EQ(plugin->dispatch(c.opcode, 0, c.value), c.answer);
    }
}

TEST_F(Dispatcher, NamesOfTheInstrument)
{
    EXPECT_EQ(plugin->dispatchText(effGetEffectName), "Sorrel");
    EXPECT_EQ(plugin->dispatchText(effGetProductString), "Sorrel");
    EXPECT_EQ(plugin->dispatchText(effGetVendorString), "VELTA");
    // Without a buffer to write into, the name query answers 0.
    EXPECT_EQ(plugin->dispatch(effGetEffectName), 0); // no buffer, no answer
}

// Only exact, case-sensitive matches answer 1. A trailing space, a cut-off name, different letter
// case, an empty string and unsupported features all answer -1.
TEST_F(Dispatcher, CanDoMatchesExactly)
{
    for (const char* text :
         {"sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo"})
        EXPECT_EQ(canDo(text), 1) << text;
    for (const char* text : {"receiveVstTimeInfo ", "receiveVstTimeIn", "ReceiveVstEvents", "offline", "", "bypass"})
        EXPECT_EQ(canDo(text), -1) << text;
    // A null text pointer also answers -1.
    EXPECT_EQ(plugin->dispatch(effCanDo), -1);
}

TEST_F(Dispatcher, OutputProperties)
{
    // Both outputs, 0 and 1, fill in the label and flags and answer 1.
    for (int index : {0, 1}) {
        VstPinProperties properties{};
        EXPECT_EQ(plugin->dispatch(effGetOutputProperties, index, 0, &properties), 1);
        EXPECT_STREQ(properties.label, "Sorrel");
        EXPECT_EQ(properties.flags, 3);
    }
    VstPinProperties untouched;
    // Filling the struct with 0x5a bytes lets memcmp show that a refused index leaves every byte
    // unchanged.
    std::memset(&untouched, 0x5a, sizeof untouched);
    VstPinProperties properties = untouched;
    EXPECT_EQ(plugin->dispatch(effGetOutputProperties, 2, 0, &properties), 0);
    EXPECT_EQ(std::memcmp(&properties, &untouched, sizeof properties), 0);
    // Input 0 is refused with 0.
    EXPECT_EQ(plugin->dispatch(effGetInputProperties, 0, 0, &properties), 0);
}

TEST_F(Dispatcher, ProgramNamesAndSelection)
{
    // A fresh instance starts on program 0, named "Init Program".
    EXPECT_EQ(plugin->dispatch(effGetProgram), 0);
    EXPECT_EQ(plugin->dispatchText(effGetProgramName), "Init Program");

    char name[64] = {};
    // Slots run from 0 to 31, so 31 is the last valid index, and 32 and -1 answer 0.
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 31, 0, name), 1);
    EXPECT_STREQ(name, "Init Program");
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 32, 0, name), 0);
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, -1, 0, name), 0);

    // The name is 29 characters long; only its first 16 are stored.
    char longName[] = "A name of thirty characters!!";
    plugin->dispatch(effSetProgramName, 0, 0, longName);
    EXPECT_EQ(plugin->dispatchText(effGetProgramName), "A name of thirty"); // the host gets 16
    // Copying the current program into slot 5 succeeds, and slot 32 is past the end and is
    // refused.
    EXPECT_EQ(plugin->dispatch(effCopyProgram, 5), 1);
    EXPECT_EQ(plugin->dispatch(effCopyProgram, 32), 0);
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 5, 0, name), 1);
    EXPECT_STREQ(name, "A name of thirty");

    plugin->dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(plugin->dispatch(effGetProgram), 5);
    // Selecting a program asks the host to update its display at least once.
    EXPECT_GE(plugin->host().updateDisplayCount(), 1);
    // Out-of-range selections are ignored, including 1<<32, whose low 32 bits are 0; the program
    // stays at 5.
    plugin->dispatch(effSetProgram, 0, 32);
    plugin->dispatch(effSetProgram, 0, -1);
    plugin->dispatch(effSetProgram, 0, VstIntPtr{1} << 32); // must not wrap to program 0
    EXPECT_EQ(plugin->dispatch(effGetProgram), 5);
}

TEST_F(Dispatcher, MidiProgramName)
{
    MidiProgramName program{};
    program.thisProgramIndex = 3;
    // The plug-in reads the program index from the struct and fills in the rest: the MIDI program
    // equals the index, and the bank bytes and parent category are set to -1.
    EXPECT_EQ(plugin->dispatch(effGetMidiProgramName, 0, 0, &program), 1);
    EXPECT_STREQ(program.name, "Init Program");
    EXPECT_EQ(program.midiProgram, 3);
    EXPECT_EQ(program.midiBankMsb, -1);
    EXPECT_EQ(program.midiBankLsb, -1);
    EXPECT_EQ(program.parentCategoryIndex, -1);
    EXPECT_EQ(program.flags, 1);

    MidiProgramName outside{};
    outside.thisProgramIndex = 40;
    // Index 40 is past the 32 programs, so the answer is 0 and the zero-initialised name stays
    // empty.
    EXPECT_EQ(plugin->dispatch(effGetMidiProgramName, 0, 0, &outside), 0);
    EXPECT_STREQ(outside.name, "");
}

TEST_F(Dispatcher, SpeakerArrangementPointersAreCleared)
{
    int dummy = 0;
    void* input = &dummy;
    void* output = &dummy;
    // The address of the input pointer is passed as the value and the address of the output
    // pointer as ptr; both pointers are set to null and the call answers 0.
    EXPECT_EQ(plugin->dispatch(effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr>(&input), &output), 0);
    EXPECT_EQ(input, nullptr);
    EXPECT_EQ(output, nullptr);
}

TEST_F(Dispatcher, NullPointersAreRefused)
{
    // Each pointer-taking opcode is sent a null pointer with value 16 and must answer 0.
    for (VstInt32 opcode : {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay,
                            effGetParamName, effGetChunk, effSetChunk, effProcessEvents, effGetProgramNameIndexed,
                            effGetOutputProperties, effGetEffectName, effGetVendorString, effGetProductString,
                            effGetMidiProgramName, effEditGetRect})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 16, nullptr), 0) << "opcode " << opcode;
    // The program name is unchanged, so effSetProgramName with a null pointer wrote nothing.
    EXPECT_EQ(plugin->dispatchText(effGetProgramName), "Init Program");
}

TEST_F(Dispatcher, ResumeAsksForMidi)
{
    // open() here passes a sample rate and block size, after which the host reports that the
    // plug-in wants MIDI.
    plugin->open(48000.0, 256);
    EXPECT_TRUE(plugin->host().wantsMidi());
}
