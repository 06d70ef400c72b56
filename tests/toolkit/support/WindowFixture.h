// A toolkit window on the headless platform with the mouse and key routers of
// this thread, and events injected as the system would send them.
#pragma once

#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/core/MoxKey.h"
#include "toolkit/core/MoxMouse.h"
#include "toolkit/core/MoxWindow.h"
#include "toolkit/platform/MoxNativeEvent.h"
#include "toolkit/platform/headless/MoxHeadlessWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorrel::test {

class WindowFixture : public ToolkitFixture {
public:
    explicit WindowFixture(int width = 200, int height = 120, int scale = 1)
    {
        CMoxMouse::create();
        CMoxKey::create();
        opened = window.Open(7, width, height, scale);
        EXPECT_TRUE(opened);
    }
    ~WindowFixture()
    {
        window.Close();
        CMoxKey::release();
        CMoxMouse::release();
    }

    CMoxHeadlessWindow& Native() const { return static_cast<CMoxHeadlessWindow&>(*window.GetNativeWindow()); }

    void Mouse(MoxEventKind kind, int x, int y, MoxModifiers modifiers = 0, MoxButton button = MoxButton::Left)
    {
        MoxNativeEvent event;
        event.kind = kind;
        event.button = button;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        Native().Inject(event);
    }
    void Press(int x, int y, MoxModifiers modifiers = 0) { Mouse(MoxEventKind::ButtonDown, x, y, modifiers); }
    void release(int x, int y, MoxModifiers modifiers = 0) { Mouse(MoxEventKind::ButtonUp, x, y, modifiers); }
    void Move(int x, int y, MoxModifiers modifiers = 0) { Mouse(MoxEventKind::Motion, x, y, modifiers); }
    void DoubleClick(int x, int y) { Mouse(MoxEventKind::ButtonDoubleClick, x, y); }
    void Key(MoxEventKind kind, std::uint32_t key, MoxModifiers modifiers = 0, bool repeat = false)
    {
        MoxNativeEvent event;
        event.kind = kind;
        event.key = key;
        event.modifiers = modifiers;
        event.repeat = repeat;
        Native().Inject(event);
    }
    void Type(const std::string& text)
    {
        for (const char c : text)
            Key(MoxEventKind::Char, static_cast<unsigned char>(c));
    }
    // The idle tick: pending areas are composited and painted.
    void tick()
    {
        window.FlushDirtyRects();
        Native().DeliverExpose();
    }

    CMoxWindow window;
    bool opened = false;
};

// Writes every call of a control as a line: "begin 3", "value -2147483645",
// "end", "text abc" and so on.
class RecordingControlListener : public CMoxControlListener {
public:
    void OnValueChanged(CMoxControl*, std::int32_t value) override { calls.push_back("value " + std::to_string(value)); }
    void OnTextChanged(CMoxControl*, const char* text) override { calls.push_back(std::string("text ") + text); }
    bool GetDefaultValue(CMoxControl*, std::int32_t& value) override
    {
        value = defaultValue;
        return hasDefault;
    }
    void OnBeginEdit(CMoxControl*, std::int32_t value) override { calls.push_back("begin " + std::to_string(value)); }
    void OnEndEdit(CMoxControl*) override { calls.push_back("end"); }
    bool OnPreLButtonDown(CMoxControl*, int, int, MoxModifiers) override { return takePress; }
    bool OnControlRButtonDown(CMoxControl*, int x, int y, MoxModifiers) override
    {
        calls.push_back("right " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    void OnControlFocusGained(CMoxControl*) override { calls.push_back("focus"); }
    void OnControlFocusLost(CMoxControl*) override { calls.push_back("focus lost"); }

    // The calls so far, then forgotten.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken = std::move(calls);
        calls.clear();
        return taken;
    }

    std::vector<std::string> calls;
    bool hasDefault = false;
    std::int32_t defaultValue = 0;
    bool takePress = false;
};

inline std::string Pressed(int value) { return "value " + std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | 0x80000000u)); }

} // namespace sorrel::test
