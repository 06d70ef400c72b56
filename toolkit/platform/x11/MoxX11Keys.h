// X key events in the toolkit's terms: the virtual-key code and the character.
#pragma once

#include "toolkit/platform/x11/MoxX11Xlib.h"

#include <cstdint>

struct MoxX11Key {
    std::uint32_t virtualKey = 0; // 0: a key the toolkit does not know
    std::uint32_t character = 0;  // 0: the key makes no character
};

MoxX11Key MoxX11TranslateKey(XKeyEvent& event);
std::uint32_t MoxX11Modifiers(unsigned state);
