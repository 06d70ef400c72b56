// The modifier set passed with every mouse and key event: 1 Shift, 2 Control, 4 Alt.
#pragma once

#include <cstdint>

using MoxModifiers = std::uint32_t;
