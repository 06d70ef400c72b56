// Bitmap copies through the draw contexts: clipping, clearing, scrolling, text,
// tint, the window context, and the offscreen's life.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/DrawContext.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/graphics/ProportionalFont.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/headless/NativeWindow.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

// Target size for every copy case; the source is 4 x 3.
constexpr int kTargetWidth = 6;
constexpr int kTargetHeight = 5;

// Top byte 0xFF, x + 1 in the second byte and y + 1 in the lowest, so no source pixel is 0 and 0
// can mark an untouched target pixel: (0, 0) gives 0xFF000101.
std::uint32_t sourcePixel(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x + 1) << 8 | static_cast<std::uint32_t>(y + 1); }

struct CopyCase {
    // The destination rectangle, then the source point its top-left corner copies from.
    int x, y, width, height, sx, sy;
};

// Where a copy of the 4 x 3 source lands on the empty 6 x 5 target: every target
// pixel of the destination whose source pixel exists.
std::vector<std::uint32_t> expectedCopy(const CopyCase& c)
{
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kTargetHeight; ++y) {
        for (int x = 0; x < kTargetWidth; ++x) {
            // Maps each target pixel back to the source pixel it would receive: for {-2, 0, 4, 3,
            // 0, 0}, target x = 0 reads source x = 2.
            const int sx = c.sx + x - c.x;
            const int sy = c.sy + y - c.y;
            const bool inside = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
            // A pixel is copied only when it is inside both the destination rectangle and the 4 x
            // 3 source; elsewhere the empty target keeps 0.
            pixels.push_back(inside && sx >= 0 && sx < 4 && sy >= 0 && sy < 3 ? sourcePixel(sx, sy) : 0u);
        }
    }
    return pixels;
}

const CopyCase kCopyCases[] = {
    {1, 1, 3, 2, 0, 0},    {-2, 0, 4, 3, 0, 0}, // a negative position clips the source by the same amount
    {0, -1, 4, 3, 0, 0},   {0, 0, 4, 3, -1, -2}, // a negative source moves the destination
    {2, 2, 10, 10, 1, 1},  // cut by both bitmaps
    {5, 4, 3, 3, 0, 0},    {0, 0, 4, 3, 4, 0}, // source beyond the bitmap: nothing
    {-5, 0, 4, 3, 0, 0},   {0, 0, 0, 3, 0, 0}, {6, 0, 2, 2, 0, 0},
};

class NoEvents : public sorrel::toolkit::NativeEventSink {
public:
    void onNativeEvent(const sorrel::toolkit::NativeEvent&) override {}
};

TEST(OffscreenContext, ClipsCopiesAtBothBitmaps)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::Bitmap source;
    fill(source, 4, 3, sourcePixel);
    for (const CopyCase& c : kCopyCases) {
        // A new, empty target for each case, as expectedCopy assumes.
        sorrel::toolkit::OffscreenContext target(kTargetWidth, kTargetHeight);
        target.drawBitmap(c.x, c.y, c.width, c.height, source, c.sx, c.sy);
        EXPECT_EQ(pixels(target.getBitmap()), expectedCopy(c)) << c.x << "," << c.y << " " << c.width << "x" << c.height
                                                               << " from " << c.sx << "," << c.sy;
    }
}

TEST(DrawContext, WindowCopiesPixelsAsTheyAreAndPresentsWhatItTouched)
{
    ToolkitFixture toolkit;
    NoEvents sink;
    auto window = toolkit.platform.createChildWindow(0, kTargetWidth, kTargetHeight, 1, sink);
    auto& headless = static_cast<sorrel::toolkit::headless::NativeWindow&>(*window);
    sorrel::toolkit::Bitmap source;
    // Alpha 0x30 in the source shows the window context copies unblended: the expected surface
    // keeps 0x30 wherever anything landed.
    fill(source, 4, 3, [](int x, int y) { return (sourcePixel(x, y) & 0x00FFFFFFu) | 0x30000000u; });
    for (const CopyCase& c : kCopyCases) {
        fill(window->getSurface(), kTargetWidth, kTargetHeight, [](int, int) { return 0u; });
        // Zeroes the counters so presentedPixels counts only this case's copy.
        headless.resetPresentCounters();
        {
            sorrel::toolkit::DrawContext context(*window);
            context.drawBitmap(c.x, c.y, c.width, c.height, source, c.sx, c.sy);
        }
        std::vector<std::uint32_t> expected = expectedCopy(c);
        std::int64_t copied = 0;
        // copied counts the target pixels the copy touched; the window must present exactly that
        // many.
        for (std::uint32_t& pixel : expected) {
            copied += pixel != 0;
            pixel = pixel != 0 ? (pixel & 0x00FFFFFFu) | 0x30000000u : 0u;
        }
        EXPECT_EQ(pixels(window->getSurface()), expected);
        EXPECT_EQ(headless.presentedPixels(), copied);
    }
    {
        sorrel::toolkit::DrawContext context(*window);
        // Clears a 2 x 2 area from (1, 1), so (1, 1) turns white while (3, 3), outside it, stays
        // 0.
        context.clearRect(1, 1, 2, 2);
    }
    EXPECT_EQ(window->getSurface().getPixel(1, 1), 0xFFFFFFFFu); // a window clears to opaque white
    EXPECT_EQ(window->getSurface().getPixel(3, 3), 0u);
}

TEST(OffscreenContext, ClearRectMakesTransparentBlackInsideTheBitmap)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext context(4, 4);
    fill(context.getBitmap(), 4, 4, [](int, int) { return 0xFF123456u; });
    // Clipped to the bitmap, (-1, 2) with size 3 x 5 clears x 0 to 1 and y 2 to 3; the Rect form,
    // right and bottom exclusive, clears only (3, 0).
    context.clearRect(-1, 2, 3, 5);
    context.clearRect(sorrel::toolkit::Rect{3, 0, 4, 1});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool cleared = (x < 2 && y >= 2) || (x == 3 && y == 0);
            EXPECT_EQ(context.getBitmap().getPixel(x, y), cleared ? 0u : 0xFF123456u) << x << "," << y;
        }
    }
}

TEST(OffscreenContext, ScrollRectMovesPixelsInEveryDirection)
{
    ToolkitFixture toolkit;
    // Each pixel holds its own x and y, so a moved pixel shows where it came from.
    const auto pixel = [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y); };
    const sorrel::toolkit::Rect rect{1, 1, 6, 5};
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 2}, {-2, -1}, {3, -3}, {-9, 0}}) {
        sorrel::toolkit::OffscreenContext context(7, 6);
        fill(context.getBitmap(), 7, 6, pixel);
        context.scrollRect(rect, dx, dy);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 7; ++x) {
                // A pixel changes only if the point dx, dy behind it lies in rect; the rest,
                // including the vacated part of rect, keep their values. With dx = -9 no such
                // point is in rect, so nothing changes.
                const bool moved = rect.contains(x - dx, y - dy);
                EXPECT_EQ(context.getBitmap().getPixel(x, y), moved ? pixel(x - dx, y - dy) : pixel(x, y))
                    << dx << "," << dy << " at " << x << "," << y;
            }
        }
    }
}

TEST(OffscreenContext, DrawToBlendsItsWholeBitmap)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext from(3, 2);
    // Only column 0 of the source has alpha; the other columns are all zero.
    fill(from.getBitmap(), 3, 2, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x00000000u; });
    sorrel::toolkit::OffscreenContext to(4, 2);
    fill(to.getBitmap(), 4, 2, [](int, int) { return 0x80FF0000u; });
    from.drawAllTo(to);
    // Copies source pixel (0, 0) alone to (3, 0), past drawAllTo's 3-pixel width.
    from.drawTo(to, 3, 0, 1, 1, 0, 0);
    EXPECT_EQ(to.getBitmap().getPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(to.getBitmap().getPixel(1, 1), 0x81FE0000u);
    EXPECT_EQ(to.getBitmap().getPixel(3, 0), 0xFF0000FFu);
    // (3, 1) is covered by neither copy and keeps its value.
    EXPECT_EQ(to.getBitmap().getPixel(3, 1), 0x80FF0000u);
}

TEST(OffscreenContext, FailsVisiblyWithoutABitmap)
{
    ToolkitFixture toolkit;
    // A zero width gives no bitmap, and the failure is shown to the user once.
    sorrel::toolkit::OffscreenContext context(0, 10);
    EXPECT_FALSE(context.isValid());
    ASSERT_EQ(toolkit.platform.shownMessages().size(), 1u);
    EXPECT_EQ(toolkit.platform.shownMessages()[0].text, "Failed to create offscreen bitmap.");
    EXPECT_EQ(toolkit.platform.shownMessages()[0].caption, "MOX Error");
    // Drawing on the invalid context is ignored.
    context.fillRect(0, 0, 5, 5); // draws nothing, and nothing breaks
    sorrel::toolkit::Bitmap source;
    fill(source, 2, 2, sourcePixel);
    context.drawBitmap(0, 0, 2, 2, source, 0, 0);
    // A valid size brings the bitmap back; a negative one fails and is logged.
    EXPECT_TRUE(context.resize(2, 3));
    EXPECT_TRUE(context.isValid());
    EXPECT_FALSE(context.resize(-1, 3));
    EXPECT_TRUE(toolkit.logged("Failed to resize."));
}

// A strip of 128 glyphs, 3 x 2 pixels each, every glyph's pixels holding its code.
void makeFont(sorrel::toolkit::Bitmap& font)
{
    // 256 rows at 2 per glyph hold 128 glyphs; glyph c fills rows 2c and 2c + 1, each pixel
    // 0xFF000000 | c.
    fill(font, 3, 256, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 2); });
}

TEST(DrawContext, DrawTextTakesGlyphsFromTheStrip)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::Bitmap font;
    makeFont(font);
    struct Case {
        const char* text;
        int length;
        int glyphWidth;
        std::vector<std::uint32_t> firstRow; // codes, 0 for nothing drawn
    };
    // A glyph width of 0 draws each glyph the strip's full 3 columns; a width of 2 uses only the
    // first 2, so A, B and C start at x 1, 3 and 5.
    const Case cases[] = {
        {"AB", 2, 0, {0, 'A', 'A', 'A', 'B', 'B', 'B', 0}},
        {"ABC", 1, 0, {0, 'A', 'A', 'A', 0, 0, 0, 0}}, // the length ends it
        {"A\0C", 3, 0, {0, 'A', 'A', 'A', 0, 0, 0, 0}}, // so does NUL
        {"ABC", 3, 2, {0, 'A', 'A', 'B', 'B', 'C', 'C', 0}},
    };
    for (const Case& c : cases) {
        sorrel::toolkit::OffscreenContext context(8, 2);
        // Text starts at x = 1; the checks read row 1, the second row of each glyph.
        context.drawText(1, 0, c.text, c.length, font, c.glyphWidth, 0);
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t pixel = context.getBitmap().getPixel(x, 1);
            EXPECT_EQ(pixel, c.firstRow[x] != 0 ? 0xFF000000u | c.firstRow[x] : 0u) << c.text << " at " << x;
        }
    }
}

TEST(DrawContext, DrawProportionalTextTintsGlyphsAndStopsAtTheWidth)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::Bitmap strip;
    fill(strip, 3, 256, [](int, int) { return 0xFFFFFFFFu; });
    sorrel::toolkit::ProportionalFont font;
    font.bitmap = &strip;
    font.glyphHeight = 2;
    font.glyphWidths['i'] = 1;
    font.advances['i'] = 2;
    font.glyphWidths['m'] = 3;
    font.advances['m'] = 4;
    sorrel::toolkit::OffscreenContext context(12, 2);
    // Each glyph is drawn glyphWidth wide and the pen moves by its advance: i at 0, m at 2 to 4, i
    // at 6, m from 8, cut at the width 9 so only x = 8 of it shows.
    context.drawProportionalText(0, 0, "imim", 9, font, 0xFF00FF00);
    // The tint gives 0xFE00FE00 (255 x 255 >> 8); blending it raises the alpha by 1.
    const std::uint32_t tinted = 0xFF00FE00;
    const std::vector<std::uint32_t> expected = {tinted, 0, tinted, tinted, tinted, 0, tinted, 0, tinted, 0, 0, 0};
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(context.getBitmap().getPixel(x, 0), expected[x]) << x;
}

TEST(Bitmap, TintCopyFromFillsTheWholeBitmap)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::Bitmap source;
    fill(source, 4, 3, sourcePixel);
    sorrel::toolkit::Bitmap target;
    target.create(3, 2);
    // Reads from source (2, 2) onward and scales each channel by 255 x v >> 8: source (2, 2),
    // 0xFF000303, becomes 0xFE000202, and source (3, 2) becomes 0xFE000302; target pixels with no
    // source pixel are cleared.
    target.tintCopyFrom(0xFFFFFFFF, source, 2, 2);
    // Pixels beyond the source are cleared.
    const std::vector<std::uint32_t> expected = {0xFE000202, 0xFE000302, 0, 0, 0, 0};
    EXPECT_EQ(pixels(target), expected);
}

} // namespace
