// The readable source of a bank: programs by slot ("[A1] Name") and, under each, the
// parameters that differ from "Init Program" as "Name = display text", plus an optional
// "Chord Memory = offsets" line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sorrel::bank {

struct ParameterSetting {
    int line;
    int index;        // parameter index 0-95
    std::string text; // the display text as written
};

struct ProgramSource {
    int line;
    int slot; // 0-31: bank A-D times 8 plus number 1-8, minus 1
    std::string name;
    std::vector<ParameterSetting> settings;
    int chordLine = 0;
    std::vector<int> chordOffsets; // semitones above the lowest note; empty for none
};

class BankSource {
public:
    static constexpr int kPrograms = 32;
    static constexpr std::size_t kMaxNameLength = 16;

    // All 32 programs in slot order. Throws BankError naming fileName and the line.
    static std::vector<ProgramSource> parse(std::string_view text, const std::string& fileName);

    // "A1" to "D8" for slots 0 to 31.
    static std::string slotName(int slot);
};

} // namespace sorrel::bank
