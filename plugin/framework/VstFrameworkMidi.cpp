// The host's MIDI events, in order, into the instrument's MIDI intake.
#include "plugin/framework/VstFramework.h"

#include <mutex>

namespace sorrel::plugin {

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

} // namespace sorrel::plugin
