// The modifier set passed with every mouse and key event: 1 Shift, 2 Control, 4 Alt.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

using Modifiers = std::uint32_t;

} // namespace sorrel::toolkit
