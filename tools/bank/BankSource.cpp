/*
 * Parses bank source text line by line into the 32 ProgramSource records. parse splits the text at
 * '\n' and hands numbered lines to Parser, which strips '#' comments and surrounding whitespace. A
 * line starting with '[' opens a program; a "name = value" line adds a setting or a Chord Memory
 * to the current program. finish returns the programs in slot order or names the slots that are
 * missing. Parameter names match case-insensitively, and values stay as text for the builder to
 * resolve against the plug-in's displays.
 */
#include "tools/bank/BankSource.h"

#include "tools/bank/BankError.h"
#include "plugin/records/ParameterTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace sorrel::bank {
namespace {

constexpr std::string_view kChordMemoryName = "Chord Memory";
// Largest chord offset accepted, four octaves above the lowest note.
constexpr int kMaxChordOffset = 48;
constexpr int kBanks = 4;
constexpr int kProgramsPerBank = 8;

// Tabs and '\r' are stripped as well as spaces, so files with CRLF line endings parse the same.
std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// ASCII case-insensitive and lengths must be equal: "cutoff" matches "Cutoff" but not "Cutoff ".
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Linear search over all parameter indices; empty editor names are skipped and the first match
// wins.
std::optional<int> parameterNamed(std::string_view name)
{
    for (int index = 0; index < kParameterCount; ++index) {
        const std::string_view candidate = editorParameterName(index);
        if (!candidate.empty() && sameName(candidate, name))
            return index;
    }
    return std::nullopt;
}

// "c3" gives bank 'C' - 'A' = 2 and number '3' - '1' = 2, so slot 2 × 8 + 2 = 18. A lowercase
// letter is accepted; digits 0 and 9 and letters past D are rejected.
std::optional<int> slotNamed(std::string_view text)
{
    if (text.size() != 2)
        return std::nullopt;
    const int bank = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
    const int number = text[1] - '1';
    if (bank < 0 || bank >= kBanks || number < 0 || number >= kProgramsPerBank)
        return std::nullopt;
    return bank * kProgramsPerBank + number;
}

// Only printable ASCII from space to '~' passes, so tabs and bytes of UTF-8 fail.
bool printableName(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

class Parser {
public:
    explicit Parser(const std::string& fileName) : file(fileName) {}

    void line(int number, std::string_view text)
    {
        lineNumber = number;
        // Everything from the first '#' on is dropped, even inside a program name or a value.
        text = trimmed(text.substr(0, text.find('#')));
        if (text.empty())
            return;
        if (text.front() == '[') {
            program(text);
            return;
        }
        // Splits at the first '=', so a value may itself contain '='.
        const auto equals = text.find('=');
        if (equals == std::string_view::npos)
            fail("expected '[A1] Program Name' or 'Parameter Name = value', not '" + std::string(text) + "'");
        setting(trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1)));
    }

    std::vector<ProgramSource> finish()
    {
        std::vector<ProgramSource> sorted;
        std::string missing;
        // Walks slots 0 to 31 so the result is in slot order; gaps are collected as, for example,
        // "A2, B5".
        for (int slot = 0; slot < BankSource::kPrograms; ++slot) {
            const auto found = programs.find(slot);
            if (found == programs.end())
                missing += (missing.empty() ? "" : ", ") + BankSource::slotName(slot);
            else
                sorted.push_back(found->second);
        }
        if (!missing.empty())
            throw BankError(file + ": programs missing: " + missing);
        return sorted;
    }

private:
    [[noreturn]] void fail(const std::string& message) const
    {
        throw BankError(file + ":" + std::to_string(lineNumber) + ": " + message);
    }

    void program(std::string_view text)
    {
        const auto close = text.find(']');
        if (close == std::string_view::npos)
            fail("a program line reads '[A1] Program Name'; the ']' is missing");
        // The text between the brackets is trimmed, so "[ a1 ]" is accepted as A1.
        const auto slot = slotNamed(trimmed(text.substr(1, close - 1)));
        if (!slot)
            fail("'" + std::string(text.substr(0, close + 1)) + "' is not a program slot: A1 to D8");
        const std::string_view name = trimmed(text.substr(close + 1));
        if (name.empty())
            fail("program " + BankSource::slotName(*slot) + " has no name");
        if (name.size() > BankSource::kMaxNameLength || !printableName(name))
            fail("the name '" + std::string(name) + "' is not 1 to 16 plain characters");
        if (const auto earlier = programs.find(*slot); earlier != programs.end())
            fail("program " + BankSource::slotName(*slot) + " is given twice (first on line " +
                 std::to_string(earlier->second.line) + ")");
        // std::map never moves its nodes, so current stays valid while later programs are
        // inserted.
        current = &programs[*slot];
        *current = ProgramSource{lineNumber, *slot, std::string(name), {}, 0, {}};
    }

    void setting(std::string_view name, std::string_view value)
    {
        if (current == nullptr)
            fail("a setting before the first program line '[A1] Program Name'");
        if (value.empty())
            fail("'" + std::string(name) + "' has no value");
        if (sameName(name, kChordMemoryName)) {
            chordMemory(value);
            return;
        }
        const auto index = parameterNamed(name);
        if (!index)
            fail("no parameter is named '" + std::string(name) + "'");
        // A parameter may appear once per program; the same parameter in different programs is
        // fine.
        for (const ParameterSetting& earlier : current->settings)
            if (earlier.index == *index)
                fail("'" + std::string(name) + "' is set twice (first on line " + std::to_string(earlier.line) + ")");
        current->settings.push_back(ParameterSetting{lineNumber, *index, std::string(value)});
    }

    // Offsets in semitones above the chord's lowest note: 0 first, then rising.
    void chordMemory(std::string_view text)
    {
        // chordLine 0 means no chord yet, since line numbers start at 1.
        if (current->chordLine != 0)
            fail("Chord Memory is set twice (first on line " + std::to_string(current->chordLine) + ")");
        std::istringstream words{std::string(text)};
        std::string word;
        std::vector<int> offsets;
        while (words >> word) {
            int offset = -1;
            const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), offset);
            const int previous = offsets.empty() ? -1 : offsets.back();
            // Each word must be a whole integer, the first must be 0, each later one must be
            // greater than the one before, and none may exceed 48. "0 4 7" passes; "0 7 4" fails
            // at "4"; "4 7" fails at "4"; "-3" fails because it is not above the starting -1.
            if (error != std::errc() || end != word.data() + word.size() || offset > kMaxChordOffset ||
                offset <= previous || (offsets.empty() && offset != 0))
                fail("Chord Memory takes rising semitone offsets from 0 to " + std::to_string(kMaxChordOffset) +
                     " starting with 0, as in '0 4 7'; '" + word + "' does not fit");
            offsets.push_back(offset);
        }
        // A value cannot reach here empty, so at least one offset, 0, is always stored.
        current->chordLine = lineNumber;
        current->chordOffsets = offsets;
    }

    std::string file;
    int lineNumber = 0;
    std::map<int, ProgramSource> programs;
    ProgramSource* current = nullptr;
};

} // namespace

std::vector<ProgramSource> BankSource::parse(std::string_view text, const std::string& fileName)
{
    Parser parser(fileName);
    int number = 0;
    while (!text.empty()) {
        // The last line may lack a newline; find then returns npos, and min clamps end to the
        // text's size.
        const auto end = std::min(text.find('\n'), text.size());
        parser.line(++number, text.substr(0, end));
        // A final newline leaves the text empty and ends the loop, so no extra blank line is
        // counted.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return parser.finish();
}

std::string BankSource::slotName(int slot)
{
    // Slot 18 gives 'A' + 2 = 'C' and '1' + 2 = '3', so "C3".
    return std::string(1, static_cast<char>('A' + slot / kProgramsPerBank)) +
           static_cast<char>('1' + slot % kProgramsPerBank);
}

} // namespace sorrel::bank
