/*
 * Implements the row blends declared in Blend.h as four always-inlined per-pixel bodies. Each body
 * is built twice: once for the baseline processor and once with AVX2 enabled. The flatten
 * attribute pulls the body and over() into each loop, so the compiler can vectorise each copy for
 * its own target. chosenLoops() picks one table of function pointers on its first call, and the
 * public row functions dispatch through that table.
 */
#include "toolkit/graphics/Blend.h"

#include <algorithm>

namespace sorrel::toolkit {

namespace {

// Extracts the 8-bit field at the given bit shift.
inline std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

inline std::uint32_t over(std::uint32_t source, std::uint32_t target, std::uint32_t sourceAlpha)
{
    // Since weight + inverse is always 65535, each channel sum is at most 65535 x 65535, which is
    // under 2^32. A source alpha of 255 gives weight 65535 and inverse 0, and a source channel of
    // 255 then gives (65535 x 65535) >> 24 = 255.
    const std::uint32_t weight = sourceAlpha * 256 + 255;
    const std::uint32_t inverse = 65535 - weight;
    // The alpha adds up and saturates at 255, for example 200 + 100 + 1 becomes 255.
    std::uint32_t result = std::min(255u, sourceAlpha + channel(target, 24) + 1) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t mixed =
            ((channel(source, shift) * 256 + 255) * weight + (channel(target, shift) * 256 + 255) * inverse) >> 24;
        result |= mixed << shift;
    }
    return result;
}

// The loops' bodies, written once; the builds below inline them whole.
#define SORL_PIXEL_BODY __attribute__((always_inline)) inline

SORL_PIXEL_BODY void overBody(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = over(src[x], dst[x], src[x] >> 24);
}

SORL_PIXEL_BODY void overWithOpacityBody(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count,
                                         int opacity)
{
    // Opacity is clamped to 0..256. A source alpha of 200 at opacity 128 gives (200 x 128) >> 8 =
    // 100.
    const auto scale = static_cast<std::uint32_t>(std::clamp(opacity, 0, blend::kOpaque));
    for (int x = 0; x < count; ++x)
        dst[x] = over(src[x], dst[x], ((src[x] >> 24) * scale) >> 8);
}

SORL_PIXEL_BODY void lightenBody(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count)
{
    for (int x = 0; x < count; ++x) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= std::max(channel(src[x], shift), channel(dst[x], shift)) << shift;
        // The alpha channel also takes the maximum. A source pixel with alpha 0 leaves the target
        // pixel untouched.
        dst[x] = (src[x] >> 24) != 0 ? result : dst[x];
    }
}

SORL_PIXEL_BODY void tintBody(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count,
                              std::uint32_t colour)
{
    for (int x = 0; x < count; ++x) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= ((channel(src[x], shift) * channel(colour, shift)) >> 8) << shift;
        dst[x] = result;
    }
}

// Integer arithmetic only: both builds give the same pixels.
template <auto Body, typename... Args>
__attribute__((flatten)) void baselineLoop(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src,
                                           int count, Args... args)
{
    Body(dst, src, count, args...);
}

template <auto Body, typename... Args>
__attribute__((target("avx2"), flatten)) void avx2Loop(std::uint32_t* __restrict dst,
                                                       const std::uint32_t* __restrict src, int count, Args... args)
{
    Body(dst, src, count, args...);
}

// The pointers follow the field order of RowLoops: over, overWithOpacity, lighten, tint.
constexpr blend::RowLoops kBaselineLoops{&baselineLoop<overBody>, &baselineLoop<overWithOpacityBody, int>,
                                         &baselineLoop<lightenBody>, &baselineLoop<tintBody, std::uint32_t>};

} // namespace

namespace blend {

// ThreadSanitizer builds take the baseline loops on every machine, so that their
// runs do not depend on the processor.
const RowLoops& chosenLoops()
{
#if defined(MOX_SINGLE_PIXEL_LOOP)
    return kBaselineLoops;
#else
    static constexpr RowLoops kAvx2Loops{&avx2Loop<overBody>, &avx2Loop<overWithOpacityBody, int>,
                                         &avx2Loop<lightenBody>, &avx2Loop<tintBody, std::uint32_t>};
    // A function-local static is initialised once, on the first call, even when several threads
    // call at the same time.
    static const RowLoops& chosen = [] {
        // Sets up the processor data that __builtin_cpu_supports reads.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? kAvx2Loops : kBaselineLoops;
    }();
    return chosen;
#endif
}

// Always the baseline table, whatever the processor, so the chosen build's pixels can be checked
// against it.
const RowLoops& baselineLoops() { return kBaselineLoops; }

void overRow(std::uint32_t* dst, const std::uint32_t* src, int count) { chosenLoops().over(dst, src, count); }

void overRowWithOpacity(std::uint32_t* dst, const std::uint32_t* src, int count, int opacity)
{
    chosenLoops().overWithOpacity(dst, src, count, opacity);
}

void lightenRow(std::uint32_t* dst, const std::uint32_t* src, int count) { chosenLoops().lighten(dst, src, count); }

void tintRow(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t colour)
{
    chosenLoops().tint(dst, src, count, colour);
}

} // namespace blend

} // namespace sorrel::toolkit
