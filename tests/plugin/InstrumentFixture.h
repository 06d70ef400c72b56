// A VST adapter made as the entry point makes it, with a scripted host callback and
// the editor notifications recorded.
#pragma once

#include "tests/support/DataFolders.h"
#include "tests/support/MidiEventBlock.h"
#include "engine/core/Engine.h"
#include "plugin/vst2/Adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sorrel::test {

// Keeps the editor notifications other than parameter changes, as text.
struct RecordingListener : plugin::InstrumentListener {
    void onProgramChanged(int program) override { log("program " + std::to_string(program)); }
    void onProgramNameChanged(const char* name) override { log(std::string("name ") + name); }
    void onControllerAssigned(int parameter, int controller) override
    {
        log("assigned " + std::to_string(parameter) + " " + std::to_string(controller));
    }
    void onEditedChanged(plugin::Edited edited) override { log(edited == plugin::Edited::Yes ? "edited" : "unedited"); }
    void onNoteOn(int key, int velocity) override { log("on " + std::to_string(key) + " " + std::to_string(velocity)); }
    void onNoteOff(int key) override { log("off " + std::to_string(key)); }
    void onControlChangeReceived(int controller, int value) override
    {
        log("cc " + std::to_string(controller) + " " + std::to_string(value));
    }
    void onAllSoundOff() override { log("all sound off"); }
    void onAllNotesReset() override { log("all notes reset"); }
    void onProgramWritten(int program) override { log("written " + std::to_string(program)); }
    void onGlobalChanged(int index, float value) override { globals.emplace_back(index, value); }
    void onChunkLoading() override { log("chunk loading"); }
    void onProgramsReloaded() override { log("programs reloaded"); }

    void log(std::string entry) { entries.push_back(std::move(entry)); }
    bool saw(const std::string& entry) const
    {
        for (const std::string& seen : entries)
            if (seen == entry)
                return true;
        return false;
    }

    std::vector<std::string> entries;
    std::vector<std::pair<int, float>> globals;
};

// Records parameter changes as they happen: through the notice queue the 96 changes of
// every program send would overflow it.
class RecordingInstrument : public plugin::Instrument {
public:
    using plugin::Instrument::Instrument;

    void notifyParameterChanged(int index, float value) override { notified.emplace_back(index, value); }

    std::vector<std::pair<int, float>> notified;
};

// Answers what the plug-in asks at creation; the product string is settable per test.
struct ScriptedHost {
    static inline std::string productString = "test-host";
    static inline VstTimeInfo timeInfo{};
    static inline bool timeInfoAvailable = false;
    static inline int updateDisplayCalls = 0;

    static VstIntPtr callback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float)
    {
        switch (opcode) {
        case audioMasterVersion:
            return 2400;
        case audioMasterGetProductString:
            productString.copy(static_cast<char*>(ptr), 63);
            return 1;
        case audioMasterGetTime:
            return timeInfoAvailable ? reinterpret_cast<VstIntPtr>(&timeInfo) : 0;
        case audioMasterUpdateDisplay:
            ++updateDisplayCalls;
            return 1;
        default:
            return 0;
        }
    }
};

class InstrumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        instrument = make();
        editorTick(); // the editor starts with what initialisation told it
        editor.entries.clear();
        editor.globals.clear();
    }
    void TearDown() override { ScriptedHost::productString = "test-host"; }

    static std::unique_ptr<vst2::Adapter> make()
    {
        auto made = std::make_unique<vst2::Adapter>(
            &ScriptedHost::callback, nullptr,
            [](plugin::Host& host) -> std::unique_ptr<plugin::Instrument> { return std::make_unique<RecordingInstrument>(host); });
        EXPECT_TRUE(made->initialize());
        static_cast<RecordingInstrument&>(made->instrument()).notified.clear();
        return made;
    }

    RecordingInstrument& recorded() { return static_cast<RecordingInstrument&>(instrument->instrument()); }

    void render(int frames)
    {
        std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
        float* outputs[2] = {left.data(), right.data()};
        instrument->processReplacing(nullptr, outputs, frames);
    }

    float value(int index) { return instrument->getParameter(index); }

    // What the editor's UI tick receives.
    void editorTick() { instrument->instrument().notices().drain(editor); }

    // One processEvents call with these MIDI messages at their frame offsets.
    struct Midi {
        VstInt32 offset;
        std::uint8_t status;
        std::uint8_t data1;
        std::uint8_t data2;
    };
    void midi(std::initializer_list<Midi> messages)
    {
        MidiEventBlock block;
        for (const Midi& m : messages)
            block.add(m.offset, m.status, m.data1, m.data2);
        instrument->processEvents(block.events());
    }

    // Resumed and rendered until the start-up mute is over, with an empty event queue.
    void resumeSettled()
    {
        instrument->dispatcher(effMainsChanged, 0, 1, nullptr, 0.0f);
        render(4096);
        ASSERT_EQ(instrument->instrument().engine()->pendingEventCount(), 0u);
    }

    std::uint32_t pendingEvents() { return instrument->instrument().engine()->pendingEventCount(); }

    // First, so that no instance of a test meets the real default files.
    DataFolders folders;
    std::unique_ptr<vst2::Adapter> instrument;
    RecordingListener editor;
};

} // namespace sorrel::test
