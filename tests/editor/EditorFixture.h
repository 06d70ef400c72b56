// A VST adapter made as a host makes it, with its host calls recorded, and its editor
// open in a headless window: tests inject mouse events, run the editor's tick and
// read the window's pixels.
#pragma once

#include "host/CallbackRouter.h"
#include "tests/support/DataFolders.h"
#include "host/HostContext.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "editor/frame/InstrumentFrame.h"
#include "plugin/instrument/EditorFactory.h"
#include "plugin/vst2/Adapter.h"
#include "editor/panels/MainPanel.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/headless/Platform.h"
#include "toolkit/platform/headless/NativeWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace sorrel::test {

// One plug-in instance and its host.
struct Instance {
    Instance()
    {
        {
            host::CallbackRouter::CreationScope scope(host);
            plugin = std::make_unique<vst2::Adapter>(&host::CallbackRouter::callback, &plugin::createEditor);
        }
        EXPECT_TRUE(plugin->initialize());
        host::CallbackRouter::attach(*plugin->getAeffect(), host);
        plugin->getAeffect()->dispatcher(plugin->getAeffect(), effMainsChanged, 0, 1, nullptr, 0.0f);
        host.clearCalls();
    }
    editor::InstrumentFrame& editor() const { return static_cast<editor::InstrumentFrame&>(*plugin->editorWindow()); }

    host::HostContext host;
    std::unique_ptr<vst2::Adapter> plugin;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        toolkit::setPlatform(&platform);
        toolkit::MouseRouter::create();
        toolkit::KeyRouter::create();
    }
    ~EditorTest() override
    {
        instances.clear();
        toolkit::KeyRouter::release();
        toolkit::MouseRouter::release();
        toolkit::setPlatform(nullptr);
    }

    // A new instance with its editor open at the scale; the first is the one the
    // helpers below drive.
    Instance& open(toolkit::Scale scale = 1)
    {
        instances.push_back(std::make_unique<Instance>());
        Instance& made = *instances.back();
        EXPECT_TRUE(made.editor().openWindow(7, 792, 452, scale));
        tick();
        return made;
    }

    Instance& first() const { return *instances.front(); }
    vst2::Adapter& plugin() const { return *first().plugin; }
    editor::InstrumentFrame& Editor() const { return first().editor(); }
    editor::MainPanel& mainPanel() const
    {
        auto* main = dynamic_cast<editor::MainPanel*>(Editor().views().getPanel());
        EXPECT_NE(main, nullptr);
        return *main;
    }
    toolkit::headless::NativeWindow& nativeOf(const editor::InstrumentFrame& editor) const
    {
        return static_cast<toolkit::headless::NativeWindow&>(*editor.getNativeWindow());
    }

    // The UI tick of every open editor: 16 ms pass, notices are drained, idle work
    // runs and what changed reaches the screen.
    void tick()
    {
        platform.advanceTicks(16);
        for (auto& instance : instances) {
            if (instance->editor().getNativeWindow() == nullptr)
                continue;
            instance->editor().onIdle();
            nativeOf(instance->editor()).deliverExpose();
        }
    }

    void mouse(toolkit::EventKind kind, int x, int y, toolkit::Modifiers modifiers = 0, toolkit::MouseButton button = toolkit::MouseButton::Left)
    {
        toolkit::NativeEvent event;
        event.kind = kind;
        event.button = button;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        nativeOf(Editor()).inject(event);
    }
    void press(int x, int y, toolkit::Modifiers modifiers = 0) { mouse(toolkit::EventKind::ButtonDown, x, y, modifiers); }
    void release(int x, int y) { mouse(toolkit::EventKind::ButtonUp, x, y); }
    void move(int x, int y, toolkit::Modifiers modifiers = 0) { mouse(toolkit::EventKind::Motion, x, y, modifiers); }
    void doubleClick(int x, int y) { mouse(toolkit::EventKind::ButtonDoubleClick, x, y); }
    // delta: multiples of 120 per notch, positive away from the user.
    void wheel(int x, int y, int delta, toolkit::Modifiers modifiers = 0)
    {
        toolkit::NativeEvent event;
        event.kind = toolkit::EventKind::Wheel;
        event.x = x;
        event.y = y;
        event.wheelDelta = delta;
        event.modifiers = modifiers;
        nativeOf(Editor()).inject(event);
    }
    void click(int x, int y, toolkit::Modifiers modifiers = 0)
    {
        press(x, y, modifiers);
        release(x, y);
    }
    void rightClick(int x, int y)
    {
        mouse(toolkit::EventKind::ButtonDown, x, y, 0, toolkit::MouseButton::Right);
        mouse(toolkit::EventKind::ButtonUp, x, y, 0, toolkit::MouseButton::Right);
    }

    // The host calls of one kind, in order.
    std::vector<host::HostCall> Calls(VstInt32 opcode) const
    {
        std::vector<host::HostCall> found;
        for (const host::HostCall& call : first().host.calls())
            if (call.opcode == opcode)
                found.push_back(call);
        return found;
    }

    // First, so that no instance meets the real default files.
    DataFolders folders;
    toolkit::headless::Platform platform;
    std::vector<std::unique_ptr<Instance>> instances;
};

} // namespace sorrel::test
