// What a control tells its owner. Every operation has an empty default; the
// queries answer false.
#pragma once

#include "toolkit/core/MoxModifiers.h"

#include <cstdint>

class CMoxControl;

class CMoxControlListener {
public:
    virtual ~CMoxControlListener() = default;

    // The user moved the control. The control does not keep the value itself: the
    // owner decides and writes it back with SetIndex.
    virtual void OnValueChanged(CMoxControl*, std::int32_t) {}
    // The edit text committed a text.
    virtual void OnTextChanged(CMoxControl*, const char*) {}
    // Control-click on a knob or wheel: true with a value makes it jump there.
    virtual bool GetDefaultValue(CMoxControl*, std::int32_t&) { return false; }
    // A gesture starts (some controls pass their first value) and ends.
    virtual void OnBeginEdit(CMoxControl*, std::int32_t) {}
    virtual void OnEndEdit(CMoxControl*) {}
    // Asked before the control handles a press, double click or release; true
    // keeps the control from handling it.
    virtual bool OnPreLButtonDown(CMoxControl*, int, int, MoxModifiers) { return false; }
    virtual bool OnPreLButtonDblClk(CMoxControl*, int, int, MoxModifiers) { return false; }
    virtual bool OnPreLButtonUp(CMoxControl*, int, int, MoxModifiers) { return false; }
    // A right press on a control.
    virtual bool OnControlRButtonDown(CMoxControl*, int, int, MoxModifiers) { return false; }
    // Before the control handles a move; true suppresses it.
    virtual bool OnPreMouseMove(CMoxControl*, int, int, MoxModifiers) { return false; }
    virtual void OnControlFocusGained(CMoxControl*) {}
    virtual void OnControlFocusLost(CMoxControl*) {}
    // Keys through the window's key focus; true consumes them.
    virtual bool OnControlKeyDown(CMoxControl*, std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnControlKeyRepeat(CMoxControl*, std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnControlKeyUp(CMoxControl*, std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnControlChar(CMoxControl*, std::uint32_t, std::uint32_t) { return false; }
};
