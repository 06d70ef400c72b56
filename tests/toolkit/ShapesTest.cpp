// Anti-aliased shapes: crisp edges on whole coordinates, partial coverage on
// fractions, the areas of pies and arcs, and clearing.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace sorrel::test;

namespace {

// The top byte of getPixel's result is alpha.
int alphaAt(const sorrel::toolkit::OffscreenContext& context, int x, int y) { return static_cast<int>(context.getBitmap().getPixel(x, y) >> 24); }

// Sum of the covered fractions of all pixels.
double coveredArea(const sorrel::toolkit::OffscreenContext& context)
{
    double area = 0;
    for (const std::uint32_t pixel : pixels(context.getBitmap()))
        area += (pixel >> 24) / 255.0;
    const double scale = context.getBitmap().getScale().factor();
    return area / (scale * scale);
}

TEST(Shapes, FillRectOnWholeCoordinatesIsCrisp)
{
    ToolkitFixture toolkit;
    for (const int scale : {1, 2}) {
        sorrel::toolkit::OffscreenContext context(10, 10, scale);
        context.setFillColor(0xFF336699);
        context.fillRect(2, 3, 4, 5);
        // Only logical pixel 0, 0 remains: one device pixel at scale 1 and a 2 × 2 block at scale
        // 2.
        context.fillRect(-5, -5, 6, 6); // cut at the bitmap
        for (int y = 0; y < 10 * scale; ++y) {
            for (int x = 0; x < 10 * scale; ++x) {
                // fillRect(2, 3, 4, 5) covers the Rect with right 6 and bottom 8. Every covered
                // pixel holds exactly the fill colour, with no partial alpha.
                const bool inside = sorrel::toolkit::Rect{2, 3, 6, 8}.contains(x / scale, y / scale) || (x < scale && y < scale);
                EXPECT_EQ(context.getBitmap().row(y)[x], inside ? 0xFF336699u : 0u) << scale << ": " << x << "," << y;
            }
        }
    }
}

TEST(Shapes, FractionalEdgesCoverPartly)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext context(4, 1);
    context.setFillColor(0xFFFFFFFF);
    // The rectangle spans 0.5 to 2.5, covering half of pixels 0 and 2 and all of pixel 1.
    context.fillRect(0.5f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(alphaAt(context, 0, 0), 128, 1);
    EXPECT_EQ(alphaAt(context, 1, 0), 255);
    EXPECT_NEAR(alphaAt(context, 2, 0), 128, 1);
    EXPECT_EQ(alphaAt(context, 3, 0), 0);
}

TEST(Shapes, LinesRunThroughPixelCentres)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext context(12, 12);
    context.setPenColor(0xFF000000);
    // Coordinate 2 is the centre of row 2, so a one-pixel pen covers row 2 fully and leaves rows 1
    // and 3 empty.
    context.moveTo(0, 2);
    context.lineTo(9, 2);
    EXPECT_EQ(context.getCurrentPoint().x, 9.0f);
    context.drawLine(5, 4, 5, 10);
    for (int x = 1; x < 9; ++x) {
        EXPECT_EQ(alphaAt(context, x, 2), 255) << x;
        EXPECT_EQ(alphaAt(context, x, 1) + alphaAt(context, x, 3), 0) << x;
    }
    // Flat ends stop at the centres of the end pixels.
    EXPECT_NEAR(alphaAt(context, 0, 2), 128, 1);
    EXPECT_NEAR(alphaAt(context, 9, 2), 128, 1);
    EXPECT_EQ(alphaAt(context, 5, 7), 255);
    EXPECT_EQ(alphaAt(context, 4, 7) + alphaAt(context, 6, 7), 0);
    // A wider pen covers its width.
    sorrel::toolkit::OffscreenContext wide(12, 12);
    wide.setPenWidth(3.0f);
    wide.drawLine(0, 5, 11, 5);
    // A 3-pixel pen over a length of 11 covers 33 pixels.
    EXPECT_NEAR(coveredArea(wide), 33.0, 0.1);
}

TEST(Shapes, FrameRectOutlinesWithoutFilling)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext context(10, 8);
    context.setPenColor(0xFF00FF00);
    // The outline's right column is x + width and its bottom row is y + height: columns 1 to 7 and
    // rows 1 to 5, one pixel thick.
    context.frameRect(1, 1, 6, 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            const bool outline = sorrel::toolkit::Rect{1, 1, 8, 6}.contains(x, y) && !sorrel::toolkit::Rect{2, 2, 7, 5}.contains(x, y);
            EXPECT_EQ(context.getBitmap().getPixel(x, y), outline ? 0xFF00FF00u : 0u) << x << "," << y;
        }
    }
}

TEST(Shapes, PiesAndArcsCoverTheirAreas)
{
    ToolkitFixture toolkit;
    constexpr double pi = std::numbers::pi;
    for (const int scale : {1, 2}) {
        sorrel::toolkit::OffscreenContext circle(20, 20, scale);
        circle.fillPie(0, 0, 20, 20, 0.0f, 360.0f);
        // Radius 10 gives an area of about 314.16, and the quarter below gives about 78.54.
        EXPECT_NEAR(coveredArea(circle), pi * 100, 1.0);
        EXPECT_EQ(alphaAt(circle, 10, 10), 255);
        EXPECT_EQ(alphaAt(circle, 0, 0), 0);

        // Clockwise from the positive x axis: the lower right quarter.
        sorrel::toolkit::OffscreenContext quarter(20, 20, scale);
        quarter.fillPie(0, 0, 20, 20, 0.0f, 90.0f);
        EXPECT_NEAR(coveredArea(quarter), pi * 25, 0.5);
        EXPECT_EQ(alphaAt(quarter, 14, 14), 255);
        EXPECT_EQ(alphaAt(quarter, 5, 14) + alphaAt(quarter, 14, 5) + alphaAt(quarter, 5, 5), 0);

        sorrel::toolkit::OffscreenContext ring(24, 24, scale);
        ring.setPenWidth(2.0f);
        ring.drawArc(1, 1, 20, 20, 0.0f, 360.0f);
        // A 2-pixel pen on radius 10 around the centre 11, 11 covers radii 9 to 11, an area of π ×
        // 40 ≈ 125.7.
        EXPECT_NEAR(coveredArea(ring), pi * (11.0 * 11.0 - 9.0 * 9.0), 1.0);
        EXPECT_EQ(alphaAt(ring, 11, 11), 0);
        EXPECT_EQ(alphaAt(ring, 21, 11), 255); // on the circle, right of the centre

        // The upper half, clockwise from the left and counter-clockwise from the right.
        for (const auto& [start, sweep] : {std::pair{180.0f, 180.0f}, {0.0f, -180.0f}}) {
            sorrel::toolkit::OffscreenContext half(24, 24, scale);
            half.drawArc(1, 1, 20, 20, start, sweep);
            EXPECT_GT(alphaAt(half, 11, 1), 200);
            EXPECT_EQ(alphaAt(half, 11, 21), 0);
        }
    }
}

TEST(Shapes, ClearPieMakesTransparentBlack)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext context(20, 20);
    fill(context.getBitmap(), 20, 20, [](int, int) { return 0xFF808080u; });
    context.clearPie(0, 0, 20, 20, 0.0f, 360.0f);
    EXPECT_EQ(context.getBitmap().getPixel(10, 10), 0u);
    EXPECT_EQ(context.getBitmap().getPixel(0, 0), 0xFF808080u);
    // Partial coverage lowers alpha only; the colour channels stay 0x808080.
    const std::uint32_t edge = context.getBitmap().getPixel(10, 0); // partly covered
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(edge >> 24, 255u);
    EXPECT_EQ(edge & 0x00FFFFFFu, 0x808080u);
}

TEST(Shapes, ShapesBlendOverWhatIsThere)
{
    ToolkitFixture toolkit;
    sorrel::toolkit::OffscreenContext context(2, 1);
    fill(context.getBitmap(), 2, 1, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0u; });
    context.setFillColor(0x80FF0000);
    context.fillRect(0, 0, 2, 1);
    // Red 0xFF × 0x80 / 0xFF gives 0x80, and blue 0xFF × (1 − 0x80 / 0xFF) gives 0x7F; alpha stays
    // opaque.
    EXPECT_EQ(context.getBitmap().getPixel(0, 0), 0xFF80007Fu); // half red over opaque blue
    // Over a transparent pixel the result keeps the colour's own channels and alpha, rather than
    // scaling them by that alpha.
    EXPECT_EQ(context.getBitmap().getPixel(1, 0), 0x80FF0000u); // over nothing: the colour itself
}

} // namespace
