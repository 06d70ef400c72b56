// Receives the window's keyboard focus while a text field edits: focus changes,
// keys with the toolkit's codes (28 left, 29 right, 30 up, 31 down, 127 Delete,
// other keys their virtual-key code) and characters 32-127.
#pragma once

#include "toolkit/core/MoxModifiers.h"

#include <cstdint>

class CMoxKeyFocus;

class CMoxKeyFocusListener {
public:
    virtual ~CMoxKeyFocusListener() = default;
    virtual void OnFocusGained(CMoxKeyFocus*, std::uint32_t, std::uint32_t) {}
    virtual void OnFocusLost(CMoxKeyFocus*, std::uint32_t, std::uint32_t) {}
    virtual bool OnFocusKeyDown(CMoxKeyFocus*, std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    // A key held down: by default the same as a press.
    virtual bool OnFocusKeyRepeat(CMoxKeyFocus* focus, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers)
    {
        return OnFocusKeyDown(focus, code, data, modifiers);
    }
    virtual bool OnFocusKeyUp(CMoxKeyFocus*, std::uint32_t, std::uint32_t, MoxModifiers) { return false; }
    virtual bool OnFocusChar(CMoxKeyFocus*, std::uint32_t, std::uint32_t) { return false; }
};
