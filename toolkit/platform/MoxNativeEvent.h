// What a native window reports to the toolkit, in the window's logical (1x)
// client coordinates.
#pragma once

#include "toolkit/graphics/MoxRect.h"

#include <cstdint>

enum class MoxEventKind {
    ButtonDown,
    ButtonDoubleClick, // a second press soon after the first, in place of its ButtonDown
    ButtonUp,
    Motion,
    Wheel,      // wheelDelta: multiples of 120 per notch, positive away from the user
    KeyDown,    // key: a virtual-key code (MoxKeyCode or the key's upper-case letter or digit)
    KeyUp,
    Char,       // key: the character the key produced
    FocusIn,
    FocusOut,
    Expose,     // area needs painting
    Size,       // area: (0, 0, new width, new height)
    CaptureLost // the pointer grab was taken away
};

enum class MoxButton { Left, Middle, Right };

// Modifier bits of mouse and key events.
enum MoxModifier : std::uint32_t {
    kMoxShift = 1,
    kMoxControl = 2,
    kMoxAlt = 4,
};

// Virtual-key codes that the toolkit handles by name.
enum MoxKeyCode : std::uint32_t {
    kMoxKeyBack = 8,
    kMoxKeyReturn = 13,
    kMoxKeyEscape = 27,
    kMoxKeySpace = 32,
    kMoxKeyLeft = 37,
    kMoxKeyUp = 38,
    kMoxKeyRight = 39,
    kMoxKeyDown = 40,
    kMoxKeyDelete = 46,
};

struct MoxNativeEvent {
    MoxEventKind kind = MoxEventKind::Motion;
    MoxButton button = MoxButton::Left;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t wheelDelta = 0;
    std::uint32_t key = 0;
    std::uint32_t modifiers = 0;
    bool repeat = false; // a key-down repeated while held
    CMoxRect area;
};
