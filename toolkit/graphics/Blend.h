// The per-pixel loops of the bitmap copies, on rows of 0xAARRGGBB words with
// straight alpha. Written so that the compiler vectorises them.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

namespace blend {

// Opacity 256 leaves the source alpha as it is; 128 halves it.
constexpr int kOpaque = 256;

// "Over": with the source alpha as the weight s = As x 256 + 255 and i = 65535 - s,
// every colour channel becomes ((src x 256 + 255) x s + (dst x 256 + 255) x i) >> 24
// and the alpha min(255, As + Ad + 1).
void overRow(std::uint32_t* dst, const std::uint32_t* src, int count);
// As overRow with the source alpha first scaled by opacity / 256.
void overRowWithOpacity(std::uint32_t* dst, const std::uint32_t* src, int count, int opacity);
// Where the source alpha is not 0, every channel takes the larger value.
void lightenRow(std::uint32_t* dst, const std::uint32_t* src, int count);
// Every channel becomes the source channel x the colour's channel >> 8.
void tintRow(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t colour);

// The loops above in one build: for every x86-64 processor, or for those with AVX2.
struct RowLoops {
    void (*over)(std::uint32_t*, const std::uint32_t*, int);
    void (*overWithOpacity)(std::uint32_t*, const std::uint32_t*, int, int);
    void (*lighten)(std::uint32_t*, const std::uint32_t*, int);
    void (*tint)(std::uint32_t*, const std::uint32_t*, int, std::uint32_t);
};

// The build the functions above go to, chosen once, on first use, by what the processor
// and its operating system support; and the baseline build, to compare it with.
const RowLoops& chosenLoops();
const RowLoops& baselineLoops();

} // namespace blend

} // namespace sorrel::toolkit
