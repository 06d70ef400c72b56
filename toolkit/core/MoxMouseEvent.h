// One mouse event on its way through the routing: what happened, where, and with
// which modifiers.
#pragma once

#include "toolkit/core/MoxModifiers.h"

enum class MoxMouseEvent {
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

struct MoxMouseArgs {
    MoxMouseEvent event = MoxMouseEvent::MouseMove;
    int x = 0;
    int y = 0;
    MoxModifiers modifiers = 0;
    int wheelDelta = 0; // multiples of 120 per notch, positive away from the user

    // The same event at another point.
    MoxMouseArgs At(int atX, int atY) const
    {
        MoxMouseArgs moved = *this;
        moved.x = atX;
        moved.y = atY;
        return moved;
    }
};
