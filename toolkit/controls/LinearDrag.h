// A vertical drag in whole steps, shared by the linear knob, the wheel and the
// edit text: a value off the step grid first snaps down to it (or up one step
// when the pointer moves down), then every pixel upward adds one step.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

inline std::int64_t linearDrag(std::int64_t accumulated, int pixelsUp, bool movingDown, int step)
{
    if (step > 1 && accumulated % step != 0) {
        std::int64_t snapped = accumulated / step * step;
        if (accumulated < 0)
            snapped -= step; // down means towards negative infinity
        accumulated = movingDown ? snapped + step : snapped;
    }
    return accumulated + std::int64_t{pixelsUp} * step;
}

} // namespace sorrel::toolkit
