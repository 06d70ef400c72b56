/*
 * Decides which MIDI messages have to wait until a mute ends, and keeps them in a fixed-size queue
 * that refuses messages once full.
 */
#include "SorlHeldMidi.h"

namespace {

constexpr std::uint8_t kSustainController = 64;
constexpr std::uint8_t kAllSoundOffController = 120;
constexpr std::uint8_t kResetControllers = 121;

} // namespace

bool CSorlHeldMidi::waitsForMute(std::uint8_t status, std::uint8_t data1) const
{
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
        return true;
    case 0xB0: {
        const std::uint8_t controller = data1 & 0x7F;
        // Reset Controllers waits only when messages are already held; sustain and controllers 120
        // to 127 always wait.
        if (controller == kResetControllers)
            return held > 0;
        return controller == kSustainController || controller >= kAllSoundOffController;
    }
    default:
        return false;
    }
}

bool CSorlHeldMidi::hold(const Message& message)
{
    if (held >= kCapacity)
        return false;
    messages[static_cast<std::size_t>(held++)] = message;
    return true;
}
