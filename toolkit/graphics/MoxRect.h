// A rectangle in logical pixels; right and bottom are exclusive, so a point is
// inside when left <= x < right and top <= y < bottom.
#pragma once

#include "toolkit/graphics/MoxPoint.h"

#include <algorithm>
#include <cstdint>

struct CMoxRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    static constexpr CMoxRect FromSize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
    {
        return {x, y, x + width, y + height};
    }

    constexpr std::int32_t Width() const { return right - left; }
    constexpr std::int32_t Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    constexpr bool Contains(std::int32_t x, std::int32_t y) const
    {
        return left <= x && x < right && top <= y && y < bottom;
    }
    constexpr bool Contains(const CMoxRect& other) const
    {
        return left <= other.left && top <= other.top && other.right <= right && other.bottom <= bottom;
    }
    constexpr CMoxRect Offset(std::int32_t dx, std::int32_t dy) const
    {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr CMoxRect Inflate(std::int32_t by) const { return {left - by, top - by, right + by, bottom + by}; }
    // The smallest rectangle holding both.
    constexpr CMoxRect Union(const CMoxRect& other) const
    {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    // Empty (possibly with negative size) when they do not overlap.
    constexpr CMoxRect Intersect(const CMoxRect& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }

    friend bool operator==(const CMoxRect&, const CMoxRect&) = default;
};
