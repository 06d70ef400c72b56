// The editor's UI tick drains the plug-in's notices on its own thread while the
// audio thread keeps playing and pushing more. Under ThreadSanitizer it must
// report nothing; every controller message reaches the editor once and in order,
// and whatever a full queue had to drop is answered by a full refresh.
#include "plugin/vst2/Adapter.h"
#include "plugin/records/ParameterIndices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

using sorrel::kParamVcfCutoff;

namespace {

constexpr int kBlock = 64;
constexpr int kBlocks = 2000;
// Controllers without a meaning of their own; with the value they number the blocks.
constexpr int kFirstController = 102;

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

struct CountingEditor : sorrel::plugin::InstrumentListener {
    void onControlChangeReceived(int controller, int value) override
    {
        const int block = (controller - kFirstController) * 128 + value;
        inOrder = inOrder && block > last;
        last = block;
        ++received;
    }
    void onRefreshAll(sorrel::plugin::Redraw now) override
    {
        refreshedAfterLoss = refreshedAfterLoss || now == sorrel::plugin::Redraw::Now;
    }

    int received = 0;
    int last = -1;
    bool inOrder = true;
    bool refreshedAfterLoss = false;
};

} // namespace

TEST(EditorNotices, TheUiTickDrainsWhileTheAudioThreadPlays)
{
    sorrel::vst2::Adapter instrument(&host);
    ASSERT_TRUE(instrument.initialize());
    instrument.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    CountingEditor editor;
    instrument.instrument().notices().drain(editor); // what initialisation told it
    editor = CountingEditor{};

    std::atomic<bool> playing{true};
    std::thread audio([&] {
        std::vector<float> left(kBlock), right(kBlock);
        float* outputs[2] = {left.data(), right.data()};
        for (int b = 0; b < kBlocks; ++b) {
            VstMidiEvent note{};
            note.type = kVstMidiType;
            note.byteSize = sizeof note;
            note.midiData[0] = static_cast<char>(0x90);
            note.midiData[1] = static_cast<char>(36 + b % 48);
            note.midiData[2] = 100;
            VstMidiEvent controller = note;
            controller.midiData[0] = static_cast<char>(0xB0);
            controller.midiData[1] = static_cast<char>(kFirstController + b / 128);
            controller.midiData[2] = static_cast<char>(b % 128);
            VstEvents events{};
            events.numEvents = 2;
            events.events[0] = reinterpret_cast<VstEvent*>(&note);
            events.events[1] = reinterpret_cast<VstEvent*>(&controller);
            instrument.processEvents(&events);
            instrument.setParameter(kParamVcfCutoff, static_cast<float>(b % 100) / 100.0f);
            instrument.processReplacing(nullptr, outputs, kBlock);
        }
        playing = false;
    });
    while (playing) {
        instrument.instrument().notices().drain(editor);
        std::this_thread::yield();
    }
    audio.join();
    instrument.instrument().notices().drain(editor);

    EXPECT_TRUE(editor.inOrder);
    EXPECT_GT(editor.received, 0);
    EXPECT_TRUE(editor.received == kBlocks || editor.refreshedAfterLoss) << editor.received;
}
