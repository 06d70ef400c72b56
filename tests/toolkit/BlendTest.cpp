// The per-pixel loops: over-blend, opacity, lighten and tint, on single pixels, and the
// AVX2 build against the baseline one.
#include "tests/toolkit/support/BitmapTools.h"
#include "toolkit/graphics/Blend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Runs the row loops on a single pixel: kOpaque takes the plain over loop, and any other opacity
// takes the scaling one.
std::uint32_t over(std::uint32_t target, std::uint32_t source, int opacity = sorrel::toolkit::blend::kOpaque)
{
    if (opacity == sorrel::toolkit::blend::kOpaque)
        sorrel::toolkit::blend::overRow(&target, &source, 1);
    else
        sorrel::toolkit::blend::overRowWithOpacity(&target, &source, 1, opacity);
    return target;
}

// Shift 24 is alpha, 16 red, 8 green and 0 blue.
int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

TEST(Blend, OverFollowsTheFormula)
{
    struct Case {
        std::uint32_t target;
        std::uint32_t source;
        std::uint32_t expected;
    };
    // Results round down, so a transparent source still raises alpha by one and can lower each
    // colour by one, as in the last case.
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
        // Gives distinct channels so each is checked on its own: alpha and red are value, green is
        // 255 - value, and blue is value/2.
        const std::uint32_t target = (value << 24) | (value << 16) | ((255 - value) << 8) | (value / 2);
        const std::uint32_t result = over(target, 0x00FFFFFFu);
        // Value reaches 255 in steps of 15, and the min keeps the expected alpha at 255 there.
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
    // Opacity 0 acts as a fully transparent source, and opacity 64 on alpha 0x80 acts like alpha
    // 0x20, a quarter of it.
    EXPECT_EQ(over(target, 0xFFFF0000, 0), over(target, 0x00FF0000));
    EXPECT_EQ(over(0x00000000, 0x80FFFFFF, 64), over(0x00000000, 0x20FFFFFF));
}

TEST(Blend, LightenTakesTheLargerChannelsWhereTheSourceIsNotTransparent)
{
    // Pixel 0 has source alpha 0x20, so each channel takes the larger value. Pixel 1 has source
    // alpha 0, so the target stays. Pixel 2 keeps the larger colours and takes alpha 0xFF.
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
    // Each source channel is scaled by the tint's matching channel: alpha 0xFF × 0x80 >> 8 = 0x7F,
    // blue 0xFF × 0x40 >> 8 = 0x3F, green × 0 = 0.
    sorrel::toolkit::blend::tintRow(target, source, 2, 0x80FF0040);
    EXPECT_EQ(target[0], 0x7FFE003Fu); // 255 x c >> 8
    EXPECT_EQ(target[1], 0x403F0004u);
}

// Rows long enough for every vector width and a remainder, from aligned and unaligned
// starts, with every kind of alpha in both operands.
TEST(Blend, TheChosenBuildGivesTheBaselinePixels)
{
    using sorrel::toolkit::blend::RowLoops;
    // chosenLoops is the build picked for this processor; when it is the baseline itself there is
    // nothing to compare.
    const RowLoops& chosen = sorrel::toolkit::blend::chosenLoops();
    if (&chosen == &sorrel::toolkit::blend::baselineLoops())
        GTEST_SKIP() << "this processor runs the baseline build";
    using Loop = std::function<void(const RowLoops&, std::uint32_t*, const std::uint32_t*, int)>;
    // The loops include opacities of 0, a partial 77, and 300, beyond any 8-bit alpha, so the
    // vector build must match the baseline even out of range.
    const struct {
        const char* what;
        Loop loop;
    } loops[] = {
        {"over", [](const RowLoops& l, std::uint32_t* d, const std::uint32_t* s, int n) { l.over(d, s, n); }},
        {"opacity 0", [](const RowLoops& l, std::uint32_t* d, const std::uint32_t* s, int n) { l.overWithOpacity(d, s, n, 0); }},
        {"opacity 77", [](const RowLoops& l, std::uint32_t* d, const std::uint32_t* s, int n) { l.overWithOpacity(d, s, n, 77); }},
        {"opacity 300", [](const RowLoops& l, std::uint32_t* d, const std::uint32_t* s, int n) { l.overWithOpacity(d, s, n, 300); }},
        {"lighten", [](const RowLoops& l, std::uint32_t* d, const std::uint32_t* s, int n) { l.lighten(d, s, n); }},
        {"tint", [](const RowLoops& l, std::uint32_t* d, const std::uint32_t* s, int n) { l.tint(d, s, n, 0x80FF0040u); }},
    };
    // 1037 is odd, so no vector width divides it and each build's remainder handling runs; noise
    // gives varied alpha in both rows.
    constexpr int kCount = 1037;
    std::vector<std::uint32_t> source;
    std::vector<std::uint32_t> target;
    for (int x = 0; x < kCount; ++x) {
        source.push_back(sorrel::test::noise(x, 1, 5));
        target.push_back(sorrel::test::noise(x, 2, 6));
    }
    for (const auto& each : loops) {
        // Starts 1 and 3 move the pointers off vector alignment; the row shortens to kCount -
        // start so it stays inside the arrays.
        for (const int start : {0, 1, 3}) {
            // Both builds start from the same copy of target, so the whole vectors can be
            // compared, untouched prefix included.
            std::vector<std::uint32_t> fromBaseline = target;
            std::vector<std::uint32_t> fromChosen = target;
            each.loop(sorrel::toolkit::blend::baselineLoops(), fromBaseline.data() + start, source.data() + start,
                      kCount - start);
            each.loop(chosen, fromChosen.data() + start, source.data() + start, kCount - start);
            EXPECT_EQ(fromChosen, fromBaseline) << each.what << " from " << start;
        }
    }
}

} // namespace
