// MIDI intake, note and controller state.
#include "plugin/framework/VstFramework.h"

#include "toolkit/platform/posix/File.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterTable.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace sorrel::plugin {

namespace {

constexpr std::size_t kMaxPathLength = 1024;
constexpr VstInt32 kSustainController = 64;
constexpr VstInt32 kFirstRegisterController = 98; // NRPN LSB, NRPN MSB, RPN LSB, RPN MSB

// The messages a controller reset sends, in order.
struct MidiMessage {
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
};
constexpr MidiMessage kControllerReset[] = {
    {0xB0, 1, 0},   {0xB0, 64, 0},  {0xB0, 101, 127}, {0xB0, 100, 127},
    {0xB0, 99, 127}, {0xB0, 98, 127}, {0xD0, 0, 0},     {0xE0, 0, 64},
};

std::uint32_t engineOffset(VstInt32 deltaFrames) { return static_cast<std::uint32_t>(std::max(deltaFrames, 0)); }

} // namespace

VstInt32 VstFramework::processEvents(VstEvents* events)
{
    {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        eventOrder.forEach(*events, blockSize, [this](const VstMidiEvent& midi, VstInt32 offset) {
            receiveMidi(static_cast<std::uint8_t>(midi.midiData[0]), static_cast<std::uint8_t>(midi.midiData[1]),
                        static_cast<std::uint8_t>(midi.midiData[2]), offset);
        });
    }
    sendPendingDisplayUpdate();
    return 1;
}

void VstFramework::receiveMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, VstInt32 deltaFrames)
{
    if (!isMidiFiltered(status))
        dispatchMidi(status, data1, data2, deltaFrames);
}

bool VstFramework::isMidiFiltered(std::uint8_t status)
{
    const sorrel::GlobalBlock& global = getGlobalBlock();
    switch (status & 0xF0) {
    case 0xB0:
        return global.receptionOff(sorrel::kControlChangeOff);
    case 0xC0:
        return global.receptionOff(sorrel::kProgramChangeOff);
    case 0xD0:
        return global.receptionOff(sorrel::kChannelPressureOff);
    default:
        return false;
    }
}

void VstFramework::dispatchMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, VstInt32 deltaFrames)
{
    // Data bytes index 128-entry tables; stray high bits from a host are dropped.
    const VstInt32 d1 = data1 & 0x7F;
    const VstInt32 d2 = data2 & 0x7F;
    switch (status & 0xF0) {
    case 0x90:
        if (d2 > 0) {
            noteOn(d1, d2, deltaFrames);
            break;
        }
        [[fallthrough]];
    case 0x80:
        noteOff(d1, d2, deltaFrames);
        break;
    case 0xB0:
        controlChange(d1, d2, deltaFrames);
        controllerReceived(status, d1, d2, deltaFrames);
        controllerValues[d1] = d2;
        break;
    case 0xC0:
        programChange(d1);
        break;
    case 0xD0:
        channelPressureValue = d1;
        channelPressure(d1, deltaFrames);
        break;
    case 0xE0:
        pitchBendValue = (d2 << 7) | d1;
        pitchBend(deltaFrames);
        break;
    default: // poly pressure, system messages and stray data bytes
        break;
    }
}

void VstFramework::noteOff(VstInt32 key, VstInt32 velocity, VstInt32 deltaFrames)
{
    if (notes.release(key, controllerValues[kSustainController] >= 64))
        engine->queueNoteOff(engineOffset(deltaFrames), key, velocity);
    notify(notice::NoteOff{key});
}

void VstFramework::controlChange(VstInt32 controller, VstInt32 value, VstInt32 deltaFrames)
{
    switch (controller) {
    case kSustainController:
        sustainPedal(value, deltaFrames);
        break;
    case 98:
    case 99:
    case 100:
    case 101:
        parameterNumbers[controller - kFirstRegisterController] = value;
        break;
    case 120:
        allSoundOff(deltaFrames);
        break;
    case 121:
        resetControllers(deltaFrames);
        break;
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
        allNotesOff(deltaFrames);
        break;
    default: // data entry (6) and local control (122) are not used
        break;
    }
}

void VstFramework::sustainPedal(VstInt32 value, VstInt32 deltaFrames)
{
    const bool down = value >= 64;
    const bool wasDown = controllerValues[kSustainController] > 63;
    if (wasDown && !down)
        releaseSustained(deltaFrames);
}

void VstFramework::releaseSustained(VstInt32 deltaFrames)
{
    notes.releaseSustained([&](int key) { engine->queueNoteOff(engineOffset(deltaFrames), key, 0); });
}

void VstFramework::programChange(VstInt32 program) { selectProgram(program); }

void VstFramework::allSoundOff(VstInt32 deltaFrames)
{
    notes.clear();
    engine->queueAllSoundOff(engineOffset(deltaFrames));
    notify(notice::AllSoundOff{});
}

void VstFramework::allNotesOff(VstInt32 deltaFrames)
{
    notes.clear();
    engine->queueAllNotesOff(engineOffset(deltaFrames));
    notify(notice::AllNotesReset{});
}

void VstFramework::resetControllers(VstInt32 deltaFrames)
{
    for (const MidiMessage& message : kControllerReset)
        dispatchMidi(message.status, message.data1, message.data2, deltaFrames);
    modulation_.update(0);
}

void VstFramework::clearMidiState()
{
    notes.clear();
    controllerValues.fill(0);
    parameterNumbers.fill(255);
    pitchBendValue = 8192;
    channelPressureValue = 0;
}

bool VstFramework::saveControllerMap(const char* path, bool remember)
{
    sorrel::toolkit::posix::File file;
    if (!file.open(path, sorrel::toolkit::posix::File::kBinaryWrite))
        return false;
    const bool written = controllers_.write(file);
    const bool closed = file.close();
    if (!written || !closed)
        return false;
    if (remember)
        controllerMapPath.assign(path, strnlen(path, kMaxPathLength));
    return true;
}

} // namespace sorrel::plugin
