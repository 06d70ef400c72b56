/*
 * Adapts the instrument to the VST 2 interface: an ID, no inputs, two outputs, the synth flags and
 * the host query answers. Startup creates the engine, fills the bank with factory programs, lets
 * the default bank and controller map replace them, selects program 0 and builds the editor. Each
 * block polls the host tempo, queues arpeggiator ticks, renders and advances the program fade,
 * whose end of mute releases the held values and MIDI. A program change starts the fade and pushes
 * every program parameter into the engine, and a chunk load first clears notes and the voice
 * layout.
 */
#include "plugin/instrument/VstInstrument.h"

#include "plugin/instrument/Identity.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/vst/EditorShell.h"
#include "toolkit/core/HostedWindow.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <string_view>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

constexpr float kEngineSampleRate = 44100.0f;
constexpr int kEngineVoices = 6;
constexpr int kKeys = 128;

void copyText(char* destination, std::string_view source, std::size_t maxCharacters)
{
    const std::size_t length = std::min(source.size(), maxCharacters);
    std::memcpy(destination, source.data(), length);
    destination[length] = '\0';
}

} // namespace

VstInstrument::VstInstrument(audioMasterCallback host, EditorFactory makeEditor)
    : VstFramework(host, kProgramCount, sorrel::kParameterCount, *this), makeEditor_(makeEditor)
{
    setUniqueID(kPluginId);
    setNumInputs(0);
    setNumOutputs(2);
    setFlag(effFlagsCanMono | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth, true);
}

// The editor goes first: its window and layers still read the instance.
VstInstrument::~VstInstrument()
{
    editorShell_.reset();
    // The shell goes before the window it was built from.
    editorWindow_.reset();
}

bool VstInstrument::initializeInstrument()
{
    engine = sorrel::engine::Engine::create(kEngineSampleRate, kEngineVoices);
    // The store is reset whether or not the engine could be created.
    programs().reset();
    if (engine == nullptr)
        return false;
    tempo_.clear();
    // The factory programs come first, so any default bank found replaces them.
    programs().loadFactoryBank();

    const bool defaultBankLoaded = stateFiles().loadDefaultBank();
    stateFiles().loadDefaultControllerMap();

    resetPendingParameters();
    parameters_.resetExclusionChannel();
    // A default bank saved with program 0 current keeps its saved edit buffer; any
    // other start is a full program change.
    if (!defaultBankLoaded)
        programs().setCurrent(-1);
    selectProgram(0);
    midi().resetControllers(0);
    suspendEngine();
    programs().clearDisplayUpdate(); // the host reads everything when it gets the record

    // The editor lives as long as the instance.
    if (makeEditor_ != nullptr)
        editorWindow_ = makeEditor_(port_);
    // Without a factory or a window the instance runs with no editor.
    if (editorWindow_ != nullptr) {
        editorShell_ = std::make_unique<EditorShell>(*editorWindow_);
        setEditor(editorShell_.get());
    }
    return true;
}

bool VstInstrument::getEffectName(char* name)
{
    // 31 characters plus the terminator; the product and vendor strings allow 63.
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

bool VstInstrument::getOutputProperties(VstInt32 index, VstPinProperties* properties)
{
    // Both outputs are the two sides of one stereo pair.
    if (index != 0 && index != 1)
        return false;
    copyText(properties->label, kEffectName, sizeof properties->label - 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

VstInt32 VstInstrument::getMidiProgramName(VstInt32, MidiProgramName* programName)
{
    const VstInt32 program = programName->thisProgramIndex;
    if (program < 0 || program >= kProgramCount)
        return 0;
    programs().copyName(program, programName->name, sizeof programName->name);
    programName->midiProgram = static_cast<char>(program);
    // -1 in the bank and category fields marks them as unused.
    programName->midiBankMsb = -1;
    programName->midiBankLsb = -1;
    programName->parentCategoryIndex = -1;
    programName->flags = kMidiIsOmni;
    return 1;
}

void VstInstrument::getParameterLabel(VstInt32 index, char* label)
{
    copyText(label, ParameterChanges::label(index), 31);
}

void VstInstrument::renderReplacing(float** outputs, VstInt32 frames)
{
    tempo_.takeHostTempo(TempoRefresh::IfChanged);
    tempo_.advanceArpeggiator(frames);
    // Replacing overwrites the outputs, accumulating adds to them; the synth has no inputs, so
    // none are passed.
    engine->processReplacing(nullptr, outputs, frames);
    // The fade is advanced after the block is rendered, so a mute that ends takes effect from the
    // next block.
    advanceFade(frames);
}

void VstInstrument::renderAccumulating(float** outputs, VstInt32 frames)
{
    tempo_.takeHostTempo(TempoRefresh::IfChanged);
    tempo_.advanceArpeggiator(frames);
    engine->process(nullptr, outputs, frames);
    advanceFade(frames);
}

void VstInstrument::resetPendingParameters()
{
    fade_.clearHeld();
    modulation().recentre();
}

void VstInstrument::advanceFade(VstInt32 frames)
{
    switch (fade_.advance(frames)) {
    case ProgramFade::Step::MuteEnded:
        fadeMuteEnded();
        break;
    case ProgramFade::Step::FadeEnded:
        engine->setMute(false);
        break;
    case ProgramFade::Step::None:
        break;
    }
}

void VstInstrument::fadeMuteEnded()
{
    // Leaving Chord mode must not lose the chord the engine holds.
    selectKeyAssignInEngine();
    // The engine's chord is recorded only while the edit buffer's Key Assign is Chord.
    if (sorrel::parameterStep(kParamKeyAssign, programs().editBuffer().value(kParamKeyAssign)) == kKeyAssignStepChord)
        recordChordMemoryFromEngine();
    engine->queueAllSoundOff(0);
    midi().clearNotesPlayed();
    // Values held during the mute go straight to the engine, in the order they were held.
    fade_.releaseHeld([this](int input, float value) { engine->setParameter(0, input, value); });
    sendChordMemoryToEngine();
    selectKeyAssignInEngine();
    // Last, as a re-layout among the held values empties the engine's queue.
    midi().releaseHeld();
}

void VstInstrument::sendChordMemoryToEngine() { engine->setChordMemory(programs().editBuffer().chordMemory, programs().editBuffer().chordMemoryCount); }

void VstInstrument::recordChordMemoryFromEngine() { programs().editBuffer().chordMemoryCount = engine->getChordMemory(programs().editBuffer().chordMemory); }

void VstInstrument::selectKeyAssignInEngine()
{
    engine->setParameter(0, sorrel::engine::kInputKeyAssignChord + sorrel::parameterStep(kParamKeyAssign, programs().editBuffer().value(kParamKeyAssign)), 1.0f);
}

void VstInstrument::sendProgramToEngine()
{
    // The fade starts before anything reaches the engine, and updates stay suspended until every
    // parameter is sent.
    fade_.start();
    midi().forgetNotes();
    notify(notice::UpdatesSuspended{Updates::Suspended});
    engine->queueAllNotesOff(0);
    sendChordMemoryToEngine();
    // Pitch bend and modulation in the edit buffer follow the last received wheel positions before
    // the parameters are sent.
    programs().editBuffer().setValue(kParamPitchBend, fromStep(lastPitchBend() - 1, 16383, 0));
    programs().editBuffer().setValue(kParamModulation, fromStep(lastControllerValue(1) - 1, 127, 0));
    // Every program parameter is sent with Force::Yes, even when its value did not change.
    for (VstInt32 index = 0; index <= sorrel::kLastProgramParameter; ++index)
        parameters_.apply(index, getParameter(index), 0, Force::Yes);
    modulation().update(0);
    // Always, so the synced rates follow the new program's base note and times even at an
    // unchanged tempo.
    tempo_.takeHostTempo(TempoRefresh::Always);
    notify(notice::RefreshAll{});
    notify(notice::UpdatesSuspended{Updates::Running});
}

VstInt32 VstInstrument::getPluginId() { return kPluginId; }

void VstInstrument::resetEngineForChunk()
{
    // A note off for each of the 128 keys.
    for (int key = 0; key < kKeys; ++key)
        engine->queueNoteOff(0, key, 0);
    // Hold off, Poly key assign and 0 voices are sent before the program's own values.
    fade_.send(sorrel::engine::kInputHold, 0.0f, 0);
    fade_.send(sorrel::engine::kInputKeyAssignPoly, 1.0f, 0);
    fade_.send(sorrel::engine::kInputVoicesTotal, 0.0f, 0);
    sendProgramToEngine();
    // Rebuilds the voice layout even when the count did not change.
    fade_.send(sorrel::engine::kInputVoicesTotal, 0.0f, 0);
    // The program's own voice count follows the 0 that clears the layout.
    fade_.send(sorrel::engine::kInputVoicesTotal, programs().editBuffer().value(kParamVoicesTotal), 0);
}

} // namespace sorrel::plugin
