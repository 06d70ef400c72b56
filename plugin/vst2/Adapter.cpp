/*
 * Runs the instrument as a VST 2 synth. The constructor builds the instrument and declares a
 * stereo, input-less synth that keeps its state in program chunks. initialize() then adds the
 * editor. Most host calls routed here by the EffectX dispatcher are forwarded to the instrument,
 * its program store or its parameter table, while the identity and capability queries are answered
 * from constants. The editor window and the shell the host talks to are made together in
 * initialize() and torn down first in the destructor.
 */
#include "plugin/vst2/Adapter.h"

#include "plugin/instrument/Identity.h"
#include "plugin/records/ParameterTable.h"
#include "plugin/vst2/EditorShell.h"
#include "toolkit/core/HostedWindow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sorrel::vst2 {

using plugin::Instrument;
using plugin::Mixing;
using plugin::ParameterChanges;
using plugin::ProgramStore;
using plugin::StateKind;

namespace {

// The only names canDo answers 1 to; any other string gets -1.
constexpr std::array<const char*, 5> kCanDo = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
};

// Writes at most maxCharacters bytes plus a terminating NUL, so the destination needs
// maxCharacters + 1 bytes: a limit of 31 writes at most 32.
void copyText(char* destination, std::string_view source, std::size_t maxCharacters)
{
    const std::size_t length = std::min(source.size(), maxCharacters);
    std::memcpy(destination, source.data(), length);
    destination[length] = '\0';
}

// The host's preset flag picks what is saved or loaded: true means one program, false the whole
// bank.
constexpr StateKind stateKind(bool isPreset) { return isPreset ? StateKind::Program : StateKind::Bank; }

} // namespace

// host_ is declared before instrument_, so it is already built when it is passed to the factory;
// with no factory a plain Instrument is made. The program and parameter counts go into the base's
// effect record.
Adapter::Adapter(audioMasterCallback host, plugin::EditorFactory makeEditor, InstrumentFactory makeInstrument)
    : EffectX(host, ProgramStore::kProgramCount, kParameterCount),
      instrument_(makeInstrument != nullptr ? makeInstrument(host_) : std::make_unique<Instrument>(host_)),
      makeEditor_(makeEditor)
{
    setUniqueID(plugin::kPluginId);
    // Replaces the base default of one input: the synth takes no audio in, which is also why
    // process() ignores its inputs.
    setNumInputs(0);
    // Two outputs, matching the indices 0 and 1 that getOutputProperties accepts.
    setNumOutputs(2);
    // ProgramChunks makes the host save and restore state through getChunk and setChunk as opaque
    // data.
    setFlag(effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth, true);
}

// The editor goes first: its window and layers still read the instance.
Adapter::~Adapter()
{
    // The shell holds a reference to the window, so it is dropped before the window.
    editorShell_.reset();
    editorWindow_.reset();
}

bool Adapter::initialize()
{
    // On failure no editor is made and the host's has-editor flag stays off.
    if (!instrument_->initialize())
        return false;
    // The editor lives as long as the instance.
    if (makeEditor_ != nullptr)
        editorWindow_ = makeEditor_(port_);
    // A factory may still return null; then no shell is made and setEditor is never called, so the
    // host sees no editor.
    if (editorWindow_ != nullptr) {
        editorShell_ = std::make_unique<EditorShell>(*editorWindow_);
        setEditor(editorShell_.get());
    }
    return true;
}

void Adapter::process(float**, float** outputs, VstInt32 sampleFrames)
{
    // Accumulate adds into the host's buffers; processReplacing below overwrites them instead.
    instrument_->render(outputs, sampleFrames, Mixing::Accumulate);
}

void Adapter::processReplacing(float**, float** outputs, VstInt32 sampleFrames)
{
    instrument_->render(outputs, sampleFrames, Mixing::Replace);
}

void Adapter::getProgramName(char* name)
{
    ProgramStore& programs = instrument_->programs();
    programs.copyHostName(programs.current(), name);
}

void Adapter::getParameterLabel(VstInt32 index, char* label)
{
    copyText(label, ParameterChanges::label(index), 31);
}

void Adapter::getParameterDisplay(VstInt32 index, char* text)
{
    // The text is formatted from the current value as getParameter reads it back from the
    // instrument.
    instrument_->parameters().formatDisplay(index, getParameter(index), text);
}

void Adapter::getParameterName(VstInt32 index, char* text) { instrument_->parameters().copyHostName(index, text); }

VstInt32 Adapter::getChunk(void** data, bool isPreset) { return instrument_->getChunk(data, stateKind(isPreset)); }

VstInt32 Adapter::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    return instrument_->setChunk(data, byteSize, stateKind(isPreset));
}

VstInt32 Adapter::processEvents(VstEvents* events)
{
    // The instrument supplies its MIDI intake and block size. eventOrder_ walks the host's event
    // list and passes each MIDI event's three bytes with its sample offset. The char bytes are
    // cast to uint8_t so status bytes above 0x7F arrive unsigned.
    instrument_->receiveMidiEvents([&](plugin::MidiIntake& midi, int blockSize) {
        eventOrder_.forEach(*events, blockSize, [&midi](const VstMidiEvent& event, VstInt32 offset) {
            midi.receive(static_cast<std::uint8_t>(event.midiData[0]), static_cast<std::uint8_t>(event.midiData[1]),
                         static_cast<std::uint8_t>(event.midiData[2]), offset);
        });
    });
    // Always reports the events as taken.
    return 1;
}

bool Adapter::canParameterBeAutomated(VstInt32 index) { return ParameterChanges::isAutomatable(index); }

bool Adapter::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    // The category argument is ignored; only the program index selects the name.
    return instrument_->programs().copyHostName(index, text);
}

bool Adapter::setBlockSizeAndSampleRate(VstInt32 size, float rate)
{
    return instrument_->setBlockSizeAndSampleRate(size, rate);
}

bool Adapter::getEffectName(char* name)
{
    copyText(name, plugin::kEffectName, 31);
    return true;
}

bool Adapter::getProductString(char* text)
{
    copyText(text, plugin::kEffectName, 63);
    return true;
}

bool Adapter::getVendorString(char* text)
{
    copyText(text, plugin::kVendorName, 63);
    return true;
}

VstInt32 Adapter::getVendorVersion() { return plugin::kVendorVersion; }

VstInt32 Adapter::canDo(char* text)
{
    // Exact, case-sensitive comparison: "receiveVstEvents" matches, "ReceiveVstEvents" does not.
    const bool listed = std::any_of(kCanDo.begin(), kCanDo.end(),
                                    [text](const char* entry) { return std::strcmp(entry, text) == 0; });
    return listed ? 1 : -1;
}

bool Adapter::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    // Only the two declared outputs exist; any other index is refused.
    if (index != 0 && index != 1)
        return false;
    // Both pins carry the effect name and are flagged active and stereo.
    copyText(properties->label, plugin::kEffectName, sizeof properties->label - 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

VstInt32 Adapter::getMidiProgramName(VstInt32, MidiProgramName* programName)
{
    const VstInt32 program = programName->thisProgramIndex;
    // An index outside the program store answers 0 and leaves the record untouched.
    if (program < 0 || program >= ProgramStore::kProgramCount)
        return 0;
    instrument_->programs().copyName(program, programName->name, sizeof programName->name);
    // The program index becomes the MIDI program number. Bank bytes and parent category are set to
    // -1, and the flag offers the program on all channels.
    programName->midiProgram = static_cast<char>(program);
    programName->midiBankMsb = -1;
    programName->midiBankLsb = -1;
    programName->parentCategoryIndex = -1;
    programName->flags = kMidiIsOmni;
    return 1;
}

} // namespace sorrel::vst2
