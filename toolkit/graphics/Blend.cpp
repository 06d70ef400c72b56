#include "toolkit/graphics/Blend.h"

#include <algorithm>

namespace sorrel::toolkit {

namespace {

inline std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFFu; }

inline std::uint32_t over(std::uint32_t source, std::uint32_t target, std::uint32_t sourceAlpha)
{
    const std::uint32_t weight = sourceAlpha * 256 + 255;
    const std::uint32_t inverse = 65535 - weight;
    std::uint32_t result = std::min(255u, sourceAlpha + channel(target, 24) + 1) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t mixed =
            ((channel(source, shift) * 256 + 255) * weight + (channel(target, shift) * 256 + 255) * inverse) >> 24;
        result |= mixed << shift;
    }
    return result;
}

} // namespace

// One build for every x86-64 machine, with a faster copy picked at load time
// where the processor has AVX2. ThreadSanitizer builds have one copy: the picking
// runs while the program is relocated, before the sanitizer's runtime can serve it.
#if defined(MOX_SINGLE_PIXEL_LOOP)
#define MOX_PIXEL_LOOP
#else
#define MOX_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#endif

namespace blend {

MOX_PIXEL_LOOP void overRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count)
{
    for (int x = 0; x < count; ++x)
        dst[x] = over(src[x], dst[x], src[x] >> 24);
}

MOX_PIXEL_LOOP void overRowWithOpacity(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count, int opacity)
{
    const auto scale = static_cast<std::uint32_t>(std::clamp(opacity, 0, kOpaque));
    for (int x = 0; x < count; ++x)
        dst[x] = over(src[x], dst[x], ((src[x] >> 24) * scale) >> 8);
}

MOX_PIXEL_LOOP void lightenRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count)
{
    for (int x = 0; x < count; ++x) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= std::max(channel(src[x], shift), channel(dst[x], shift)) << shift;
        dst[x] = (src[x] >> 24) != 0 ? result : dst[x];
    }
}

MOX_PIXEL_LOOP void tintRow(std::uint32_t* __restrict dst, const std::uint32_t* __restrict src, int count, std::uint32_t colour)
{
    for (int x = 0; x < count; ++x) {
        std::uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8)
            result |= ((channel(src[x], shift) * channel(colour, shift)) >> 8) << shift;
        dst[x] = result;
    }
}

} // namespace blend

} // namespace sorrel::toolkit
