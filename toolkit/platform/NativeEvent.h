// What a native window reports to the toolkit, in the window's logical (1x)
// client coordinates.
#pragma once

#include "toolkit/graphics/Rect.h"

#include <cstdint>

namespace sorrel::toolkit {

enum class EventKind {
    ButtonDown,
    ButtonDoubleClick, // a second press soon after the first, in place of its ButtonDown
    ButtonUp,
    Motion,
    Leave,      // the pointer left the window
    Wheel,      // wheelDelta: multiples of 120 per notch, positive away from the user
    KeyDown,    // key: a virtual-key code (KeyCode or the key's upper-case letter or digit)
    KeyUp,
    Char,       // key: the character the key produced
    FocusIn,
    FocusOut,
    Expose,     // area needs painting
    Size,       // area: (0, 0, new width, new height)
    CaptureLost, // the pointer grab was taken away
    Tick         // the window's own timer (startTicks)
};

enum class MouseButton { Left, Middle, Right };

// Modifier bits of mouse and key events.
enum Modifier : std::uint32_t {
    kShift = 1,
    kControl = 2,
    kAlt = 4,
};

// Virtual-key codes that the toolkit handles by name.
enum KeyCode : std::uint32_t {
    kKeyBack = 8,
    kKeyTab = 9,
    kKeyReturn = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyDelete = 46,
};

struct NativeEvent {
    EventKind kind = EventKind::Motion;
    MouseButton button = MouseButton::Left;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheelDelta = 0;
    std::uint32_t key = 0;
    std::uint32_t modifiers = 0;
    bool repeat = false; // a key-down repeated while held
    Rect area;
};

} // namespace sorrel::toolkit
