// Where a popup menu opens: at the place asked for, inside the screen, unless the
// pointer would then lie over it; then a few pixels beside the pointer, so that
// the press that opened the menu never rests on an item.
#pragma once

#include "toolkit/graphics/Rect.h"

namespace sorrel::toolkit {

// Pixels from the pointer to the menu's nearest edge when the menu moves aside.
inline constexpr int kMenuPointerGap = 4;

// The menu's screen rectangle for the wanted one, all in logical screen pixels.
Rect placeMenu(Rect wanted, Point pointer, Rect screen);

} // namespace sorrel::toolkit
