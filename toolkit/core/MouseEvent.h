// One mouse event on its way through the routing: what happened, where, and with
// which modifiers.
#pragma once

#include "toolkit/core/Modifiers.h"

namespace sorrel::toolkit {

enum class MouseEvent {
    LButtonDown,
    LButtonDblClk,
    LButtonUp,
    RButtonDown,
    RButtonDblClk,
    RButtonUp,
    MButtonDown,
    MButtonDblClk,
    MButtonUp,
    MouseMove,
    MouseWheel,
};

struct MouseArgs {
    MouseEvent event = MouseEvent::MouseMove;
    int x = 0;
    int y = 0;
    Modifiers modifiers = 0;
    int wheelDelta = 0; // multiples of 120 per notch, positive away from the user

    // The same event at another point.
    MouseArgs at(int atX, int atY) const
    {
        MouseArgs moved = *this;
        moved.x = atX;
        moved.y = atY;
        return moved;
    }
};

} // namespace sorrel::toolkit
