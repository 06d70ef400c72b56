// The editor of one instance works on its UI thread (events, ticks, drawing) while
// an audio thread renders, a host thread automates and a MIDI thread plays. Under
// ThreadSanitizer nothing may race; the audio thread never waits for drawing.
#include "tests/support/MidiEventBlock.h"
#include "editor/frame/InstrumentFrame.h"
#include "plugin/instrument/EditorFactory.h"
#include "plugin/vst2/Adapter.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/headless/Platform.h"
#include "toolkit/platform/headless/NativeWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Answers the version query with 2400 and every other opcode with zero, so any callback the
// plug-in makes from any of the threads below returns at once without host-side state.
VstIntPtr quietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Sets only the kind and position of the event before queueing it on the headless window.
void inject(sorrel::toolkit::headless::NativeWindow& window, sorrel::toolkit::EventKind kind, int x, int y)
{
    sorrel::toolkit::NativeEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    window.inject(event);
}

TEST(EditorThreads, TheEditorsThreadRunsBesideAudioAutomationAndMidi)
{
    sorrel::toolkit::headless::Platform platform;
    // The headless platform is installed globally before the adapter exists and removed only after
    // every thread has joined, so no thread can see it vanish.
    sorrel::toolkit::setPlatform(&platform);
    sorrel::vst2::Adapter plugin(&quietHost, &sorrel::plugin::createEditor);
    ASSERT_TRUE(plugin.initialize());
    plugin.getAeffect()->dispatcher(plugin.getAeffect(), effMainsChanged, 0, 1, nullptr, 0.0f);
    // The static cast relies on the editor built by createEditor being an InstrumentFrame.
    auto& editor = static_cast<sorrel::editor::InstrumentFrame&>(*plugin.editorWindow());

    // One flag stops the audio, automation and MIDI threads; it is set only after the UI thread
    // has finished all its rounds.
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(256), right(256);
        float* outputs[2] = {left.data(), right.data()};
        while (!stop.load()) {
            // Renders 256 frames with no input buffers, then pauses 500 microseconds, so rendering
            // overlaps every UI tick without hogging a core.
            plugin.processReplacing(nullptr, outputs, 256);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
    std::thread automation([&] {
        for (int step = 0; !stop.load(); ++step) {
            // Cycles indices 0 to 33 with values 0.00 to 1.00 in steps of 0.01; every 50th step
            // also switches program, cycling 0 to 31 (step 1550 gives program 31).
            plugin.setParameter(step % 34, static_cast<float>(step % 101) / 100.0f);
            if (step % 50 == 0)
                plugin.setProgram(step / 50 % 32);
            // Paced like a host, so that the lock is not always taken when the UI asks.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread midi([&] {
        for (int step = 0; !stop.load(); ++step) {
            sorrel::test::MidiEventBlock block;
            // Each block carries a note on, a note off for the key 30 further along the same
            // 61-key cycle, and controller 1, at offsets 0, 10 and 20.
            block.add(0, 0x90, static_cast<std::uint8_t>(36 + step % 61), 100);
            block.add(10, 0x80, static_cast<std::uint8_t>(36 + (step + 30) % 61), 0);
            block.add(20, 0xB0, 1, static_cast<std::uint8_t>(step % 128));
            plugin.processEvents(block.events());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    std::thread ui([&] {
        // The routers are created on the UI thread itself and live through all three open and
        // close rounds.
        sorrel::toolkit::MouseRouter::create();
        sorrel::toolkit::KeyRouter::create();
        for (int round = 0; round < 3; ++round) {
            // A failed assertion returns only from this lambda, skipping closeWindow and the
            // router release.
            ASSERT_TRUE(editor.openWindow(7, 792, 452, 1));
            auto& window = static_cast<sorrel::toolkit::headless::NativeWindow&>(*editor.getNativeWindow());
            for (int tick = 0; tick < 40; ++tick) {
                // A knob drag, a key played, a bank and program switch.
                inject(window, sorrel::toolkit::EventKind::ButtonDown, 52, 120);
                inject(window, sorrel::toolkit::EventKind::Motion, 40 + tick % 20, 112);
                inject(window, sorrel::toolkit::EventKind::ButtonUp, 40 + tick % 20, 112);
                // This click moves 10 pixels right each tick, from 97 at tick 0 to 487 at tick 39.
                inject(window, sorrel::toolkit::EventKind::ButtonDown, 97 + 10 * tick, 300);
                inject(window, sorrel::toolkit::EventKind::ButtonUp, 97 + 10 * tick, 300);
                if (tick % 10 == 0) {
                    inject(window, sorrel::toolkit::EventKind::ButtonDown, 600, 120);
                    inject(window, sorrel::toolkit::EventKind::ButtonUp, 600, 120);
                    inject(window, sorrel::toolkit::EventKind::ButtonDown, 590, 160);
                    inject(window, sorrel::toolkit::EventKind::ButtonUp, 590, 160);
                }
                // The headless clock moves 16 ticks before each idle call, so time-driven editor
                // work sees time pass on every tick.
                platform.advanceTicks(16);
                editor.onIdle();
                window.deliverExpose();
            }
            editor.closeWindow();
        }
        sorrel::toolkit::KeyRouter::release();
        sorrel::toolkit::MouseRouter::release();
    });
    // The UI thread is joined before stop is set, so the other threads keep running for the whole
    // of the editor's work.
    ui.join();
    stop.store(true);
    audio.join();
    automation.join();
    midi.join();
    sorrel::toolkit::setPlatform(nullptr);
}

} // namespace
