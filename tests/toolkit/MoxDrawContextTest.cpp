// Bitmap copies through the draw contexts: clipping, clearing, scrolling, text,
// tint, the window context, and the offscreen's life.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/MoxDrawContext.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/graphics/MoxProportionalFont.h"
#include "toolkit/platform/MoxNativeEventSink.h"
#include "toolkit/platform/headless/MoxHeadlessWindow.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

// The target is larger than the 4 x 3 source in both directions, so the copy cases can land inside
// it, across its edges or wholly outside it.
constexpr int kTargetWidth = 6;
constexpr int kTargetHeight = 5;

// Each source pixel is opaque, with x + 1 in the green byte and y + 1 in the blue byte, so no
// source pixel is 0 and expectedCopy can use 0 for a pixel nothing was copied to; for example (2,
// 1) gives 0xFF000302.
std::uint32_t sourcePixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x + 1) << 8 | static_cast<std::uint32_t>(y + 1); }

// One copy request: the destination rectangle on the target as x, y, width and height, and the
// source point it starts reading from.
struct CopyCase {
    int x, y, width, height, sx, sy;
};

// Where a copy of the 4 x 3 source lands on the empty 6 x 5 target: every target
// pixel of the destination whose source pixel exists.
std::vector<std::uint32_t> expectedCopy(const CopyCase& c)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            // Target pixel (x, y) reads source (c.sx + x - c.x, c.sy + y - c.y); for the case {1,
            // 1, 3, 2, 0, 0}, target (2, 1) reads source (1, 0).
            const int sx = c.sx + x - c.x;
            const int sy = c.sy + y - c.y;
            const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            // A pixel is drawn only when it lies in the destination rectangle and its source point
            // lies in the 4 x 3 source; for {0, 0, 4, 3, -1, -2}, target (0, 0) maps to source
            // (-1, -2) and stays 0, while target (1, 2) reads source (0, 0).
            pixels.push_back(inside && sx >= 0 && sx < 4 && sy >= 0 && sy < 3 ? sourcePixel(sx, sy) : 0u);
        }
    }
    return pixels;
}

// The cases cover copies inside both bitmaps, clipping by each bitmap on each side, and copies
// that draw nothing at all.
const CopyCase kCopyCases[] = {
    {1, 1, 3, 2, 0, 0},    {-2, 0, 4, 3, 0, 0}, // a negative position clips the source by the same amount
    {0, -1, 4, 3, 0, 0},   {0, 0, 4, 3, -1, -2}, // a negative source moves the destination
    {2, 2, 10, 10, 1, 1},  // cut by both bitmaps
    {5, 4, 3, 3, 0, 0},    {0, 0, 4, 3, 4, 0}, // source beyond the bitmap: nothing
    {-5, 0, 4, 3, 0, 0},   {0, 0, 0, 3, 0, 0}, {6, 0, 2, 2, 0, 0},
};

// A sink that drops every event, since CreateChildWindow needs one and these tests send the window
// no events.
class NoEvents : public CMoxNativeEventSink {
public:
    void OnNativeEvent(const MoxNativeEvent&) override {}
};

TEST(MoxOffscreenContext, ClipsCopiesAtBothBitmaps)
{
    ToolkitFixture toolkit;
    CMoxBmp source;
    Fill(source, 4, 3, sourcePixel);
    for (const CopyCase& c : kCopyCases) {
        // A new target for each case keeps pixels from earlier copies out of the comparison.
        CMoxOffscreenContext target(kTargetWidth, kTargetHeight);
        target.DrawBitmap(c.x, c.y, c.width, c.height, source, c.sx, c.sy);
        EXPECT_EQ(Pixels(target.GetBitmap()), expectedCopy(c)) << c.x << "," << c.y << " " << c.width << "x" << c.height
                                                               << " from " << c.sx << "," << c.sy;
    }
}

TEST(MoxDrawContext, WindowCopiesPixelsAsTheyAreAndPresentsWhatItTouched)
{
    ToolkitFixture toolkit;
    NoEvents sink;
    auto window = toolkit.platform.CreateChildWindow(0, kTargetWidth, kTargetHeight, 1, sink);
    // The cast holds because the fixture's platform makes headless windows, and it gives access to
    // the present counters.
    auto& headless = static_cast<CMoxHeadlessWindow&>(*window);
    CMoxBmp source;
    // The source alpha is 0x30, so the expected pixels below only match if the window context
    // stores source pixels unchanged instead of blending them.
    Fill(source, 4, 3, [](int x, int y) { return (sourcePixel(x, y) & 0x00FFFFFFu) | 0x30000000u; });
    for (const CopyCase& c : kCopyCases) {
        // The surface is cleared before each case so that the zero pixels in the expected picture
        // mean nothing was copied there.
        Fill(window->GetSurface(), kTargetWidth, kTargetHeight, [](int, int) { return 0u; });
        // The counters are cleared for each case so that PresentedPixels reports only this case's
        // copy.
        headless.ResetPresentCounters();
        {
            // The block ends the context before the surface and the counters are read, and the
            // checks depend on what it had presented by then.
            CMoxDrawContext context(*window);
            context.DrawBitmap(c.x, c.y, c.width, c.height, source, c.sx, c.sy);
        }
        std::vector<std::uint32_t> expected = expectedCopy(c);
        // At scale 1 the count of nonzero expected pixels is the clipped copy's area, which the
        // test expects to equal the presented pixels.
        std::int64_t copied = 0;
        for (std::uint32_t& pixel : expected) {
            copied += pixel != 0;
            pixel = pixel != 0 ? (pixel & 0x00FFFFFFu) | 0x30000000u : 0u;
        }
        EXPECT_EQ(Pixels(window->GetSurface()), expected);
        EXPECT_EQ(headless.PresentedPixels(), copied);
    }
    {
        CMoxDrawContext context(*window);
        // The int form takes x, y, width and height, so this covers (1, 1) to (2, 2).
        context.ClearRect(1, 1, 2, 2);
    }
    EXPECT_EQ(window->GetSurface().GetPixel(1, 1), 0xFFFFFFFFu); // a window clears to opaque white
    // (3, 3) lies outside the cleared square, and the last copy case drew nothing, so it keeps the
    // 0 it was filled with.
    EXPECT_EQ(window->GetSurface().GetPixel(3, 3), 0u);
}

TEST(MoxOffscreenContext, ClearRectMakesTransparentBlackInsideTheBitmap)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext context(4, 4);
    Fill(context.GetBitmap(), 4, 4, [](int, int) { return 0xFF123456u; });
    // As x, y, width and height this spans x -1 to 1 and y 2 to 6, which the bitmap cuts to x 0 to
    // 1 and y 2 to 3.
    context.ClearRect(-1, 2, 3, 5);
    // The CMoxRect form takes left, top, right and bottom edges, so it clears only (3, 0).
    context.ClearRect(CMoxRect{3, 0, 4, 1});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool cleared = (x < 2 && y >= 2) || (x == 3 && y == 0);
            EXPECT_EQ(context.GetBitmap().GetPixel(x, y), cleared ? 0u : 0xFF123456u) << x << "," << y;
        }
    }
}

TEST(MoxOffscreenContext, ScrollRectMovesPixelsInEveryDirection)
{
    ToolkitFixture toolkit;
    // The x value is in the second byte and the y value in the low byte, so each pixel holds a
    // value no other pixel has and shows where it came from.
    const auto pixel = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y); };
    // As left, top, right and bottom, the rectangle spans x 1 to 5 and y 1 to 4 and leaves a
    // border of pixels around it.
    const CMoxRect rect{1, 1, 6, 5};
    // The shift of -9 is wider than the rectangle, so no pixel has its source inside it and the
    // bitmap must come out unchanged.
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 2}, {-2, -1}, {3, -3}, {-9, 0}}) {
        CMoxOffscreenContext context(7, 6);
        Fill(context.GetBitmap(), 7, 6, pixel);
        context.ScrollRect(rect, dx, dy);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 7; ++x) {
                // A pixel takes the old value of (x - dx, y - dy) whenever that point lies in the
                // rectangle, even when the pixel itself is outside it; for dx 1, column 6 takes
                // column 5. Pixels the rectangle leaves behind keep their old values.
                const bool moved = rect.Contains(x - dx, y - dy);
                EXPECT_EQ(context.GetBitmap().GetPixel(x, y), moved ? pixel(x - dx, y - dy) : pixel(x, y))
                    << dx << "," << dy << " at " << x << "," << y;
            }
        }
    }
}

TEST(MoxOffscreenContext, DrawToBlendsItsWholeBitmap)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext from(3, 2);
    // Only column 0 is opaque blue; the other columns are fully transparent.
    Fill(from.GetBitmap(), 3, 2, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x00000000u; });
    CMoxOffscreenContext to(4, 2);
    Fill(to.GetBitmap(), 4, 2, [](int, int) { return 0x80FF0000u; });
    // DrawAllTo places the whole 3 x 2 bitmap at the target's origin, so column 3 of the target is
    // not reached.
    from.DrawAllTo(to);
    // A 1 x 1 copy from source (0, 0) to target (3, 0) puts one blue pixel into the column that
    // DrawAllTo did not reach.
    from.DrawTo(to, 3, 0, 1, 1, 0, 0);
    EXPECT_EQ(to.GetBitmap().GetPixel(0, 0), 0xFF0000FFu);
    // The source pixel here is fully transparent, yet the test expects 0x81FE0000 rather than the
    // untouched 0x80FF0000, which fixes the blend's rounding.
    EXPECT_EQ(to.GetBitmap().GetPixel(1, 1), 0x81FE0000u);
    EXPECT_EQ(to.GetBitmap().GetPixel(3, 0), 0xFF0000FFu);
    EXPECT_EQ(to.GetBitmap().GetPixel(3, 1), 0x80FF0000u);
}

TEST(MoxOffscreenContext, FailsVisiblyWithoutABitmap)
{
    ToolkitFixture toolkit;
    // A zero width gives no bitmap; the test expects the context to report itself invalid and to
    // show a single message box.
    CMoxOffscreenContext context(0, 10);
    EXPECT_FALSE(context.IsValid());
    ASSERT_EQ(toolkit.platform.ShownMessages().size(), 1u);
    EXPECT_EQ(toolkit.platform.ShownMessages()[0].text, "Failed to create offscreen bitmap.");
    EXPECT_EQ(toolkit.platform.ShownMessages()[0].caption, "MOX Error");
    context.FillRect(0, 0, 5, 5); // draws nothing, and nothing breaks
    CMoxBmp source;
    Fill(source, 2, 2, sourcePixel);
    context.DrawBitmap(0, 0, 2, 2, source, 0, 0);
    // A valid size creates the bitmap that construction failed to make.
    EXPECT_TRUE(context.Resize(2, 3));
    EXPECT_TRUE(context.IsValid());
    // A negative height fails and is logged.
    EXPECT_FALSE(context.Resize(-1, 3));
    EXPECT_TRUE(toolkit.Logged("Failed to resize."));
}

// A strip of 128 glyphs, 3 x 2 pixels each, every glyph's pixels holding its code.
void makeFont(CMoxBmp& font)
{
    // The strip is 3 pixels wide and 256 tall, so 128 glyphs of 2 rows each; y / 2 gives the code,
    // for example rows 130 and 131 hold 65, which is 'A'.
    Fill(font, 3, 256, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 2); });
}

TEST(MoxDrawContext, DrawTextTakesGlyphsFromTheStrip)
{
    ToolkitFixture toolkit;
    CMoxBmp font;
    makeFont(font);
    struct Case {
        const char* text;
        int length;
        int glyphWidth;
        std::vector<std::uint32_t> firstRow; // codes, 0 for nothing drawn
    };
    // Only row 1 is checked. Drawing starts at x 1, so a glyph width of 0 gives glyphs 3 wide, the
    // strip's width, and a glyph width of 2 fits "ABC" into x 1 to 6.
    const Case cases[] = {
        {"AB", 2, 0, {0, 'A', 'A', 'A', 'B', 'B', 'B', 0}},
        {"ABC", 1, 0, {0, 'A', 'A', 'A', 0, 0, 0, 0}}, // the length ends it
        {"A\0C", 3, 0, {0, 'A', 'A', 'A', 0, 0, 0, 0}}, // so does NUL
        {"ABC", 3, 2, {0, 'A', 'A', 'B', 'B', 'C', 'C', 0}},
    };
    for (const Case& c : cases) {
        CMoxOffscreenContext context(8, 2);
        context.DrawText(1, 0, c.text, c.length, font, c.glyphWidth, 0);
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t pixel = context.GetBitmap().GetPixel(x, 1);
            EXPECT_EQ(pixel, c.firstRow[x] != 0 ? 0xFF000000u | c.firstRow[x] : 0u) << c.text << " at " << x;
        }
    }
}

TEST(MoxDrawContext, DrawProportionalTextTintsGlyphsAndStopsAtTheWidth)
{
    ToolkitFixture toolkit;
    CMoxBmp strip;
    Fill(strip, 3, 256, [](int, int) { return 0xFFFFFFFFu; });
    MoxProportionalFont font;
    font.bitmap = &strip;
    font.glyphHeight = 2;
    // 'i' draws 1 column and moves on 2; 'm' draws 3 columns and moves on 4.
    font.glyphWidths['i'] = 1;
    font.advances['i'] = 2;
    font.glyphWidths['m'] = 3;
    font.advances['m'] = 4;
    CMoxOffscreenContext context(12, 2);
    // The 9 bounds the drawn width: 'i' at 0, 'm' at 2 to 4, 'i' at 6, then the last 'm' starts at
    // 8 and is cut after that one column.
    context.DrawProportionalText(0, 0, "imim", 9, font, 0xFF00FF00);
    // The tint gives 0xFE00FE00 (255 x 255 >> 8); blending it raises the alpha by 1.
    const std::uint32_t tinted = 0xFF00FE00;
    const std::vector<std::uint32_t> expected = {tinted, 0, tinted, tinted, tinted, 0, tinted, 0, tinted, 0, 0, 0};
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(context.GetBitmap().GetPixel(x, 0), expected[x]) << x;
}

TEST(MoxBmp, TintCopyFromFillsTheWholeBitmap)
{
    ToolkitFixture toolkit;
    CMoxBmp source;
    Fill(source, 4, 3, sourcePixel);
    CMoxBmp target;
    // The target is 3 x 2, and TintCopyFrom writes every one of its pixels.
    target.create(3, 2);
    // The copy reads from source (2, 2), and each channel becomes c * 255 >> 8; source (2, 2) is
    // 0xFF000303 and turns into 0xFE000202, and source (3, 2) gives 0xFE000302. Source (4, 2) and
    // row 3 do not exist, so those target pixels become 0.
    target.TintCopyFrom(0xFFFFFFFF, source, 2, 2);
    // Pixels beyond the source are cleared.
    const std::vector<std::uint32_t> expected = {0xFE000202, 0xFE000302, 0, 0, 0, 0};
    EXPECT_EQ(Pixels(target), expected);
}

} // namespace
