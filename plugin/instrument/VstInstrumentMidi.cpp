// The instrument's side of MIDI intake: notes with key sync, mapped controllers and
// the modulation sources.
#include "plugin/instrument/VstInstrument.h"

#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "engine/core/Engine.h"

namespace sorrel::plugin {

using namespace sorrel;

namespace {

constexpr VstInt32 kModulationController = 1;

// 0 and 1 give 0.0, 64 gives 0.5, 127 gives 1.0.
float controllerFraction(VstInt32 value) { return fromStep(value - 1, 127, 0); }

struct TempoRedirect {
    VstInt32 parameter;
    VstInt32 syncSwitch;
    VstInt32 target;
};

// While synced to tempo, the rate knob's controller moves the note multiple instead.
constexpr TempoRedirect kTempoRedirects[] = {
    {kParamArpSpeed, kParamArpTempoSync, kParamArpTimes},
    {kParamMgFrequency, kParamMgTempoSync, kParamMgTimes},
};

} // namespace

void VstInstrument::dispatchMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, VstInt32 deltaFrames)
{
    // The end of a program's mute silences every voice; notes and the pedal wait for it.
    if (fade_.state().state() == ProgramFade::State::Muted && heldMidi.waitsForMute(status, data1) &&
        heldMidi.hold({status, data1, data2}))
        return;
    VstFramework::dispatchMidi(status, data1, data2, deltaFrames);
}

void VstInstrument::noteOn(VstInt32 key, VstInt32 velocity, VstInt32 deltaFrames)
{
    notes.press(key, velocity);
    // With key sync the first key held restarts; without it, the first note after a program send.
    const bool firstHeld = notes.heldTotal() == 1;
    if (tempo_.isMgKeySync() ? firstHeld : !notesPlayed)
        tempo_.restartMg(deltaFrames);
    if (tempo_.isArpKeySync() ? firstHeld : !notesPlayed)
        tempo_.restartArpeggiator(deltaFrames);
    engine->queueNote(static_cast<std::uint32_t>(deltaFrames), key, velocity);
    notify(notice::NoteOn{key, velocity});
    notesPlayed = true;
}

void VstInstrument::controllerReceived(std::uint8_t status, VstInt32 controller, VstInt32 value, VstInt32 deltaFrames)
{
    const float fraction = controllerFraction(value);
    if (controller == kModulationController)
        parameters_.apply(kParamModulation, fraction, deltaFrames, Force::No);

    const GlobalBlock& global = getGlobalBlock();
    for (int slot = 0; slot < kAssignableControllers; ++slot) {
        if (global.assignable[slot].controller == controller) {
            const float sent = global.assignable[slot].bipolar != 0 ? fraction : fraction / 2.0f + 0.5f;
            modulation().queue(ModulationInputs::kSourceFirstAssignable + slot, sent, deltaFrames);
        }
    }

    if ((status & 15) == parameters_.exclusionChannel())
        return;
    notify(notice::ControlChangeReceived{controller, value});

    VstInt32 parameter = controllers().mappedParameter(controller);
    if (parameter >= kMappedControllers)
        return;
    for (const TempoRedirect& redirect : kTempoRedirects) {
        if (parameter == redirect.parameter && isOn(programs().editBuffer().value(redirect.syncSwitch))) {
            parameter = redirect.target;
            break;
        }
    }
    parameters_.apply(parameter, fraction, deltaFrames, Force::No);
}

void VstInstrument::channelPressure(VstInt32 value, VstInt32 deltaFrames)
{
    modulation().queue(ModulationInputs::kSourcePressure, controllerFraction(value) / 2.0f + 0.5f, deltaFrames);
}

void VstInstrument::pitchBend(VstInt32 deltaFrames)
{
    const float bend = fromStep(lastPitchBend() - 1, 16383, 0);
    modulation().queue(ModulationInputs::kSourcePitchBend, bend, deltaFrames);
    parameters_.apply(kParamPitchBend, bend, deltaFrames, Force::No);
}

} // namespace sorrel::plugin
