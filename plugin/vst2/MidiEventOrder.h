// The MIDI events of one processEvents call as the instrument takes them: each
// offset clamped into the coming block, and in time order, events at the same
// offset in the order the host listed them. Sorting happens in a fixed table, so
// the audio thread allocates nothing.
#pragma once

#include "plugin/vst2/abi/VstAbi.h"

#include <array>

namespace sorrel::vst2 {

class MidiEventOrder {
public:
    // Longer lists are taken in runs of this many events, each run in time order.
    static constexpr VstInt32 kCapacity = 1024;

    // Calls take(event, offset) for every MIDI event of the list.
    template <typename Take>
    void forEach(const VstEvents& events, VstInt32 blockSize, Take take)
    {
        VstInt32 position = 0;
        while (position < events.numEvents) {
            const VstInt32 count = collect(events, position, blockSize);
            for (VstInt32 i = 0; i < count; ++i)
                take(*entries_[static_cast<std::size_t>(i)].event, entries_[static_cast<std::size_t>(i)].offset);
        }
    }

    // 0 to blockSize - 1.
    static VstInt32 clampOffset(VstInt32 deltaFrames, VstInt32 blockSize);

private:
    struct Entry {
        const VstMidiEvent* event;
        VstInt32 offset;
    };

    // Sorts the MIDI events from position on into the table until it is full;
    // advances position past them and answers how many were taken.
    VstInt32 collect(const VstEvents& events, VstInt32& position, VstInt32 blockSize);

    std::array<Entry, kCapacity> entries_{};
};

} // namespace sorrel::vst2
