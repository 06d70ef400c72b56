/*
 * Fills each program slot by driving a plug-in instance through its own parameter, program and
 * MIDI paths. The constructor initialises the instance with a host callback that answers only the
 * version query, switches it on and lets it settle. build then runs each program in turn: select
 * its slot, optionally capture a chord, apply every setting, settle, re-check every setting,
 * rename the edit buffer and write it to the slot. settle renders silent blocks between steps so
 * mutes and fades finish. Every failure throws BankError as "source:line: message" through fail.
 */
#include "tools/bank/BankBuilder.h"

#include "tools/bank/BankError.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"
#include "plugin/records/ParameterText.h"
#include "tools/bank/ParameterValueFinder.h"
#include "plugin/vst2/Adapter.h"

#include <cstddef>
#include <vector>

namespace sorrel::bank {
namespace {

// Frames per rendered block in settle; with kSettleBlocks of 16, each settle renders 16 × 512 =
// 8192 frames.
constexpr int kBlockFrames = 512;
// Longer than any program-change or key-assign mute with its fade-in.
constexpr int kSettleBlocks = 16;
// MIDI key of the chord's lowest note: offset 4 plays key 52, and the parser's largest offset of
// 48 plays key 96, inside the 0-127 MIDI range.
constexpr int kChordRootKey = 48;
constexpr int kKeyAssignPositions = 3;
constexpr int kChordVelocity = 100;
// Choices are listed in an error only for parameters with 1 to 12 positions; continuous or finely
// stepped parameters get the bare message.
constexpr std::size_t kListedChoices = 12;

// Reports 2400 for the version query and 0 for every other host opcode.
VstIntPtr answerHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Strips leading and trailing spaces only: "  50 " gives first = 2 and last = 3, so substr(2, 2)
// is "50"; all spaces give an empty string.
std::string trimmedDisplay(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

BankBuilder::BankBuilder(std::string sourceName)
    : source(std::move(sourceName)), instrument(std::make_unique<vst2::Adapter>(&answerHost))
{
    if (!instrument->initialize())
        throw BankError("the plug-in did not initialise");
    // Switches the instance on before any block is rendered.
    instrument->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    // Lets start-up fades finish before the first program change.
    settle();
}

BankBuilder::~BankBuilder() = default;

void BankBuilder::build(const std::vector<ProgramSource>& programs)
{
    for (const ProgramSource& program : programs)
        buildProgram(program);
    // Leaves slot 0 (A1) current, so the saved bank opens on program 1 of bank A.
    instrument->instrument().selectProgram(0);
    settle();
}

void BankBuilder::save(const std::string& path)
{
    if (!instrument->instrument().stateFiles().save(path.c_str(), plugin::StateKind::Bank, plugin::Remember::No))
        throw BankError("cannot write " + path);
}

// The chord is captured before the settings, so a Key Assign setting in the source still overrides
// the Chord step that capture leaves. Settings are checked before the write, so a program that
// fails a check is never written to its slot.
void BankBuilder::buildProgram(const ProgramSource& program)
{
    // Every slot still holds "Init Program" when its turn comes.
    instrument->instrument().selectProgram(program.slot);
    // Waits out the program-change mute before anything is played or set.
    settle();
    if (!program.chordOffsets.empty())
        captureChord(program);
    for (const ParameterSetting& setting : program.settings)
        applySetting(setting);
    settle();
    checkSettings(program);
    instrument->instrument().programs().renameEditBuffer(program.name.c_str());
    instrument->instrument().programs().write(program.slot);
}

void BankBuilder::applySetting(const ParameterSetting& setting)
{
    const ParameterValueFinder finder = valueFinder();
    const auto value = finder.find(setting.index, setting.text);
    // fail never returns, so *value below is read only when a value was found.
    if (!value) {
        std::string message = "'" + std::string(editorParameterName(setting.index)) + "' never shows '" +
                              setting.text + "'";
        const auto positions = static_cast<std::size_t>(parameterDescriptor(setting.index).positions);
        if (positions > 0 && positions <= kListedChoices)
            message += "; it shows " + finder.choices(setting.index);
        fail(setting.line, message);
    }
    instrument->instrument().parameters().apply(setting.index, *value, 0, plugin::Force::No);
}

// One setting can change another (Voices Total limits Voices Unison, Arpeggio switches
// Hold off), so each is checked once all are made.
void BankBuilder::checkSettings(const ProgramSource& program)
{
    // Reads each value back from the edit buffer rather than trusting the value applied, since a
    // later setting may have moved it.
    for (const ParameterSetting& setting : program.settings) {
        const float value = instrument->instrument().programs().editBuffer().value(setting.index);
        // Eight spare zero-filled bytes beyond kParameterTextSize keep the display text
        // null-terminated; it is used only in the message.
        char shown[kParameterTextSize + 8] = {};
        instrument->instrument().parameters().formatDisplay(setting.index, value, shown);
        if (!valueFinder().shows(setting.index, value, setting.text))
            fail(setting.line, "'" + std::string(editorParameterName(setting.index)) + "' shows '" +
                                   trimmedDisplay(shown) + "' once the program is set, not '" + setting.text +
                                   "' (an earlier or later setting changes it)");
    }
}

// Chord memory is captured from the keys held when Key Assign turns from Poly to Chord.
void BankBuilder::captureChord(const ProgramSource& program)
{
    // Keys are held down, Key Assign is switched to its Chord step while they sound, and only then
    // released, with a settle after each change.
    playKeys(program.chordOffsets, true);
    instrument->instrument().parameters().apply(kParamKeyAssign, fromStep(kKeyAssignStepChord, kKeyAssignPositions, 0), 0, plugin::Force::No);
    settle();
    playKeys(program.chordOffsets, false);
    settle();
    const ProgramRecord& edit = instrument->instrument().programs().editBuffer();
    std::vector<int> captured;
    // Reads at most chordMemoryCount entries and stops early at the first entry whose offset is
    // -128.
    for (int entry = 0; entry < edit.chordMemoryCount && edit.chordMemory[entry].noteOffset != -128; ++entry)
        captured.push_back(edit.chordMemory[entry].noteOffset);
    // The comparison is exact, so a dropped note or a different order fails.
    if (captured != program.chordOffsets)
        fail(program.chordLine, "the chord memory took " + std::to_string(captured.size()) + " of the " +
                                    std::to_string(program.chordOffsets.size()) +
                                    " notes; a chord has at most as many notes as the program has note slots");
}

void BankBuilder::playKeys(const std::vector<int>& offsets, bool down)
{
    // One note-on per offset with velocity 100, or one note-off with velocity 0.
    std::vector<VstMidiEvent> notes;
    for (int offset : offsets) {
        VstMidiEvent note{};
        note.type = kVstMidiType;
        note.byteSize = sizeof note;
        note.midiData[0] = static_cast<char>(down ? 0x90 : 0x80);
        note.midiData[1] = static_cast<char>(kChordRootKey + offset);
        note.midiData[2] = static_cast<char>(down ? kChordVelocity : 0);
        notes.push_back(note);
    }
    // The buffer holds the VstEvents header plus one pointer per note, so events[i] can index past
    // the array the header declares. The pointers point into notes, which is not resized after
    // filling and outlives processEvents.
    std::vector<std::byte> block(sizeof(VstEvents) + notes.size() * sizeof(VstEvent*));
    auto* events = reinterpret_cast<VstEvents*>(block.data());
    events->numEvents = static_cast<VstInt32>(notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i)
        events->events[i] = reinterpret_cast<VstEvent*>(&notes[i]);
    instrument->processEvents(events);
    // Renders blocks so the instance acts on the notes before the next step.
    settle();
}

ParameterValueFinder BankBuilder::valueFinder() const
{
    // The lambda captures this, so a finder must not outlive the builder.
    return ParameterValueFinder([this](int index, float value, char* text) {
        instrument->instrument().parameters().formatDisplay(index, value, text);
    });
}

void BankBuilder::settle()
{
    // The output buffers are scratch and are discarded; no input buffers are passed, since nullptr
    // goes in for the inputs.
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    float* outputs[2] = {left.data(), right.data()};
    for (int block = 0; block < kSettleBlocks; ++block)
        instrument->processReplacing(nullptr, outputs, kBlockFrames);
}

void BankBuilder::fail(int line, const std::string& message) const
{
    // For example "bank.txt:12: no parameter is named 'Cutof'".
    throw BankError(source + ":" + std::to_string(line) + ": " + message);
}

} // namespace sorrel::bank
