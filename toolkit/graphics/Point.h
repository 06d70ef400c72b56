// A pixel position in logical (1x) coordinates.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace sorrel::toolkit
