// What a control tells its owner. Every operation has an empty default; the
// queries answer false.
#pragma once

#include "toolkit/core/Modifiers.h"

#include <cstdint>

namespace sorrel::toolkit {

class Control;

class ControlListener {
public:
    virtual ~ControlListener() = default;

    // The user moved the control. The control does not keep the value itself: the
    // owner decides and writes it back with setIndex.
    virtual void onValueChanged(Control*, std::int32_t) {}
    // The edit text committed a text.
    virtual void onTextChanged(Control*, const char*) {}
    // Control-click on a knob or wheel: true with a value makes it jump there.
    virtual bool getDefaultValue(Control*, std::int32_t&) { return false; }
    // A gesture starts (some controls pass their first value) and ends.
    virtual void onBeginEdit(Control*, std::int32_t) {}
    virtual void onEndEdit(Control*) {}
    // Asked before the control handles a press, double click or release; true
    // keeps the control from handling it.
    virtual bool onPreLButtonDown(Control*, int, int, Modifiers) { return false; }
    virtual bool onPreLButtonDblClk(Control*, int, int, Modifiers) { return false; }
    virtual bool onPreLButtonUp(Control*, int, int, Modifiers) { return false; }
    // A right press on a control.
    virtual bool onControlRButtonDown(Control*, int, int, Modifiers) { return false; }
    // Before the control handles a move; true suppresses it.
    virtual bool onPreMouseMove(Control*, int, int, Modifiers) { return false; }
    virtual void onControlFocusGained(Control*) {}
    virtual void onControlFocusLost(Control*) {}
    // Keys through the window's key focus; true consumes them.
    virtual bool onControlKeyDown(Control*, std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onControlKeyRepeat(Control*, std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onControlKeyUp(Control*, std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onControlChar(Control*, std::uint32_t, std::uint32_t) { return false; }
};

} // namespace sorrel::toolkit
