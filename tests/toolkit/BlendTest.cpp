// The per-pixel loops: over-blend, opacity, lighten and tint, on single pixels.
#include "toolkit/graphics/Blend.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t over(std::uint32_t target, std::uint32_t source, int opacity = sorrel::toolkit::blend::kOpaque)
{
    if (opacity == sorrel::toolkit::blend::kOpaque)
        sorrel::toolkit::blend::overRow(&target, &source, 1);
    else
        sorrel::toolkit::blend::overRowWithOpacity(&target, &source, 1, opacity);
    return target;
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

TEST(Blend, OverFollowsTheFormula)
{
    struct Case {
        std::uint32_t target;
        std::uint32_t source;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0xFF102030, 0xFFA0B0C0, 0xFFA0B0C0}, // opaque source replaces
        {0x00000000, 0xFF000000, 0xFF000000},
        {0x00FFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        // s = 0x80 x 256 + 255 = 33023, i = 32512:
        // red ((255 x 256 + 255) x 33023 + (0 x 256 + 255) x 32512) >> 24 = 129
        {0xFF000000, 0x80FF0000, 0xFF810000},
        {0x10000000, 0x80FF0000, 0x91810000}, // alpha 0x80 + 0x10 + 1
        {0x40FFFFFF, 0x00000000, 0x41FEFEFE}, // a transparent source leaves the colour within rounding
    };
    for (const Case& c : cases)
        EXPECT_EQ(over(c.target, c.source), c.expected) << std::hex << c.target << " over " << c.source;
}

TEST(Blend, TransparentSourceKeepsColourAndRaisesAlphaByOne)
{
    for (std::uint32_t value = 0; value < 256; value += 15) {
        const std::uint32_t target = (value << 24) | (value << 16) | ((255 - value) << 8) | (value / 2);
        const std::uint32_t result = over(target, 0x00FFFFFFu);
        EXPECT_EQ(channel(result, 24), std::min(255, static_cast<int>(value) + 1));
        for (const int shift : {0, 8, 16})
            EXPECT_NEAR(channel(result, shift), channel(target, shift), 1) << value;
    }
}

TEST(Blend, OpacityScalesTheSourceAlpha)
{
    const std::uint32_t target = 0xFF000000;
    EXPECT_EQ(over(target, 0xFFFF0000, sorrel::toolkit::blend::kOpaque), 0xFFFF0000u);
    // Half opacity makes alpha 255 into 127: the same as over-blending that alpha.
    EXPECT_EQ(over(target, 0xFFFF0000, 128), over(target, 0x7FFF0000));
    EXPECT_EQ(over(target, 0xFFFF0000, 0), over(target, 0x00FF0000));
    EXPECT_EQ(over(0x00000000, 0x80FFFFFF, 64), over(0x00000000, 0x20FFFFFF));
}

TEST(Blend, LightenTakesTheLargerChannelsWhereTheSourceIsNotTransparent)
{
    std::uint32_t target[] = {0x10FF2080, 0x10FF2080, 0x80808080};
    const std::uint32_t source[] = {0x2000FF40, 0x00FFFFFF, 0xFF000000};
    sorrel::toolkit::blend::lightenRow(target, source, 3);
    EXPECT_EQ(target[0], 0x20FFFF80u);
    EXPECT_EQ(target[1], 0x10FF2080u);
    EXPECT_EQ(target[2], 0xFF808080u);
}

TEST(Blend, TintMultipliesEveryChannel)
{
    const std::uint32_t source[] = {0xFFFFFFFF, 0x80402010};
    std::uint32_t target[2] = {};
    sorrel::toolkit::blend::tintRow(target, source, 2, 0x80FF0040);
    EXPECT_EQ(target[0], 0x7FFE003Fu); // 255 x c >> 8
    EXPECT_EQ(target[1], 0x403F0004u);
}

} // namespace
