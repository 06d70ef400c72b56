/*
 * Adapts the instrument to the VST 2 effect interface. Audio, MIDI events, chunks, and parameter
 * and program queries are passed to an Instrument object, while capability, name and output
 * queries are answered from fixed tables and identity constants. The instrument is built in the
 * constructor, from the factory given or as a plain Instrument, with the host_ adapter. initialize
 * must succeed before the editor exists; it then creates the window and the shell that the host
 * sees as the editor.
 */
#include "plugin/vst/VstInstrument.h"

#include "plugin/instrument/Identity.h"
#include "plugin/records/ParameterTable.h"
#include "plugin/vst/EditorShell.h"
#include "toolkit/core/HostedWindow.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sorrel::plugin {

namespace {

// canDo answers 1 for these entries and -1 for anything else, never 0.
constexpr std::array<const char*, 5> kCanDo = {
    "sendVstEvents", "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent", "receiveVstTimeInfo",
};

// Writes at most maxCharacters characters and then a zero, so destination needs maxCharacters + 1
// bytes. For 31, that is 32 bytes.
void copyText(char* destination, std::string_view source, std::size_t maxCharacters)
{
    const std::size_t length = std::min(source.size(), maxCharacters);
    std::memcpy(destination, source.data(), length);
    destination[length] = '\0';
}

// A preset is one program; otherwise the whole bank.
constexpr StateKind stateKind(bool isPreset) { return isPreset ? StateKind::Program : StateKind::Bank; }

} // namespace

VstInstrument::VstInstrument(audioMasterCallback host, EditorFactory makeEditor, InstrumentFactory makeInstrument)
    : AudioEffectX(host, ProgramStore::kProgramCount, kParameterCount),
      instrument_(makeInstrument != nullptr ? makeInstrument(host_) : std::make_unique<Instrument>(host_)),
      makeEditor_(makeEditor)
{
    // These replace the base class's defaults. The flags are added to the effFlagsCanReplacing
    // already set there.
    setUniqueID(kPluginId);
    setNumInputs(0);
    setNumOutputs(2);
    setFlag(effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth, true);
}

// The editor goes first: its window and layers still read the instance.
VstInstrument::~VstInstrument()
{
    // The shell goes before the window, because it is bound to that window.
    editorShell_.reset();
    editorWindow_.reset();
}

bool VstInstrument::initialize()
{
    // On failure no editor is made, so the editor flag stays clear.
    if (!instrument_->initialize())
        return false;
    // The editor lives as long as the instance.
    if (makeEditor_ != nullptr)
        editorWindow_ = makeEditor_(port_);
    // A factory that returns null, or no factory at all, leaves the effect without an editor.
    if (editorWindow_ != nullptr) {
        editorShell_ = std::make_unique<EditorShell>(*editorWindow_);
        setEditor(editorShell_.get());
    }
    return true;
}

void VstInstrument::process(float**, float** outputs, VstInt32 sampleFrames)
{
    // process adds into outputs, while processReplacing overwrites them; inputs go unused, since
    // there are none.
    instrument_->render(outputs, sampleFrames, Mixing::Accumulate);
}

void VstInstrument::processReplacing(float**, float** outputs, VstInt32 sampleFrames)
{
    instrument_->render(outputs, sampleFrames, Mixing::Replace);
}

void VstInstrument::getProgramName(char* name)
{
    ProgramStore& programs = instrument_->programs();
    programs.copyHostName(programs.current(), name);
}

void VstInstrument::getParameterLabel(VstInt32 index, char* label)
{
    // Labels are cut to 31 characters and a terminator.
    copyText(label, ParameterChanges::label(index), 31);
}

void VstInstrument::getParameterDisplay(VstInt32 index, char* text)
{
    // The display formats the value that getParameter currently reports.
    instrument_->parameters().formatDisplay(index, getParameter(index), text);
}

void VstInstrument::getParameterName(VstInt32 index, char* text) { instrument_->parameters().copyHostName(index, text); }

VstInt32 VstInstrument::getChunk(void** data, bool isPreset) { return instrument_->getChunk(data, stateKind(isPreset)); }

VstInt32 VstInstrument::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    return instrument_->setChunk(data, byteSize, stateKind(isPreset));
}

VstInt32 VstInstrument::processEvents(VstEvents* events)
{
    // Events are delivered inside the instrument's MIDI callback with its block size. Each MIDI
    // event passes its three data bytes and its sample offset in the order that eventOrder_ gives.
    // The answer is always 1.
    instrument_->receiveMidiEvents([&](MidiIntake& midi, int blockSize) {
        eventOrder_.forEach(*events, blockSize, [&midi](const VstMidiEvent& event, VstInt32 offset) {
            midi.receive(static_cast<std::uint8_t>(event.midiData[0]), static_cast<std::uint8_t>(event.midiData[1]),
                         static_cast<std::uint8_t>(event.midiData[2]), offset);
        });
    });
    return 1;
}

bool VstInstrument::canParameterBeAutomated(VstInt32 index) { return ParameterChanges::isAutomatable(index); }

bool VstInstrument::getProgramNameIndexed(VstInt32, VstInt32 index, char* text)
{
    return instrument_->programs().copyHostName(index, text);
}

bool VstInstrument::setBlockSizeAndSampleRate(VstInt32 size, float rate)
{
    return instrument_->setBlockSizeAndSampleRate(size, rate);
}

bool VstInstrument::getEffectName(char* name)
{
    // The name is cut to 31 characters; the product and vendor strings below allow 63.
    copyText(name, kEffectName, 31);
    return true;
}

bool VstInstrument::getProductString(char* text)
{
    copyText(text, kEffectName, 63);
    return true;
}

bool VstInstrument::getVendorString(char* text)
{
    copyText(text, kVendorName, 63);
    return true;
}

VstInt32 VstInstrument::getVendorVersion() { return kVendorVersion; }

VstInt32 VstInstrument::canDo(char* text)
{
    const bool listed = std::any_of(kCanDo.begin(), kCanDo.end(),
                                    [text](const char* entry) { return std::strcmp(entry, text) == 0; });
    return listed ? 1 : -1;
}

bool VstInstrument::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    // Only outputs 0 and 1 exist. Each is labelled with the effect name and marked as part of a
    // stereo pair.
    if (index != 0 && index != 1)
        return false;
    copyText(properties->label, kEffectName, sizeof properties->label - 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

VstInt32 VstInstrument::getMidiProgramName(VstInt32, MidiProgramName* programName)
{
    const VstInt32 program = programName->thisProgramIndex;
    // The index comes from the host, so it is checked before it reaches the program store.
    if (program < 0 || program >= ProgramStore::kProgramCount)
        return 0;
    instrument_->programs().copyName(program, programName->name, sizeof programName->name);
    programName->midiProgram = static_cast<char>(program);
    // The bank bytes and the parent category are all -1; the flags mark the program as omni.
    programName->midiBankMsb = -1;
    programName->midiBankLsb = -1;
    programName->parentCategoryIndex = -1;
    programName->flags = kMidiIsOmni;
    return 1;
}

} // namespace sorrel::plugin
