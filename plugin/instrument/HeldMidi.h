// The notes, note-offs, pedal and note-ending messages that arrive while a
// program's mute is on. The end of the mute silences every voice, so they wait
// for it and are then taken in the order they came, as if they had come after it.
#pragma once

#include <array>
#include <cstdint>

namespace sorrel::plugin {

class HeldMidi {
public:
    static constexpr int kCapacity = 512;

    struct Message {
        std::uint8_t status;
        std::uint8_t data1;
        std::uint8_t data2;
    };

    // Notes, the sustain pedal and the messages that end notes; a controller
    // reset, which lifts the pedal, only behind messages already waiting.
    bool waitsForMute(std::uint8_t status, std::uint8_t data1) const;

    // True when the message is taken care of: kept, or, with the table full, a note
    // that could not sound dropped or cancelled with its note-on. False means that the
    // caller must take it now. A note-ending message makes the notes before it moot,
    // so that nothing held can sound after it.
    bool hold(const Message& message);

    // Calls take(message) for every held message in order and forgets them.
    template <typename Take>
    void release(Take take)
    {
        for (int i = 0; i < held; ++i)
            take(messages[static_cast<std::size_t>(i)]);
        held = 0;
    }

    void clear() { held = 0; }
    int count() const { return held; }

private:
    void dropNotes();
    bool cancelNoteOn(std::uint8_t key);

    std::array<Message, kCapacity> messages{};
    int held = 0;
};

} // namespace sorrel::plugin
