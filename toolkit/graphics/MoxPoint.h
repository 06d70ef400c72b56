// A pixel position in logical (1x) coordinates.
#pragma once

#include <cstdint>

struct CMoxPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const CMoxPoint&, const CMoxPoint&) = default;
};
