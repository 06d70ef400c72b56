// A toolkit window on the headless platform with the mouse and key routers of
// this thread, and events injected as the system would send them.
#pragma once

#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/core/ControlListener.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/Window.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/headless/NativeWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorrel::test {

// Routers are created before the window opens and released after it closes, in reverse order. The
// base class is built first, so platform, module and log sink stay set for the window's whole
// life.
class WindowFixture : public ToolkitFixture {
public:
    explicit WindowFixture(int width = 200, int height = 120, toolkit::Scale scale = 1)
    {
        toolkit::MouseRouter::create();
        toolkit::KeyRouter::create();
        // opened keeps the result; EXPECT_TRUE reports a failure without stopping the test.
        opened = window.openWindow(7, width, height, scale);
        EXPECT_TRUE(opened);
    }
    ~WindowFixture()
    {
        window.closeWindow();
        toolkit::KeyRouter::release();
        toolkit::MouseRouter::release();
    }

    // An unchecked static_cast: it needs an open window whose native window is the headless one.
    toolkit::headless::NativeWindow& native() const { return static_cast<toolkit::headless::NativeWindow&>(*window.getNativeWindow()); }

    // Sets kind, button, position and modifiers; other event fields keep their defaults.
    void mouse(toolkit::EventKind kind, int x, int y, toolkit::Modifiers modifiers = 0, toolkit::MouseButton button = toolkit::MouseButton::Left)
    {
        toolkit::NativeEvent event;
        event.kind = kind;
        event.button = button;
        event.x = x;
        event.y = y;
        event.modifiers = modifiers;
        native().inject(event);
    }
    void press(int x, int y, toolkit::Modifiers modifiers = 0) { mouse(toolkit::EventKind::ButtonDown, x, y, modifiers); }
    void release(int x, int y, toolkit::Modifiers modifiers = 0) { mouse(toolkit::EventKind::ButtonUp, x, y, modifiers); }
    void move(int x, int y, toolkit::Modifiers modifiers = 0) { mouse(toolkit::EventKind::Motion, x, y, modifiers); }
    // Sends no modifiers and always uses the left button.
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
        native().inject(event);
    }
    void key(toolkit::EventKind kind, std::uint32_t key, toolkit::Modifiers modifiers = 0, bool repeat = false)
    {
        toolkit::NativeEvent event;
        event.kind = kind;
        event.key = key;
        event.modifiers = modifiers;
        event.repeat = repeat;
        native().inject(event);
    }
    void type(const std::string& text)
    {
        // Each byte becomes a Char event. The unsigned char cast keeps bytes above 127 as 128 to
        // 255 rather than sign-extending them.
        for (const char c : text)
            key(toolkit::EventKind::Char, static_cast<unsigned char>(c));
    }
    // The idle tick: pending areas are composited and painted.
    void tick()
    {
        // Flushing comes first so the expose paints the areas just composited.
        window.flushDirtyRects();
        native().deliverExpose();
    }

    toolkit::Window window;
    bool opened = false;
};

// Writes every call of a control as a line: "begin 3", "value -2147483645",
// "end", "text abc" and so on.
class RecordingControlListener : public toolkit::ControlListener {
public:
    void onValueChanged(toolkit::Control*, std::int32_t value) override { calls.push_back("value " + std::to_string(value)); }
    void onTextChanged(toolkit::Control*, const char* text) override { calls.push_back(std::string("text ") + text); }
    // value is written even when hasDefault is false; only the return value says whether a default
    // exists.
    bool getDefaultValue(toolkit::Control*, std::int32_t& value) override
    {
        value = defaultValue;
        return hasDefault;
    }
    void onBeginEdit(toolkit::Control*, std::int32_t value) override { calls.push_back("begin " + std::to_string(value)); }
    void onEndEdit(toolkit::Control*) override { calls.push_back("end"); }
    // Not logged; takePress alone decides whether the pre-press handler claims the press.
    bool onPreLButtonDown(toolkit::Control*, int, int, toolkit::Modifiers) override { return takePress; }
    bool onControlRButtonDown(toolkit::Control*, int x, int y, toolkit::Modifiers) override
    {
        calls.push_back("right " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    void onControlFocusGained(toolkit::Control*) override { calls.push_back("focus"); }
    void onControlFocusLost(toolkit::Control*) override { calls.push_back("focus lost"); }

    // The calls so far, then forgotten.
    std::vector<std::string> take()
    {
        // Moving out then clearing leaves calls empty, as a moved-from vector is valid but
        // unspecified.
        std::vector<std::string> taken = std::move(calls);
        calls.clear();
        return taken;
    }

    std::vector<std::string> calls;
    bool hasDefault = false;
    std::int32_t defaultValue = 0;
    bool takePress = false;
};

// Sets the top bit and prints the result as a signed 32-bit value. E.g. pressed(3) gives "value
// -2147483645".
inline std::string pressed(int value) { return "value " + std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | 0x80000000u)); }

} // namespace sorrel::test
