// The audio-thread calls of Sorrel.so make no heap call and take no lock over a long
// render that plays notes and changes parameters, programs, arpeggio and effect
// modes. The instance lock that these calls take at entry is a semaphore without a
// mutex behind it and is not counted; every mutex, rwlock, spin lock and POSIX
// semaphore is.
#include "tests/robustness/AudioThreadProbe.h"
#include "tests/support/MidiEventBlock.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/vst2/Adapter.h"
#include "plugin/vst2/abi/VstAbi.h"
#include "host/VstModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

// Last: Xlib defines names that other headers use.
#include "tests/support/XvfbDisplay.h"

using sorrel::test::AudioThreadProbe;
using sorrel::test::MidiEventBlock;

namespace {

constexpr int kBlock = 256;
constexpr double kSampleRate = 44100.0;
constexpr int kBlocks = 60 * 44100 / kBlock; // one minute

// A host that answers without allocating or locking, so that everything counted
// belongs to the plug-in.
VstTimeInfo timeInfo{};

VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode) {
    case audioMasterVersion:
        return 2400;
    case audioMasterGetTime:
        return reinterpret_cast<VstIntPtr>(&timeInfo);
    case audioMasterGetSampleRate:
        return static_cast<VstIntPtr>(kSampleRate);
    case audioMasterGetBlockSize:
        return kBlock;
    default:
        return 0;
    }
}

struct ParameterChange {
    VstInt32 index;
    float value;
};

// Notes, chords, controllers, bends, program changes and panics, seeded.
std::vector<MidiEventBlock> scriptMidi(std::mt19937& random)
{
    std::vector<MidiEventBlock> blocks(kBlocks);
    std::uniform_int_distribution<int> key(24, 100), offset(0, kBlock - 1), value(0, 127);
    std::vector<int> held;
    for (int b = 0; b < kBlocks; ++b) {
        MidiEventBlock& block = blocks[static_cast<std::size_t>(b)];
        if (b % 7 == 0) {
            for (int n = 0; n < 3; ++n) {
                held.push_back(key(random));
                block.add(offset(random), 0x90, held.back(), 1 + value(random) % 127);
            }
        }
        if (b % 11 == 0 && !held.empty()) {
            block.add(offset(random), 0x80, held.front(), 64);
            held.erase(held.begin());
        }
        if (b % 5 == 0)
            block.add(offset(random), 0xB0, value(random) % 96, value(random)); // mapped controllers
        if (b % 13 == 0)
            block.add(offset(random), 0xE0, value(random), value(random));
        if (b % 17 == 0)
            block.add(offset(random), 0xD0, value(random), 0);
        if (b % 150 == 0)
            block.add(0, 0xC0, value(random) % 32, 0);
        if (b % 400 == 399) {
            block.add(offset(random), 0xB0, 123, 0);
            held.clear();
        }
    }
    return blocks;
}

// Every automatable parameter at random, and the arpeggio and effect mode swept
// through their steps while notes sound.
std::vector<std::vector<ParameterChange>> scriptParameters(std::mt19937& random, VstInt32 count)
{
    std::vector<std::vector<ParameterChange>> blocks(kBlocks);
    std::uniform_int_distribution<VstInt32> index(0, count - 1);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (int b = 0; b < kBlocks; ++b) {
        auto& changes = blocks[static_cast<std::size_t>(b)];
        if (b % 3 == 0)
            changes.push_back({index(random), value(random)});
        if (b % 64 == 0) {
            const int step = b / 64;
            changes.push_back({sorrel::kParamFxMode, static_cast<float>(step % 4) / 3.0f});
            changes.push_back({sorrel::kParamArpeggio, (step / 4) % 2 == 0 ? 1.0f : 0.0f});
            changes.push_back({sorrel::kParamHold, (step / 8) % 2 == 0 ? 0.0f : 1.0f});
        }
    }
    return blocks;
}

} // namespace

class RealTimeSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        timeInfo = {};
        timeInfo.sampleRate = kSampleRate;
        timeInfo.tempo = 132.0;
        timeInfo.flags = kVstTempoValid | kVstPpqPosValid | kVstTransportPlaying;
        effect = module.entry()(&quietHost);
        ASSERT_NE(effect, nullptr);
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, nullptr, static_cast<float>(kSampleRate));
        dispatch(effSetBlockSize, kBlock);
        dispatch(effMainsChanged, 1);
        AudioThreadProbe::reset();
    }
    void TearDown() override
    {
        if (effect == nullptr)
            return;
        dispatch(effMainsChanged, 0);
        dispatch(effClose);
    }

    VstIntPtr dispatch(VstInt32 opcode, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, 0, value, ptr, opt);
    }

    sorrel::host::VstModule module{SORREL_MODULE_PATH};
    AEffect* effect = nullptr;
};

// Without this the zero counts below would prove nothing.
TEST_F(RealTimeSafety, ProbeSeesTheModulesHeapCalls)
{
    void* chunk = nullptr;
    {
        AudioThreadProbe probe;
        dispatch(effGetChunk, 0, &chunk); // the first bank chunk allocates its buffer
    }
    EXPECT_GT(AudioThreadProbe::totals().allocations, 0u);
}

TEST_F(RealTimeSafety, ProcessCallsNeitherAllocateNorLock)
{
    std::mt19937 random(20240);
    std::vector<MidiEventBlock> midi = scriptMidi(random);
    std::vector<VstEvents*> events;
    for (MidiEventBlock& block : midi)
        events.push_back(block.events());
    const auto parameters = scriptParameters(random, effect->numParams);
    std::array<std::vector<float>, 2> output{std::vector<float>(kBlock), std::vector<float>(kBlock)};
    float* outputs[2] = {output[0].data(), output[1].data()};

    // With the editor open, whose thread draws and reads the instance meanwhile.
    sorrel::test::XvfbDisplay xvfb;
    if (xvfb.display() != nullptr) {
        EXPECT_EQ(dispatch(effEditOpen, 0, reinterpret_cast<void*>(xvfb.makeParent(792, 452))), 1);
    }

    float loudest = 0.0f;
    for (int b = 0; b < kBlocks; ++b) {
        AudioThreadProbe probe;
        for (const ParameterChange& change : parameters[static_cast<std::size_t>(b)])
            effect->setParameter(effect, change.index, change.value);
        dispatch(effProcessEvents, 0, events[static_cast<std::size_t>(b)]);
        if (b % 2 == 0)
            effect->processReplacing(effect, nullptr, outputs, kBlock);
        else
            effect->process(effect, nullptr, outputs, kBlock);
        for (const auto& channel : output)
            for (float sample : channel)
                loudest = std::max(loudest, std::fabs(sample));
        timeInfo.samplePos += kBlock;
        timeInfo.ppqPos = timeInfo.samplePos / kSampleRate * timeInfo.tempo / 60.0;
    }

    const auto counts = AudioThreadProbe::totals();
    EXPECT_GT(loudest, 0.01f); // it played
    EXPECT_EQ(counts.allocations, 0u);
    EXPECT_EQ(counts.frees, 0u);
    EXPECT_EQ(counts.locks, 0u);
    dispatch(effEditClose);
}

namespace {

// Writes a log, as a real editor allocates and draws.
struct LoggingEditor : sorrel::plugin::InstrumentListener {
    void onNoteOn(int key, int) override { log.push_back("on " + std::to_string(key)); }
    void onNoteOff(int key) override { log.push_back("off " + std::to_string(key)); }
    void onControlChangeReceived(int controller, int) override { log.push_back("cc " + std::to_string(controller)); }
    void onParameterChanged(int index, float) override { log.push_back("parameter " + std::to_string(index)); }
    void onTempoChanged(float tempo) override { log.push_back("tempo " + std::to_string(static_cast<int>(tempo))); }
    void onProgramChanged(int program) override { log.push_back("program " + std::to_string(program)); }

    bool saw(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    std::vector<std::string> log;
};

} // namespace

// What the plug-in tells its editor while the host plays (notes, controllers,
// automation, tempo, program changes) leaves the audio thread without a heap call
// or a lock, and the editor's tick receives it all on its own time.
TEST(EditorNoticesRealTime, TheAudioThreadHandsNoticesOverWithoutHeapCallsOrLocks)
{
    constexpr int kNoticeBlocks = 64;
    constexpr VstInt32 kCutoff = 7;
    timeInfo = {};
    timeInfo.flags = kVstTempoValid;
    sorrel::vst2::Adapter instrument(&quietHost);
    ASSERT_TRUE(instrument.initialize());
    instrument.dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
    LoggingEditor editor;

    std::vector<MidiEventBlock> midi(kNoticeBlocks);
    std::vector<VstEvents*> events;
    for (int b = 0; b < kNoticeBlocks; ++b) {
        MidiEventBlock& block = midi[static_cast<std::size_t>(b)];
        block.add(0, 0x90, 60 + b % 12, 100);
        block.add(10, 0x80, 60 + (b + 11) % 12, 0);
        block.add(20, 0xB0, 74, b % 128);
        block.add(30, 0xC0, b % 2, 0);
        events.push_back(block.events());
    }
    std::array<std::vector<float>, 2> output{std::vector<float>(kBlock), std::vector<float>(kBlock)};
    float* outputs[2] = {output[0].data(), output[1].data()};

    AudioThreadProbe::reset();
    for (int b = 0; b < kNoticeBlocks; ++b) {
        timeInfo.tempo = 100.0 + b;
        {
            AudioThreadProbe probe;
            instrument.setParameter(kCutoff, static_cast<float>(b) / kNoticeBlocks);
            instrument.processEvents(events[static_cast<std::size_t>(b)]);
            instrument.processReplacing(nullptr, outputs, kBlock);
        }
        if (b % 4 == 3)
            instrument.instrument().notices().drain(editor); // the editor's tick, every fourth block
    }
    const auto counts = AudioThreadProbe::totals();
    EXPECT_EQ(counts.allocations, 0u);
    EXPECT_EQ(counts.frees, 0u);
    EXPECT_EQ(counts.locks, 0u);

    EXPECT_TRUE(editor.saw("on 60"));
    EXPECT_TRUE(editor.saw("off 71"));
    EXPECT_TRUE(editor.saw("cc 74"));
    EXPECT_TRUE(editor.saw("parameter 7"));
    EXPECT_TRUE(editor.saw("tempo 163"));
    EXPECT_TRUE(editor.saw("program 1"));
}
