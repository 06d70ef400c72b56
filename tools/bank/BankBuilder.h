// Builds a bank inside an instance of the plug-in itself: every program starts as "Init
// Program", gets its settings through the plug-in's own parameter changes (and its chord
// memory by playing the chord and switching Key Assign to Chord, as a player does), and is
// written to its slot; the bank file is then saved by the plug-in's own file code.
#pragma once

#include "tools/bank/BankSource.h"
#include "tools/bank/IsolatedDataFolders.h"
#include "tools/bank/ParameterValueFinder.h"

#include <memory>
#include <string>
#include <vector>

namespace sorrel::vst2 { class Adapter; }

namespace sorrel::bank {

class BankBuilder {
public:
    explicit BankBuilder(std::string sourceName);
    ~BankBuilder();
    BankBuilder(const BankBuilder&) = delete;
    BankBuilder& operator=(const BankBuilder&) = delete;

    // Throws BankError naming the source line of a setting the plug-in does not take.
    void build(const std::vector<ProgramSource>& programs);
    // The bank as the plug-in saves it, program 1 of bank A current. Throws BankError.
    void save(const std::string& path);

private:
    void buildProgram(const ProgramSource& program);
    void applySetting(const ParameterSetting& setting);
    void captureChord(const ProgramSource& program);
    void checkSettings(const ProgramSource& program);
    ParameterValueFinder valueFinder() const;
    void settle();
    void playKeys(const std::vector<int>& offsets, bool down);
    [[noreturn]] void fail(int line, const std::string& message) const;

    std::string source;
    IsolatedDataFolders folders; // before the instance, which reads the default files
    std::unique_ptr<vst2::Adapter> instrument;
};

} // namespace sorrel::bank
