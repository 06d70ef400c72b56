// How a change reaches the screen. Dirty: whether it marks what it touches for redraw (a
// caller that redraws a whole layer afterwards, or sets a control up before it shows, leaves
// the marking out). Paint: whether the window paints the area at once or with its next tick.
// Update: whether a control draws only when marked or always.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

enum class Dirty : std::uint8_t { Leave, Mark };
enum class Paint : std::uint8_t { Later, Now };
enum class Update : std::uint8_t { IfDirty, Always };

} // namespace sorrel::toolkit
