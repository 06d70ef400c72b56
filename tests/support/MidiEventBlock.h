// The MIDI of one processEvents call, laid out as a host lays it out: records
// in the order given (unsorted, offsets unchecked) behind a VstEvents block.
#pragma once

#include "plugin/vst2/abi/VstAbi.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorrel::test {

class MidiEventBlock {
public:
    void add(VstInt32 offset, int status, int data1, int data2)
    {
        VstMidiEvent event{};
        event.type = kVstMidiType;
        event.byteSize = sizeof event;
        event.deltaFrames = offset;
        event.midiData[0] = static_cast<char>(status);
        event.midiData[1] = static_cast<char>(data1);
        event.midiData[2] = static_cast<char>(data2);
        records_.push_back(event);
    }

    // A record as given, for events that no well-behaved host would send.
    void add(const VstMidiEvent& event) { records_.push_back(event); }

    std::size_t size() const { return records_.size(); }
    void clear() { records_.clear(); }

    // Valid until the block changes; building it allocates, so tests that watch the
    // audio thread call it before the render.
    VstEvents* events()
    {
        storage_.assign(sizeof(VstEvents) + records_.size() * sizeof(VstEvent*), std::byte{});
        auto* block = reinterpret_cast<VstEvents*>(storage_.data());
        block->numEvents = static_cast<VstInt32>(records_.size());
        VstEvent** list = block->events; // numEvents entries, whatever the declaration says
        for (std::size_t i = 0; i < records_.size(); ++i)
            list[i] = reinterpret_cast<VstEvent*>(&records_[i]);
        return block;
    }

private:
    std::vector<VstMidiEvent> records_;
    std::vector<std::byte> storage_;
};

} // namespace sorrel::test
