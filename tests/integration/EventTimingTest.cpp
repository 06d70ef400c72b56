// Event offsets as hosts really send them: at or past the end of the block, far
// beyond it, and listed out of time order. None may silence the instrument.
#include "tests/support/SorrelModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

using sorrel::host::MidiEventList;
using sorrel::test::loadSorrel;

namespace {

constexpr double kRate = 44100.0;
constexpr int kBlock = 256;
constexpr int kBlocksPerSecond = static_cast<int>(kRate) / kBlock;

// One processEvents call with the records in the order given, unsorted, as a
// careless host lays them out.
struct RawEvents {
    struct Message {
        VstInt32 offset;
        unsigned char status;
        unsigned char data1;
        unsigned char data2;
    };

    explicit RawEvents(std::initializer_list<Message> messages)
    {
        for (const Message& m : messages) {
            VstMidiEvent event{};
            event.type = kVstMidiType;
            event.byteSize = sizeof event;
            event.deltaFrames = m.offset;
            event.midiData[0] = static_cast<char>(m.status);
            event.midiData[1] = static_cast<char>(m.data1);
            event.midiData[2] = static_cast<char>(m.data2);
            records.push_back(event);
        }
        block.assign(sizeof(VstEvents) + records.size() * sizeof(VstEvent*), std::byte{});
        auto* events = reinterpret_cast<VstEvents*>(block.data());
        events->numEvents = static_cast<VstInt32>(records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            events->events[i] = reinterpret_cast<VstEvent*>(&records[i]);
    }

    VstEvents* events() { return reinterpret_cast<VstEvents*>(block.data()); }

    std::vector<VstMidiEvent> records;
    std::vector<std::byte> block;
};

class EventTiming : public ::testing::Test {
protected:
    void SetUp() override { plugin->open(kRate, kBlock); }

    void send(MidiEventList& events) { plugin->processEvents(events); }
    void send(RawEvents events) { plugin->dispatch(effProcessEvents, 0, 0, events.events()); }

    // Whether the instrument has gone quiet after a second of release.
    bool silentAfterASecond()
    {
        peakOf(kBlocksPerSecond);
        return peakOf(8) < 1e-4f;
    }

    // The loudest sample of the next `blocks` blocks.
    float peakOf(int blocks)
    {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[2] = {left.data(), right.data()};
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b) {
            plugin->processReplacing(outputs, kBlock);
            for (int i = 0; i < kBlock; ++i)
                peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
        }
        return peak;
    }

    std::unique_ptr<sorrel::host::VstPlugin> plugin = loadSorrel();
};

TEST_F(EventTiming, ANoteAtOrPastTheBlockEndSoundsAndHoldsBackNothing)
{
    for (const VstInt32 late : {kBlock, kBlock + 1, 5 * kBlock, INT_MAX - 1, INT_MAX}) {
        SCOPED_TRACE(late);
        MidiEventList first;
        first.addNoteOn(late, 0, 60, 100);
        send(first);
        EXPECT_GT(peakOf(8), 0.01f) << "the late note sounds";

        MidiEventList off;
        off.addNoteOff(0, 0, 60);
        send(off);
        EXPECT_TRUE(silentAfterASecond()) << "and stops";

        MidiEventList second;
        second.addNoteOn(10, 0, 64, 100);
        send(second);
        EXPECT_GT(peakOf(8), 0.01f) << "a plain note a second later sounds";

        MidiEventList panic;
        panic.addControlChange(0, 0, 123, 0);
        send(panic);
        EXPECT_TRUE(silentAfterASecond()) << "all notes off stops it";
    }
}

TEST_F(EventTiming, OutOfOrderEventsAreTakenInTimeOrder)
{
    // A note-off at frame 10 listed after a note-on of the same key at frame 200.
    send(RawEvents{{200, 0x90, 60, 100}, {10, 0x80, 60, 0}});
    EXPECT_GT(peakOf(8), 0.01f);

    send(RawEvents{{0, 0x80, 60, 0}});
    EXPECT_TRUE(silentAfterASecond());

    // The same with a note-on listed last: the earlier off does not stop it.
    send(RawEvents{{kBlock - 1, 0x90, 62, 100}, {100, 0x90, 62, 100}, {50, 0x80, 62, 0}});
    EXPECT_GT(peakOf(8), 0.01f);
}

TEST_F(EventTiming, AFarOffsetOnTheFirstNoteAfterAProgramSendWithTheArpClockSynced)
{
    constexpr VstInt32 kArpTempoSync = 61;
    constexpr VstInt32 kArpeggio = 13;
    plugin->setParameter(kArpTempoSync, 1.0f);
    plugin->setParameter(kArpeggio, 1.0f);
    plugin->dispatch(effSetProgram, 0, 1); // program 1 is the same init program: a program send
    plugin->dispatch(effSetProgram, 0, 0);
    plugin->setParameter(kArpTempoSync, 1.0f);
    plugin->setParameter(kArpeggio, 1.0f);
    peakOf(kBlocksPerSecond / 10);

    MidiEventList note;
    note.addNoteOn(INT_MAX, 0, 60, 100);
    send(note);
    EXPECT_GT(peakOf(kBlocksPerSecond), 0.01f) << "the arpeggio starts";
}

} // namespace
