// The host's MIDI events, in order, into the instrument's MIDI intake; and the
// controller map file.
#include "plugin/framework/VstFramework.h"

#include "toolkit/platform/posix/File.h"

#include <cstring>
#include <mutex>

namespace sorrel::plugin {

namespace {

constexpr std::size_t kMaxPathLength = 1024;

} // namespace

VstInt32 VstFramework::processEvents(VstEvents* events)
{
    {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        eventOrder.forEach(*events, blockSize, [this](const VstMidiEvent& midi, VstInt32 offset) {
            midi_.receive(static_cast<std::uint8_t>(midi.midiData[0]), static_cast<std::uint8_t>(midi.midiData[1]),
                          static_cast<std::uint8_t>(midi.midiData[2]), offset);
        });
    }
    sendPendingDisplayUpdate();
    return 1;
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
