/*
 * Turns incoming MIDI into engine events, parameter changes, modulation inputs and editor notices.
 * receive drops control change, program change and channel pressure when the global block turns
 * their reception off. While the program-change fade is muted, dispatch holds the messages held_
 * accepts; dispatchNow masks data bytes to seven bits and routes each message by its status.
 * Controller values, pitch bend, pressure, register numbers, key state and whether a note was
 * played since the last program send live here. clear resets them all, forgetNotes resets notes at
 * each program send, and releaseHeld replays held messages once the mute ends.
 */
#include "plugin/instrument/MidiIntake.h"

#include "plugin/instrument/Instrument.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

constexpr int kModulationController = 1;
constexpr int kSustainController = 64;
// Controllers 98 to 101 map to parameterNumbers_ slots 0 to 3.
constexpr int kFirstRegisterController = 98; // NRPN LSB, NRPN MSB, RPN LSB, RPN MSB

// The messages a controller reset sends, in order.
constexpr HeldMidi::Message kControllerReset[] = {
    {0xB0, 1, 0},   {0xB0, 64, 0},  {0xB0, 101, 127}, {0xB0, 100, 127},
    {0xB0, 99, 127}, {0xB0, 98, 127}, {0xD0, 0, 0},     {0xE0, 0, 64},
};

// Negative offsets become 0 for the engine's unsigned offsets.
std::uint32_t engineOffset(int offset) { return static_cast<std::uint32_t>(std::max(offset, 0)); }

// 0 and 1 give 0.0, 64 gives 0.5, 127 gives 1.0.
float controllerFraction(int value) { return fromStep(value - 1, 127, 0); }

// When syncSwitch is on in the edit buffer, a controller mapped to parameter moves target instead.
struct TempoRedirect {
    int parameter;
    int syncSwitch;
    int target;
};

// While synced to tempo, the rate knob's controller moves the note multiple instead.
constexpr TempoRedirect kTempoRedirects[] = {
    {kParamArpSpeed, kParamArpTempoSync, kParamArpTimes},
    {kParamMgFrequency, kParamMgTempoSync, kParamMgTimes},
};

} // namespace

void MidiIntake::receive(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset)
{
    if (!isFiltered(status))
        dispatch(status, data1, data2, offset);
}

bool MidiIntake::isFiltered(std::uint8_t status) const
{
    const GlobalBlock& global = instrument_.programs().globalBlock();
    // Only the message type is tested, so the filter applies on every channel.
    switch (status & 0xF0) {
    case 0xB0:
        return global.receptionOff(kControlChangeOff);
    case 0xC0:
        return global.receptionOff(kProgramChangeOff);
    case 0xD0:
        return global.receptionOff(kChannelPressureOff);
    default:
        return false;
    }
}

void MidiIntake::dispatch(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset)
{
    // The end of a program's mute silences every voice; notes and the pedal wait for it.
    if (instrument_.fade().state().state() == ProgramFade::State::Muted && held_.waitsForMute(status, data1) &&
        held_.hold({status, data1, data2}))
        return;
    // Reached when the fade is not muted, when held_ does not take this message, or when hold
    // returns false.
    dispatchNow(status, data1, data2, offset);
}

void MidiIntake::dispatchNow(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int offset)
{
    // Data bytes index 128-entry tables; stray high bits from a host are dropped.
    const int d1 = data1 & 0x7F;
    const int d2 = data2 & 0x7F;
    switch (status & 0xF0) {
    case 0x90:
        // A note-on with velocity 0 falls through and is handled as a note-off with release
        // velocity 0.
        if (d2 > 0) {
            noteOn(d1, d2, offset);
            break;
        }
        [[fallthrough]];
    case 0x80:
        noteOff(d1, d2, offset);
        break;
    case 0xB0:
        controlChange(d1, d2, offset);
        controllerReceived(status, d1, d2, offset);
        // Stored after both handlers run, so sustainPedal still sees the previous pedal value.
        controllerValues_[d1] = d2;
        break;
    case 0xC0:
        programChange(d1);
        break;
    case 0xD0:
        channelPressureValue_ = d1;
        channelPressure(d1, offset);
        break;
    case 0xE0:
        // Forms the 14-bit bend value: d1 0 with d2 64 gives (64 << 7) | 0 = 8192, the centre.
        pitchBendValue_ = (d2 << 7) | d1;
        pitchBend(offset);
        break;
    default: // poly pressure, system messages and stray data bytes
        break;
    }
}

void MidiIntake::noteOn(int key, int velocity, int offset)
{
    notes_.press(key, velocity);
    // With key sync the first key held restarts; without it, the first note after a program send.
    const bool firstHeld = notes_.heldTotal() == 1;
    TempoClock& tempo = instrument_.tempo();
    // With key sync on, a restart happens only when this press leaves exactly one key held. With
    // it off, only the first note after forgetNotes restarts.
    if (tempo.isMgKeySync() ? firstHeld : !notesPlayed_)
        tempo.restartMg(offset);
    if (tempo.isArpKeySync() ? firstHeld : !notesPlayed_)
        tempo.restartArpeggiator(offset);
    instrument_.engine()->queueNote(static_cast<std::uint32_t>(offset), key, velocity);
    instrument_.notices().notify(notice::NoteOn{key, velocity});
    notesPlayed_ = true;
}

void MidiIntake::noteOff(int key, int velocity, int offset)
{
    // The engine receives a note-off only when release reports one. The pedal counts as down at 64
    // or above.
    if (notes_.release(key, controllerValues_[kSustainController] >= 64))
        instrument_.engine()->queueNoteOff(engineOffset(offset), key, velocity);
    instrument_.notices().notify(notice::NoteOff{key});
}

void MidiIntake::controlChange(int controller, int value, int offset)
{
    switch (controller) {
    case kSustainController:
        sustainPedal(value, offset);
        break;
    case 98:
    case 99:
    case 100:
    case 101:
        // For example, controller 99 stores its value in slot 1.
        parameterNumbers_[controller - kFirstRegisterController] = value;
        break;
    case 120:
        allSoundOff(offset);
        break;
    case 121:
        resetControllers(offset);
        break;
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
        allNotesOff(offset);
        break;
    default: // data entry (6) and local control (122) are not used
        break;
    }
}

void MidiIntake::controllerReceived(std::uint8_t status, int controller, int value, int offset)
{
    ParameterChanges& parameters = instrument_.parameters();
    const float fraction = controllerFraction(value);
    if (controller == kModulationController)
        parameters.apply(kParamModulation, fraction, offset, Force::No);

    const GlobalBlock& global = instrument_.programs().globalBlock();
    for (int slot = 0; slot < kAssignableControllers; ++slot) {
        if (global.assignable[slot].controller == controller) {
            // Bipolar slots get the fraction as it is; the others are moved into 0.5 to 1, so
            // value 64 gives 0.75.
            const float sent = global.assignable[slot].bipolar != 0 ? fraction : fraction / 2.0f + 0.5f;
            instrument_.modulation().queue(ModulationInputs::kSourceFirstAssignable + slot, sent, offset);
        }
    }

    // Messages on the exclusion channel still drive modulation and the assignable slots, but send
    // no notice and reach no mapped parameter.
    if ((status & 15) == parameters.exclusionChannel())
        return;
    instrument_.notices().notify(notice::ControlChangeReceived{controller, value});

    int parameter = instrument_.controllers().mappedParameter(controller);
    // Controllers with no mapped parameter below kMappedControllers stop here.
    if (parameter >= kMappedControllers)
        return;
    for (const TempoRedirect& redirect : kTempoRedirects) {
        // For example, with arpeggiator tempo sync on, the arp speed controller moves the arp
        // times parameter.
        if (parameter == redirect.parameter && isOn(instrument_.programs().editBuffer().value(redirect.syncSwitch))) {
            parameter = redirect.target;
            break;
        }
    }
    parameters.apply(parameter, fraction, offset, Force::No);
}

void MidiIntake::sustainPedal(int value, int offset)
{
    const bool down = value >= 64;
    // Greater than 63 is the same threshold as the 64 or above used for down.
    const bool wasDown = controllerValues_[kSustainController] > 63;
    // Only a pedal release lets the sustained keys go; a pedal press changes nothing here.
    if (wasDown && !down)
        releaseSustained(offset);
}

void MidiIntake::releaseSustained(int offset)
{
    notes_.releaseSustained([&](int key) { instrument_.engine()->queueNoteOff(engineOffset(offset), key, 0); });
}

void MidiIntake::programChange(int program) { instrument_.selectProgram(program); }

void MidiIntake::channelPressure(int value, int offset)
{
    // Pressure is moved into 0.5 to 1 before it is queued: 0 gives 0.5.
    instrument_.modulation().queue(ModulationInputs::kSourcePressure, controllerFraction(value) / 2.0f + 0.5f, offset);
}

void MidiIntake::pitchBend(int offset)
{
    const float bend = fromStep(pitchBendValue_ - 1, 16383, 0);
    instrument_.modulation().queue(ModulationInputs::kSourcePitchBend, bend, offset);
    instrument_.parameters().apply(kParamPitchBend, bend, offset, Force::No);
}

void MidiIntake::allSoundOff(int offset)
{
    notes_.clear();
    instrument_.engine()->queueAllSoundOff(engineOffset(offset));
    instrument_.notices().notify(notice::AllSoundOff{});
}

void MidiIntake::allNotesOff(int offset)
{
    notes_.clear();
    instrument_.engine()->queueAllNotesOff(engineOffset(offset));
    instrument_.notices().notify(notice::AllNotesReset{});
}

void MidiIntake::resetControllers(int offset)
{
    // Sent through dispatch, so the reset skips the reception filter but can be held while muted.
    // The bend message gives 8192, the centre.
    for (const HeldMidi::Message& message : kControllerReset)
        dispatch(message.status, message.data1, message.data2, offset);
    // Modulation is refreshed at offset 0 after the reset messages are queued.
    instrument_.modulation().update(0);
}

void MidiIntake::clear()
{
    notes_.clear();
    controllerValues_.fill(0);
    // 255 cannot come from a masked data byte, so no register counts as selected.
    parameterNumbers_.fill(255);
    // 8192 is the centre, the same value the reset's bend message produces.
    pitchBendValue_ = 8192;
    channelPressureValue_ = 0;
}

void MidiIntake::forgetNotes()
{
    notes_.clear();
    notesPlayed_ = false;
}

void MidiIntake::releaseHeld()
{
    // Replayed through dispatchNow at offset 0, so held messages are not checked against the mute
    // again.
    held_.release([this](const HeldMidi::Message& m) { dispatchNow(m.status, m.data1, m.data2, 0); });
}

} // namespace sorrel::plugin
