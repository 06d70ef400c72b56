// A rectangle in logical pixels; right and bottom are exclusive, so a point is
// inside when left <= x < right and top <= y < bottom.
#pragma once

#include "toolkit/graphics/Point.h"

#include <algorithm>
#include <cstdint>

namespace sorrel::toolkit {

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    static constexpr Rect fromSize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        return {x, y, x + width, y + height};
    }

    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    constexpr bool isEmpty() const { return width() <= 0 || height() <= 0; }
    constexpr bool contains(std::int32_t x, std::int32_t y) const
    {
        return left <= x && x < right && top <= y && y < bottom;
    }
    constexpr bool contains(const Rect& other) const
    {
        return left <= other.left && top <= other.top && other.right <= right && other.bottom <= bottom;
    }
    constexpr Rect offset(std::int32_t dx, std::int32_t dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr Rect inflate(std::int32_t by) const { return {left - by, top - by, right + by, bottom + by}; }
    // The smallest rectangle holding both.
    constexpr Rect unite(const Rect& other) const
    {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    // Empty (possibly with negative size) when they do not overlap.
    constexpr Rect intersect(const Rect& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

} // namespace sorrel::toolkit
