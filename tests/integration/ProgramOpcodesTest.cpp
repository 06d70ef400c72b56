// Program opcodes as a host meets them.
#include "tests/support/SorrelModule.h"
#include "plugin/records/ParameterIndices.h"

#include <gtest/gtest.h>

#include <string>

using sorrel::kParamModulation;
using sorrel::kParamPitchBend;
using sorrel::test::loadSorrel;

TEST(ProgramOpcodes, SelectingRenamingAndCopying)
{
    // Each program change that really happens calls the host's update-display once; reselecting
    // the current program or asking for index 32 adds no call and keeps program 3.
    auto plugin = loadSorrel();
    plugin->open(44100.0, 512);
    sorrel::host::HostContext& host = plugin->host();
    const int updates = host.updateDisplayCount();

    plugin->dispatch(effSetProgram, 0, 3);
    EXPECT_EQ(plugin->dispatch(effGetProgram), 3);
    EXPECT_EQ(host.updateDisplayCount(), updates + 1);
    plugin->dispatch(effSetProgram, 0, 3);  // the current one: nothing to show
    plugin->dispatch(effSetProgram, 0, 32); // beyond the bank
    EXPECT_EQ(plugin->dispatch(effGetProgram), 3);
    EXPECT_EQ(host.updateDisplayCount(), updates + 1);

    // The name is longer than 16 characters, and only its first 16 are kept.
    std::string name = "A rather long program name";
    plugin->dispatch(effSetProgramName, 0, 0, name.data());
    EXPECT_EQ(plugin->dispatchText(effGetProgramName), name.substr(0, 16));
    EXPECT_EQ(plugin->dispatchText(effGetProgramNameIndexed, 3), name.substr(0, 16));
    // Slot 4 still has the name a fresh instance gives its programs.
    EXPECT_EQ(plugin->dispatchText(effGetProgramNameIndexed, 4), "Init Program");
    // Asking for the name at index 32 returns 0.
    EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, 32, 0, std::string(256, '\0').data()), 0);

    // Copies the current program, with its name, into slot 4 and returns 1; index 32 is refused
    // with 0, and the current program stays 3.
    EXPECT_EQ(plugin->dispatch(effCopyProgram, 4), 1);
    EXPECT_EQ(plugin->dispatchText(effGetProgramNameIndexed, 4), name.substr(0, 16));
    EXPECT_EQ(plugin->dispatch(effCopyProgram, 32), 0);
    EXPECT_EQ(plugin->dispatch(effGetProgram), 3);
}

TEST(ProgramOpcodes, AProgramChangeKeepsTheWheels)
{
    auto plugin = loadSorrel();
    plugin->open(44100.0, 512);
    sorrel::host::MidiEventList events;
    // Pitch bend value 0 and controller 1 at 127 set the two wheels to their ends. Their
    // parameters must still read 0 and 1 after program 7 is selected.
    events.addPitchBend(0, 0, 0);
    events.addControlChange(0, 0, 1, 127);
    plugin->processEvents(events);
    plugin->dispatch(effSetProgram, 0, 7);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamPitchBend), 0.0f);
    EXPECT_FLOAT_EQ(plugin->getParameter(kParamModulation), 1.0f);
}
