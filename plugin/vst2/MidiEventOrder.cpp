#include "plugin/vst2/MidiEventOrder.h"

#include <algorithm>

namespace sorrel::vst2 {

VstInt32 MidiEventOrder::clampOffset(VstInt32 deltaFrames, VstInt32 blockSize)
{
    return std::clamp(deltaFrames, 0, std::max(blockSize - 1, 0));
}

VstInt32 MidiEventOrder::collect(const VstEvents& events, VstInt32& position, VstInt32 blockSize)
{
    // The record declares two entries_ but carries numEvents of them.
    const VstEvent* const* list = events.events;
    VstInt32 count = 0;
    for (; position < events.numEvents && count < kCapacity; ++position) {
        const VstEvent* event = list[position];
        if (event == nullptr || event->type != kVstMidiType)
            continue;
        const Entry entry{reinterpret_cast<const VstMidiEvent*>(event), clampOffset(event->deltaFrames, blockSize)};
        // Insertion after every entry with the same offset keeps the sort stable;
        // a list already in order costs one comparison per event.
        VstInt32 slot = count;
        for (; slot > 0 && entries_[static_cast<std::size_t>(slot - 1)].offset > entry.offset; --slot)
            entries_[static_cast<std::size_t>(slot)] = entries_[static_cast<std::size_t>(slot - 1)];
        entries_[static_cast<std::size_t>(slot)] = entry;
        ++count;
    }
    return count;
}

} // namespace sorrel::vst2
