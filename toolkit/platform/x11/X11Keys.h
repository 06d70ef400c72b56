// X key events in the toolkit's terms: the virtual-key code and the character.
#pragma once

#include "toolkit/platform/x11/X11Xlib.h"

#include <cstdint>

namespace sorrel::toolkit::x11 {

struct Key {
    std::uint32_t virtualKey = 0; // 0: a key the toolkit does not know
    std::uint32_t character = 0;  // 0: the key makes no character
};

Key x11TranslateKey(XKeyEvent& event);
std::uint32_t x11Modifiers(unsigned state);

} // namespace sorrel::toolkit::x11
