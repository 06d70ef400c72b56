// The readable bank source: what it takes, and a clear message with the line for what
// it does not.
#include "tools/bank/BankError.h"
#include "tools/bank/BankSource.h"

#include <gtest/gtest.h>

#include <string>

using sorrel::bank::BankError;
using sorrel::bank::BankSource;

namespace {

// Programs A1 to D8 with a name each, after the given head lines.
std::string fullBank(const std::string& head = "", int skipped = -1)
{
    std::string text = head;
    // Each slot gets a line such as '[A1] Program 0'. The default skipped of -1 matches no slot,
    // so the whole bank is written.
    for (int slot = 0; slot < BankSource::kPrograms; ++slot)
        if (slot != skipped)
            text += "[" + BankSource::slotName(slot) + "] Program " + std::to_string(slot) + "\n";
    return text;
}

// Returns the parse error's message, or an empty string when parsing succeeds; an empty result
// makes every find() in the tests below return npos, so the expectation fails.
std::string errorOf(const std::string& text)
{
    try {
        BankSource::parse(text, "bank.txt");
    } catch (const BankError& error) {
        return error.what();
    }
    return "";
}

TEST(BankSource, ReadsProgramsSettingsAndChordInSlotOrder)
{
    const std::string text = "# comment\n"
                             "[B2] Saw Lead   # trailing comment\n"
                             "  vcf cutoff =  5.00 \n"
                             "VCO Wave Form = PW\n"
                             "Chord Memory = 0 3 7\n" +
                             fullBank("", 9);
    // Programs come back in slot order, not in text order, so B2 is found at index 9 although it
    // is written first.
    const auto programs = BankSource::parse(text, "bank.txt");
    ASSERT_EQ(programs.size(), 32u);
    const auto& lead = programs[9];
    EXPECT_EQ(lead.slot, 9);
    EXPECT_EQ(lead.name, "Saw Lead");
    EXPECT_EQ(lead.line, 2);
    // Only two settings are counted, because Chord Memory goes into chordOffsets and not into
    // settings.
    ASSERT_EQ(lead.settings.size(), 2u);
    // The name is matched regardless of case and surrounding spaces, and the value keeps its text
    // as written ('5.00', not a number).
    EXPECT_EQ(lead.settings[0].index, 7);
    EXPECT_EQ(lead.settings[0].text, "5.00");
    EXPECT_EQ(lead.settings[0].line, 3);
    EXPECT_EQ(lead.settings[1].index, 3);
    EXPECT_EQ(lead.chordOffsets, (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(lead.chordLine, 5);
    EXPECT_EQ(programs[0].name, "Program 0");
    EXPECT_EQ(programs[31].name, "Program 31");
}

TEST(BankSource, HiddenParametersGoByTheirNames)
{
    // A1 is written ahead of the full bank, which skips slot 0 to avoid a duplicate.
    const auto programs = BankSource::parse("[A1] Stack\nKey Assign = Unison\nVoices Total = 8\n" + fullBank("", 0), "b");
    ASSERT_EQ(programs[0].settings.size(), 2u);
    EXPECT_EQ(programs[0].settings[0].index, 33);
    EXPECT_EQ(programs[0].settings[1].index, 72);
}

TEST(BankSource, BadLinesNameTheLine)
{
    struct Case {
        std::string text;
        std::string message;
    };
    // Each message is matched as a substring, so some cases give only the distinctive tail of the
    // message.
    const Case cases[] = {
        {"Volume = 5\n", "bank.txt:1: a setting before the first program line"},
        {"[A1] One\nnonsense\n", "bank.txt:2: expected '[A1] Program Name' or 'Parameter Name = value', not 'nonsense'"},
        {"[A1] One\nVCF Cutof = 2\n", "bank.txt:2: no parameter is named 'VCF Cutof'"},
        {"[A1] One\nVolume =\n", "bank.txt:2: 'Volume' has no value"},
        {"[A1] One\nVolume = 1\n\nvolume = 2\n", "bank.txt:4: 'volume' is set twice (first on line 2)"},
        {"[E1] One\n", "bank.txt:1: '[E1]' is not a program slot: A1 to D8"},
        {"[A9] One\n", "bank.txt:1: '[A9]' is not a program slot"},
        {"[A1 One\n", "bank.txt:1: a program line reads '[A1] Program Name'; the ']' is missing"},
        {"[A1]\n", "bank.txt:1: program A1 has no name"},
        {"[A1] Seventeen chars!!\n", "bank.txt:1: the name 'Seventeen chars!!' is not 1 to 16 plain characters"},
        {"[A1] One\n[A1] Two\n", "bank.txt:2: program A1 is given twice (first on line 1)"},
        {"[A1] One\nChord Memory = 4 7\n", "bank.txt:2: Chord Memory takes rising semitone offsets"},
        {"[A1] One\nChord Memory = 0 7 4\n", "'4' does not fit"},
        {"[A1] One\nChord Memory = 0 x\n", "'x' does not fit"},
        {"[A1] One\nChord Memory = 0 4\nChord Memory = 0 3\n", "bank.txt:3: Chord Memory is set twice (first on line 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // errorOf runs a second time only to show the message when the expectation fails.
        EXPECT_NE(errorOf(c.text).find(c.message), std::string::npos) << errorOf(c.text);
    }
}

TEST(BankSource, MissingProgramsAreListed)
{
    // Slot 12 is B5, counting A1 to A8 as 0 to 7. A missing program is found only at the end of
    // the file, so the message has no line number.
    EXPECT_EQ(errorOf(fullBank("", 12)), "bank.txt: programs missing: B5");
    // Empty text lists every slot as missing, starting from A1.
    EXPECT_NE(errorOf("").find("programs missing: A1, A2"), std::string::npos);
}

} // namespace
