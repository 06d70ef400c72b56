#include "plugin/instrument/HeldMidi.h"

#include <algorithm>

namespace sorrel::plugin {

namespace {

constexpr std::uint8_t kSustainController = 64;
constexpr std::uint8_t kAllSoundOffController = 120;
constexpr std::uint8_t kResetControllers = 121;
constexpr std::uint8_t kAllNotesOffController = 123;

// All sound off, all notes off and the mode messages that imply it.
bool endsNotes(std::uint8_t controller)
{
    return controller == kAllSoundOffController || controller >= kAllNotesOffController;
}

} // namespace

bool HeldMidi::waitsForMute(std::uint8_t status, std::uint8_t data1) const
{
    switch (status & 0xF0) {
    case 0x80:
    case 0x90:
        return true;
    case 0xB0: {
        const std::uint8_t controller = data1 & 0x7F;
        if (controller == kResetControllers)
            return held > 0;
        return controller == kSustainController || controller >= kAllSoundOffController;
    }
    default:
        return false;
    }
}

bool HeldMidi::hold(const Message& message)
{
    const std::uint8_t kind = message.status & 0xF0;
    const bool noteOn = kind == 0x90 && message.data2 != 0;
    const bool noteOff = kind == 0x80 || (kind == 0x90 && message.data2 == 0);
    if (kind == 0xB0 && endsNotes(message.data1 & 0x7F))
        dropNotes();
    if (held < kCapacity) {
        messages[static_cast<std::size_t>(held++)] = message;
        return true;
    }
    // Full: a lost note is better than a stuck one, and a note-off whose note-on is
    // not waiting ends nothing that the mute's end would not end anyway.
    if (noteOn)
        return true;
    if (noteOff)
        return cancelNoteOn(message.data1 & 0x7F);
    return false;
}

void HeldMidi::dropNotes()
{
    int kept = 0;
    for (int i = 0; i < held; ++i) {
        const Message& m = messages[static_cast<std::size_t>(i)];
        const std::uint8_t kind = m.status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            messages[static_cast<std::size_t>(kept++)] = m;
    }
    held = kept;
}

bool HeldMidi::cancelNoteOn(std::uint8_t key)
{
    for (int i = held - 1; i >= 0; --i) {
        const Message& m = messages[static_cast<std::size_t>(i)];
        if ((m.status & 0xF0) == 0x90 && (m.data1 & 0x7F) == key && m.data2 != 0) {
            std::copy(messages.begin() + i + 1, messages.begin() + held, messages.begin() + i);
            --held;
            return true;
        }
    }
    return false;
}

} // namespace sorrel::plugin
