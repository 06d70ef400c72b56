// Small helpers for bitmaps in tests: fill from a function, compare, and the
// pixel-doubled copy that scale 2 must reproduce.
#pragma once

#include "toolkit/graphics/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace sorrel::test {

using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// A bitmap holding the logical image of the function, every pixel repeated
// over its device pixels above scale 1 (at 1.5 the last pixels also over the
// column and row the size rounds up to).
inline void fill(toolkit::Bitmap& bitmap, int width, int height, const PixelFunction& pixel)
{
    bitmap.create(width, height);
    const toolkit::Scale scale = bitmap.getScale();
    for (int y = 0; y < bitmap.getDeviceHeight(); ++y) {
        for (int x = 0; x < bitmap.getDeviceWidth(); ++x)
            bitmap.row(y)[x] = pixel(std::min(scale.toLogical(x), width - 1), std::min(scale.toLogical(y), height - 1));
    }
}

inline std::vector<std::uint32_t> pixels(const toolkit::Bitmap& bitmap)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < bitmap.getDeviceHeight(); ++y)
        pixels.insert(pixels.end(), bitmap.row(y), bitmap.row(y) + bitmap.getDeviceWidth());
    return pixels;
}

// Whether the scale-2 bitmap is the scale-1 bitmap with every pixel doubled.
inline bool isDoubled(const toolkit::Bitmap& single, const toolkit::Bitmap& doubled)
{
    if (doubled.getDeviceWidth() != single.getWidth() * 2 || doubled.getDeviceHeight() != single.getHeight() * 2)
        return false;
    for (int y = 0; y < doubled.getDeviceHeight(); ++y) {
        for (int x = 0; x < doubled.getDeviceWidth(); ++x) {
            if (doubled.row(y)[x] != single.row(y / 2)[x / 2])
                return false;
        }
    }
    return true;
}

// A repeatable mix of colours and alphas, with fully transparent and fully
// opaque pixels among them.
inline std::uint32_t noise(int x, int y, std::uint32_t seed)
{
    std::uint32_t value = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^ seed * 83492791u;
    value ^= value >> 13;
    value *= 0x5bd1e995u;
    value ^= value >> 15;
    const std::uint32_t alpha = (value >> 24) % 3 == 0 ? 0u : (value >> 24) % 3 == 1 ? 255u : value >> 24;
    return alpha << 24 | (value & 0x00FFFFFFu);
}

} // namespace sorrel::test
