/*
 * Tests MidiEventList: its helpers build three-byte MIDI messages with the channel folded into the
 * status byte, refuse values outside MIDI ranges, and empty on clear(). The EventDelivery fixture
 * then sends a list's VstEvents to the fake synth and checks the order and offsets the synth saw.
 * The fixture opens the synth at 44100 Hz with 512-frame blocks, so one processEvents followed by
 * one 512-frame processReplacing shows the frame at which each event took effect.
 */
#include "tests/host/FakeSynthFixture.h"
#include "host/HostError.h"
#include "host/MidiEventList.h"
#include "host/VstPlugin.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace sorrel::host {
namespace {

using test::observe;
using test::StereoBlock;

// Reads back the list's first event as a VstMidiEvent and returns its three data bytes. The caller
// must have added at least one event, because events[0] is read without a count check.
std::array<unsigned char, 3> firstMessage(MidiEventList& list)
{
    const VstEvents* events = list.vstEvents();
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(events->events[0]);
    EXPECT_EQ(midi->type, kVstMidiType);
    EXPECT_EQ(midi->byteSize, static_cast<VstInt32>(sizeof(VstMidiEvent)));
    // Converts each byte through unsigned char so that raw bytes such as 0xF8 compare equal to the
    // table's unsigned values.
    return {static_cast<unsigned char>(midi->midiData[0]), static_cast<unsigned char>(midi->midiData[1]),
            static_cast<unsigned char>(midi->midiData[2])};
}

// One row of the encoding table: a label for failure output, the helper call to make on an empty
// list, and the bytes expected from it.
struct EncodingCase {
    const char* what;
    std::function<void(MidiEventList&)> add;
    std::array<unsigned char, 3> bytes;
};

TEST(MidiEventList, HelpersEncodeMidiMessages)
{
    // Pitch bend splits 0..16383 into a low 7-bit byte and a high 7-bit byte, for example 8192 =
    // 64*128 + 0 gives 0x00, 0x40, and 129 = 1*128 + 1 gives 0x01, 0x01. A note off given no
    // velocity sends 0, and addMidi keeps a data byte of 0xFF as given.
    const EncodingCase cases[] = {
        {"note on", [](MidiEventList& l) { l.addNoteOn(0, 2, 60, 100); }, {0x92, 60, 100}},
        {"note off", [](MidiEventList& l) { l.addNoteOff(0, 0, 61); }, {0x80, 61, 0}},
        {"note off velocity", [](MidiEventList& l) { l.addNoteOff(0, 15, 127, 64); }, {0x8F, 127, 64}},
        {"control change", [](MidiEventList& l) { l.addControlChange(0, 1, 74, 127); }, {0xB1, 74, 127}},
        {"bend centre", [](MidiEventList& l) { l.addPitchBend(0, 0, 8192); }, {0xE0, 0x00, 0x40}},
        {"bend top", [](MidiEventList& l) { l.addPitchBend(0, 3, 16383); }, {0xE3, 0x7F, 0x7F}},
        {"bend low", [](MidiEventList& l) { l.addPitchBend(0, 0, 129); }, {0xE0, 0x01, 0x01}},
        {"raw", [](MidiEventList& l) { l.addMidi(0, 0xF8, 0xFF, 0x80); }, {0xF8, 0xFF, 0x80}},
    };
    for (const EncodingCase& c : cases) {
        // A new list for each case, so firstMessage always reads the event this case added.
        MidiEventList list;
        c.add(list);
        EXPECT_EQ(firstMessage(list), c.bytes) << c.what;
    }
}

TEST(MidiEventList, HelpersRefuseValuesOutsideMidi)
{
    MidiEventList list;
    // Channels run 0..15, notes and controller values 0..127, and bends 0..16383; 16, -1, 128,
    // 16384 and -1 each fall just outside those ranges.
    EXPECT_THROW(list.addNoteOn(0, 16, 60, 100), HostError);
    EXPECT_THROW(list.addNoteOn(0, -1, 60, 100), HostError);
    EXPECT_THROW(list.addNoteOff(0, 0, 128), HostError);
    EXPECT_THROW(list.addControlChange(0, 0, 1, 128), HostError);
    EXPECT_THROW(list.addPitchBend(0, 0, 16384), HostError);
    EXPECT_THROW(list.addPitchBend(0, 0, -1), HostError);
    // Every call above threw, and the list is still empty, so a refused value adds no event.
    EXPECT_TRUE(list.empty());
}

TEST(MidiEventList, EmptyListGivesZeroEvents)
{
    MidiEventList list;
    list.addNoteOn(3, 0, 60, 1);
    list.clear();
    // After clear() the list still hands out a VstEvents block, whose count is 0.
    EXPECT_EQ(list.vstEvents()->numEvents, 0);
}

class EventDelivery : public ::testing::Test {
protected:
    // Opening with a 512-frame block allows the 512-frame processReplacing calls made in this
    // fixture's tests.
    EventDelivery() { plugin_.open(44100.0, 512); }

    VstPlugin plugin_{FAKE_SYNTH_PATH};
    StereoBlock block_{512};
};

TEST_F(EventDelivery, EventsArriveSortedByFrameWithTheirOffsets)
{
    MidiEventList list;
    list.addNoteOn(300, 0, 64, 90);
    list.addNoteOn(100, 0, 60, 90);
    // Events are added out of order and then sorted by frame; the sort is stable, so events on the
    // same frame keep the order they were added in.
    list.addControlChange(100, 0, 1, 5); // same frame as the note: keeps its place after it
    list.addSysEx(50, {0xF0, 0x7E, 0x7F, 0xF7});
    list.addNoteOff(400, 0, 60);
    // processEvents passes on the value the plug-in returns, and the fake returns 1.
    EXPECT_EQ(plugin_.processEvents(list), 1);

    const fake_synth::Observations& seen = observe(plugin_);
    ASSERT_EQ(seen.eventCount, 5);
    const VstInt32 expectedFrames[] = {50, 100, 100, 300, 400};
    // The SysEx event is expected to show 0 as its first MIDI byte; its payload is checked
    // separately below.
    const unsigned char expectedStatus[] = {0, 0x90, 0xB0, 0x90, 0x80};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seen.events[i].deltaFrames, expectedFrames[i]) << i;
        EXPECT_EQ(seen.events[i].midi[0], expectedStatus[i]) << i;
    }
    EXPECT_EQ(seen.events[0].type, kVstSysExType);
    EXPECT_EQ(seen.events[0].sysexBytes, 4);
    EXPECT_EQ(seen.events[0].sysexFirstByte, 0xF0);

    // The fake's output is 0.5 plus the held note numbers, so each event shows at its frame.
    plugin_.processReplacing(block_.channels(), 512);
    const auto& left = block_.left();
    // Tracing the output: up to frame 99 nothing is held, giving 0.5. Note 60 starts at frame 100,
    // giving 60.5. Note 64 joins it at frame 300, giving 0.5+60+64 = 124.5. Note 60 is released at
    // frame 400, leaving 64.5 until the end of the block.
    EXPECT_EQ(left[99], 0.5f);
    EXPECT_EQ(left[100], 60.5f);
    EXPECT_EQ(left[299], 60.5f);
    EXPECT_EQ(left[300], 124.5f);
    EXPECT_EQ(left[399], 124.5f);
    EXPECT_EQ(left[400], 64.5f);
    EXPECT_EQ(left[511], 64.5f);
}

} // namespace
} // namespace sorrel::host
