// Pixel geometry of the editor's layout tables, in logical (scale 1) pixels.
#pragma once

#include <cstdint>

namespace sorrel::layout {

struct Point {
    int x;
    int y;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;

    constexpr int right() const { return x + width; }
    constexpr int bottom() const { return y + height; }
    constexpr bool contains(const Rect& other) const
    {
        return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
    }
    constexpr bool overlaps(const Rect& other) const
    {
        return other.x < right() && x < other.right() && other.y < bottom() && y < other.bottom();
    }
};

// Control tags are four-character codes with the first character in the top byte.
constexpr std::uint32_t fourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16 |
           std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint32_t(std::uint8_t(code[3]));
}

// Colours are 0xAARRGGBB words with straight alpha.
using Argb = std::uint32_t;

} // namespace sorrel::layout
