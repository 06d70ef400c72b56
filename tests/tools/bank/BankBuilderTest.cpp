// Programs built inside the plug-in: display texts become the values the plug-in shows,
// chords become chord memory, and settings the plug-in does not take are refused with
// their line.
#include "tests/support/DataFolders.h"
#include "tools/bank/BankBuilder.h"
#include "tools/bank/BankError.h"
#include "plugin/records/ParameterTable.h"
#include "tools/bank/ParameterValueFinder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using sorrel::bank::BankBuilder;
using sorrel::bank::BankError;
using sorrel::bank::ParameterSetting;
using sorrel::bank::ParameterValueFinder;
using sorrel::bank::ProgramSource;

namespace {

// The plug-in's host display of a parameter, without an instance.
ParameterValueFinder plainFinder()
{
    // Wraps the plug-in's display formatter with a fixed DisplayContext, so texts are found
    // without a plug-in instance.
    return ParameterValueFinder([](int index, float value, char* text) {
        sorrel::formatParameterDisplay(index, value, sorrel::DisplayContext{{1, 2, 16, 17}}, text);
    });
}

// Each text must map back to its value within 1e-4. Padding, a plus sign, letter case and leading
// zeros are accepted: " 2.5 " gives 0.25, and both "8" and "08" give 7/31.
TEST(ParameterValueFinder, FindsValuesByTheirDisplayText)
{
    const ParameterValueFinder finder = plainFinder();
    struct Case {
        int index;
        const char* text;
        float value;
    };
    const Case cases[] = {
        {7, "5.00", 0.5f},     {7, " 2.5 ", 0.25f},  {9, "+2.50", 0.75f},  {9, "- 1.00", 0.4f},
        {3, "pw", 0.5f},       {6, "Off", 1.0f},     {2, "16'", 0.0f},     {72, "8", 7.0f / 31.0f},
        {72, "08", 7.0f / 31.0f}, {49, "CENTER", 0.5f}, {49, "L2.50", 0.25f}, {49, "R1.00", 0.6f},
        {59, "04", 1.0f - 3.0f / 15.0f}, {52, "-12", 12.0f / 48.0f}, {13, "on", 1.0f}, {33, "Chord", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " '" + c.text + "'");
        const auto found = finder.find(c.index, c.text);
        ASSERT_TRUE(found.has_value());
        EXPECT_NEAR(*found, c.value, 1e-4f);
    }
    // Texts the display never produces: out of range, too many decimals, or unknown words.
    for (const auto& [index, text] : {std::pair{7, "10.5"}, {7, "3.333"}, {3, "SINE"}, {13, "maybe"}, {49, "X2"}})
        EXPECT_FALSE(finder.find(index, text).has_value()) << index << " " << text;
    // The shown texts of a stepped parameter, joined by ", ", as quoted in error messages.
    EXPECT_EQ(finder.choices(3), "SAW, PW, PWM");
}

class BankBuilderTest : public ::testing::Test {
protected:
    // 32 programs, one per slot. Source line slot + 1, name "P<slot>", no settings or chord.
    static std::vector<ProgramSource> initBank()
    {
        std::vector<ProgramSource> programs;
        for (int slot = 0; slot < 32; ++slot)
            programs.push_back(ProgramSource{slot + 1, slot, "P" + std::to_string(slot), {}, 0, {}});
        return programs;
    }

    // Returns the BankError message, or an empty string when the build succeeds; other exceptions
    // propagate.
    static std::string errorOf(const std::vector<ProgramSource>& programs)
    {
        try {
            BankBuilder("bank.txt").build(programs);
        } catch (const BankError& error) {
            return error.what();
        }
        return "";
    }

    sorrel::test::DataFolders folders;
};

TEST_F(BankBuilderTest, SettingsTheInstrumentDoesNotTakeNameTheirLine)
{
    auto programs = initBank();
    programs[3].settings = {ParameterSetting{40, 3, "SINE"}};
    EXPECT_EQ(errorOf(programs), "bank.txt:40: 'VCO Wave Form' never shows 'SINE'; it shows SAW, PW, PWM");

    programs = initBank();
    // The second setting is checked against what its parameter shows after all settings apply.
    // Showing '04' instead of '8' is reported at its line, 51.
    programs[5].settings = {ParameterSetting{50, 72, "4"}, ParameterSetting{51, 73, "8"}};
    EXPECT_EQ(errorOf(programs), "bank.txt:51: 'Voices Unison' shows '04' once the program is set, not '8' "
                                 "(an earlier or later setting changes it)");

    programs = initBank();
    programs[7].chordLine = 60;
    programs[7].chordOffsets = {0, 2, 4, 5, 7, 9, 11};
    // Seven offsets against a six-note memory; only the start of the message is matched.
    EXPECT_NE(errorOf(programs).find("bank.txt:60: the chord memory took 6 of the 7 notes"), std::string::npos);
}

TEST_F(BankBuilderTest, WritesTheBankAsThePluginSavesIt)
{
    auto programs = initBank();
    programs[0].name = "Stab";
    programs[0].chordLine = 2;
    programs[0].chordOffsets = {0, 3, 7};
    programs[0].settings = {ParameterSetting{3, 7, "2.50"}};
    const std::string path = folders.base() + "/bank.fxb";
    BankBuilder builder("bank.txt");
    builder.build(programs);
    builder.save(path);

    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The file has a fixed size regardless of content: a 160-byte header plus the program data.
    ASSERT_EQ(bytes.size(), 160u + 268304u);
    EXPECT_EQ(bytes.substr(0, 4), "CcnK");
    EXPECT_EQ(bytes.substr(8, 4), "FBCh");
    const std::size_t slot0 = 160 + 2048;
    EXPECT_STREQ(bytes.c_str() + slot0 + 16, "Stab");
    float cutoff = 0.0f;
    std::memcpy(&cutoff, bytes.data() + slot0 + 76, sizeof cutoff);
    // "2.50" on parameter 7 stores 0.25, the same value the finder test expects for " 2.5 ".
    EXPECT_FLOAT_EQ(cutoff, 0.25f);
    float keyAssign = 1.0f;
    std::memcpy(&keyAssign, bytes.data() + slot0 + 180, sizeof keyAssign);
    EXPECT_FLOAT_EQ(keyAssign, 0.0f); // captured chords play in Chord mode
    std::int32_t chordCount = 0;
    std::memcpy(&chordCount, bytes.data() + slot0 + 368, sizeof chordCount);
    EXPECT_EQ(chordCount, 128);
    // The three captured offsets, then -128 in the fourth entry.
    const int offsets[] = {0, 3, 7, -128};
    for (int entry = 0; entry < 4; ++entry)
        EXPECT_EQ(static_cast<signed char>(bytes[slot0 + 1024 + 8 * static_cast<std::size_t>(entry)]), offsets[entry]);
    // The next program starts 2048 bytes after program 0 and keeps initBank's name "P1".
    EXPECT_STREQ(bytes.c_str() + slot0 + 2048 + 16, "P1");
}

} // namespace
