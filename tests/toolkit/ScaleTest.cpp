// At scale 2 every copy and blend of pixel-doubled bitmaps gives exactly the
// pixel-doubled result of scale 1.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/graphics/ProportionalFont.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorrel::test;

namespace {

constexpr int kWidth = 23;
constexpr int kHeight = 17;

// The bitmaps an operation may use, all at one scale.
struct Scene {
    // Fills each bitmap with noise of its own seed, so a scale-1 scene and a scale-2 scene start
    // alike up to pixel doubling. The font is 3 pixels wide and 2 × 128 rows, one glyph of height
    // 2 per character code. Glyph widths cycle 1, 2, 3 and advances cycle 2, 3, so code 97 is 2
    // wide and advances 3.
    explicit Scene(int scale) : target(kWidth, kHeight, scale), source(scale), font(scale)
    {
        fill(target.getBitmap(), kWidth, kHeight, [](int x, int y) { return noise(x, y, 1); });
        fill(source, 11, 9, [](int x, int y) { return noise(x, y, 2); });
        fill(font, 3, 2 * 128, [](int x, int y) { return noise(x, y, 3); });
        proportional.bitmap = &font;
        proportional.glyphHeight = 2;
        for (int c = 0; c < 128; ++c) {
            proportional.glyphWidths[c] = 1 + c % 3;
            proportional.advances[c] = 2 + c % 2;
        }
    }
    sorrel::toolkit::OffscreenContext target;
    sorrel::toolkit::Bitmap source;
    sorrel::toolkit::Bitmap font;
    sorrel::toolkit::ProportionalFont proportional;
};

struct Operation {
    const char* name;
    std::function<void(Scene&)> run;
};

// Between them the operations clip at every edge of the target and the source, blend with opacity
// and lighten, clear, scroll, draw fixed and proportional text, tint, and copy one context onto
// another.
const Operation kOperations[] = {
    {"copy", [](Scene& s) { s.target.drawBitmap(3, 2, 8, 7, s.source, 1, 1); }},
    {"copy at negative position", [](Scene& s) { s.target.drawBitmap(-4, -3, 11, 9, s.source, 0, 0); }},
    {"copy beyond both", [](Scene& s) { s.target.drawBitmap(18, 12, 11, 9, s.source, 2, 3); }},
    {"copy from negative source", [](Scene& s) { s.target.drawBitmap(5, 5, 11, 9, s.source, -2, -1); }},
    {"opacity 0.5", [](Scene& s) { s.target.drawBitmapAlpha(2, 1, 11, 9, s.source, 0.5f, 0, 0); }},
    {"opacity 0.3", [](Scene& s) { s.target.drawBitmapAlpha(sorrel::toolkit::Rect{-1, 4, 9, 13}, s.source, 0.3f, 1, 0); }},
    {"lighten", [](Scene& s) { s.target.drawBitmapLighten(6, 3, 11, 9, s.source, 0, 0); }},
    {"clear", [](Scene& s) { s.target.clearRect(4, -2, 9, 8); }},
    {"scroll", [](Scene& s) { s.target.scrollRect({2, 3, 20, 14}, -3, 2); }},
    {"text", [](Scene& s) { s.target.drawText(-1, 6, "Sorrel", 6, s.font, 0, 0); }},
    {"proportional text", [](Scene& s) { s.target.drawProportionalText(2, 9, "scale two", 15, s.proportional, 0xC0FF8040); }},
    {"tint", [](Scene& s) { s.target.getBitmap().tintCopyFrom(0x80C0FFFF, s.source, 3, 2); }},
    {"own bitmap onto another", [](Scene& s) {
         // Made at the target's own scale, since drawing between scales is refused, as the last
         // test shows.
         sorrel::toolkit::OffscreenContext other(kWidth, kHeight, s.target.getBitmap().getScale());
         fill(other.getBitmap(), kWidth, kHeight, [](int x, int y) { return noise(x, y, 4); });
         other.drawTo(s.target, 1, 1, 20, 10, 2, 3);
     }},
};

TEST(Scale, ScaleTwoIsScaleOneDoubled)
{
    ToolkitFixture toolkit;
    for (const Operation& operation : kOperations) {
        // Fresh scenes for each operation, so one operation's result never feeds the next.
        Scene single(1);
        Scene doubled(2);
        // The starting state must already match; otherwise a later failure would say nothing about
        // the operation.
        ASSERT_TRUE(isDoubled(single.target.getBitmap(), doubled.target.getBitmap()));
        operation.run(single);
        operation.run(doubled);
        EXPECT_TRUE(isDoubled(single.target.getBitmap(), doubled.target.getBitmap())) << operation.name;
    }
}

TEST(Scale, ScalesDoNotMix)
{
    ToolkitFixture toolkit;
    Scene doubled(2);
    // A scale-1 bitmap drawn onto the scale-2 target must leave every pixel as it was and log
    // "Scales differ.".
    sorrel::toolkit::Bitmap single;
    fill(single, 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    const std::vector<std::uint32_t> before = pixels(doubled.target.getBitmap());
    doubled.target.drawBitmap(0, 0, 4, 4, single, 0, 0);
    EXPECT_EQ(pixels(doubled.target.getBitmap()), before);
    EXPECT_TRUE(toolkit.logged("Scales differ."));
}

} // namespace
