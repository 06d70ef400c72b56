/*
 * Collects MIDI and SysEx records in the order they are added and builds the VstEvents block that
 * effProcessEvents takes. The checked adders validate the channel and data bytes, then pack status
 * and channel into the first byte. SysEx payloads are owned by dumps_, so the records' pointers
 * into them stay valid. vstEvents rebuilds block_ on each call with pointers into records_, so any
 * later add or clear can move the records and leave the block pointing at freed memory.
 */
#include "host/MidiEventList.h"

#include "host/HostError.h"

#include <algorithm>
#include <memory>
#include <string>

namespace sorrel::host {

namespace {

constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kPitchBend = 0xE0;
constexpr int kMaxPitchBend = 16383;

void requireRange(const char* what, int value, int maximum)
{
    if (value < 0 || value > maximum) {
        throw HostError(std::string("MIDI ") + what + " " + std::to_string(value) + " is outside 0-" +
                        std::to_string(maximum));
    }
}

} // namespace

void MidiEventList::addNoteOn(VstInt32 deltaFrames, int channel, int note, int velocity)
{
    addChecked(deltaFrames, kNoteOn, channel, note, velocity);
}

void MidiEventList::addNoteOff(VstInt32 deltaFrames, int channel, int note, int velocity)
{
    addChecked(deltaFrames, kNoteOff, channel, note, velocity);
}

void MidiEventList::addControlChange(VstInt32 deltaFrames, int channel, int controller, int value)
{
    addChecked(deltaFrames, kControlChange, channel, controller, value);
}

void MidiEventList::addPitchBend(VstInt32 deltaFrames, int channel, int value)
{
    requireRange("pitch bend", value, kMaxPitchBend);
    // The 14-bit value is split into the low and then the high seven bits, so 8192 becomes data
    // bytes 0 and 64.
    addChecked(deltaFrames, kPitchBend, channel, value & 0x7F, value >> 7);
}

void MidiEventList::addChecked(VstInt32 deltaFrames, int status, int channel, int data1, int data2)
{
    requireRange("channel", channel, 15);
    requireRange("data byte", data1, 127);
    requireRange("data byte", data2, 127);
    // The channel goes into the low nibble, so a note-on on channel 3 has status 0x93.
    addMidi(deltaFrames, static_cast<unsigned char>(status | channel), static_cast<unsigned char>(data1),
            static_cast<unsigned char>(data2));
}

void MidiEventList::addMidi(VstInt32 deltaFrames, unsigned char status, unsigned char data1, unsigned char data2)
{
    // Starts from a zeroed record, so any field not set below goes out as 0.
    Record record{};
    record.midi.type = kVstMidiType;
    record.midi.byteSize = sizeof(VstMidiEvent);
    record.midi.deltaFrames = deltaFrames;
    record.midi.midiData[0] = static_cast<char>(status);
    record.midi.midiData[1] = static_cast<char>(data1);
    record.midi.midiData[2] = static_cast<char>(data2);
    records_.push_back(record);
}

void MidiEventList::addSysEx(VstInt32 deltaFrames, std::vector<unsigned char> dump)
{
    Record record{};
    record.sysex.type = kVstSysExType;
    record.sysex.byteSize = sizeof(VstSysExEvent);
    record.sysex.deltaFrames = deltaFrames;
    record.sysex.dumpBytes = static_cast<VstInt32>(dump.size());
    // Moving the vector into dumps_ keeps its buffer, so the pointer stays good.
    record.sysex.sysexDump = reinterpret_cast<char*>(dump.data());
    dumps_.push_back(std::move(dump));
    records_.push_back(record);
}

void MidiEventList::clear()
{
    records_.clear();
    dumps_.clear();
    // The block is freed too, so a pointer from vstEvents is dead after this.
    block_.clear();
}

VstEvents* MidiEventList::vstEvents()
{
    std::vector<VstEvent*> ordered;
    ordered.reserve(records_.size());
    for (Record& record : records_) {
        ordered.push_back(&record.header);
    }
    // A stable sort keeps events on the same frame in the order they were added: events added at
    // frames 5, 0 and 5 come out as 0 first, then both 5s in their added order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const VstEvent* a, const VstEvent* b) { return a->deltaFrames < b->deltaFrames; });

    // The pointer array runs past the nominal two entries of VstEvents.
    constexpr std::size_t kPointersOffset = offsetof(VstEvents, events);
    // The size is at least sizeof(VstEvents) so the struct fits even with no events; with five
    // events the block holds the header plus five pointers.
    block_.assign(std::max(sizeof(VstEvents), kPointersOffset + ordered.size() * sizeof(VstEvent*)), std::byte{});
    auto* events = new (block_.data()) VstEvents{};
    events->numEvents = static_cast<VstInt32>(ordered.size());
    // The pointers go into raw bytes past the struct's nominal array, so they are copied into
    // uninitialised storage rather than assigned through it.
    std::uninitialized_copy(ordered.begin(), ordered.end(),
                            reinterpret_cast<VstEvent**>(block_.data() + kPointersOffset));
    return events;
}

} // namespace sorrel::host
