// Receives the window's keyboard focus while a text field edits: focus changes,
// keys with the toolkit's codes (28 left, 29 right, 30 up, 31 down, 127 Delete,
// other keys their virtual-key code) and characters 32-127.
#pragma once

#include "toolkit/core/Modifiers.h"

#include <cstdint>

namespace sorrel::toolkit {

class KeyFocus;

class KeyFocusListener {
public:
    virtual ~KeyFocusListener() = default;
    virtual void onFocusGained(KeyFocus*, std::uint32_t, std::uint32_t) {}
    virtual void onFocusLost(KeyFocus*, std::uint32_t, std::uint32_t) {}
    virtual bool onFocusKeyDown(KeyFocus*, std::uint32_t, std::uint32_t, Modifiers) { return false; }
    // A key held down: by default the same as a press.
    virtual bool onFocusKeyRepeat(KeyFocus* focus, std::uint32_t code, std::uint32_t data, Modifiers modifiers)
    {
        return onFocusKeyDown(focus, code, data, modifiers);
    }
    virtual bool onFocusKeyUp(KeyFocus*, std::uint32_t, std::uint32_t, Modifiers) { return false; }
    virtual bool onFocusChar(KeyFocus*, std::uint32_t, std::uint32_t) { return false; }
    // Whether a press at this screen point lands on the holder itself.
    virtual bool containsScreenPoint(int, int) const { return false; }
};

} // namespace sorrel::toolkit
