// Anti-aliased shapes: crisp edges on whole coordinates, partial coverage on
// fractions, the areas of pies and arcs, and clearing.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/MoxOffscreenContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace sorrel::test;

namespace {

// The top byte is the alpha, which for shapes drawn over nothing is their coverage from 0 to 255.
int alphaAt(const CMoxOffscreenContext& context, int x, int y) { return static_cast<int>(context.GetBitmap().GetPixel(x, y) >> 24); }

// Sum of the covered fractions of all pixels.
double coveredArea(const CMoxOffscreenContext& context)
{
    double area = 0;
    for (const std::uint32_t pixel : Pixels(context.GetBitmap()))
        area += (pixel >> 24) / 255.0;
    // Dividing by scale squared gives the area in layout units: a 20 by 20 disc covers about 1257
    // device pixels at scale 2 and counts as about 314.
    return area / (context.GetBitmap().GetScale() * context.GetBitmap().GetScale());
}

TEST(MoxShapes, FillRectOnWholeCoordinatesIsCrisp)
{
    ToolkitFixture toolkit;
    for (const int scale : {1, 2}) {
        CMoxOffscreenContext context(10, 10, scale);
        context.SetFillColor(0xFF336699);
        context.FillRect(2, 3, 4, 5);
        // From -5 to 1 on both axes, so only layout pixel (0, 0) is painted, which is scale by
        // scale device pixels; the check's x < scale && y < scale covers it.
        context.FillRect(-5, -5, 6, 6); // cut at the bitmap
        for (int y = 0; y < 10 * scale; ++y) {
            for (int x = 0; x < 10 * scale; ++x) {
                // CMoxRect takes left, top, right and bottom, so FillRect(2, 3, 4, 5) covers x 2
                // to 5 and y 3 to 7; device pixel x belongs to layout pixel x / scale.
                const bool inside = CMoxRect{2, 3, 6, 8}.Contains(x / scale, y / scale) || (x < scale && y < scale);
                EXPECT_EQ(context.GetBitmap().Row(y)[x], inside ? 0xFF336699u : 0u) << scale << ": " << x << "," << y;
            }
        }
    }
}

TEST(MoxShapes, FractionalEdgesCoverPartly)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext context(4, 1);
    context.SetFillColor(0xFFFFFFFF);
    // The edges at 0.5 and 2.5 each cut a pixel in half, so pixels 0 and 2 get about 128 and pixel
    // 1 gets 255.
    context.FillRect(0.5f, 0.0f, 2.0f, 1.0f);
    EXPECT_NEAR(alphaAt(context, 0, 0), 128, 1);
    EXPECT_EQ(alphaAt(context, 1, 0), 255);
    EXPECT_NEAR(alphaAt(context, 2, 0), 128, 1);
    EXPECT_EQ(alphaAt(context, 3, 0), 0);
}

TEST(MoxShapes, LinesRunThroughPixelCentres)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext context(12, 12);
    context.SetPenColor(0xFF000000);
    context.MoveTo(0, 2);
    // Row 2 is crossed at its centre, so a one-unit pen fills that row fully and leaves rows 1 and
    // 3 empty.
    context.LineTo(9, 2);
    // LineTo leaves the current point at the end of the line.
    EXPECT_EQ(context.GetCurrentPoint().x, 9.0f);
    context.DrawLine(5, 4, 5, 10);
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
    CMoxOffscreenContext wide(12, 12);
    wide.SetPenWidth(3.0f);
    wide.DrawLine(0, 5, 11, 5);
    // Three units wide by 11 long, because the flat ends stop at the centres of pixels 0 and 11: 3
    // * 11 = 33.
    EXPECT_NEAR(coveredArea(wide), 33.0, 0.1);
}

TEST(MoxShapes, FrameRectOutlinesWithoutFilling)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext context(10, 8);
    context.SetPenColor(0xFF00FF00);
    context.FrameRect(1, 1, 6, 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 10; ++x) {
            // FrameRect(1, 1, 6, 4) strokes between pixel centres 1 and 7 across and 1 and 5 down,
            // covering the 7 by 5 block with an empty 5 by 3 inside.
            const bool outline = CMoxRect{1, 1, 8, 6}.Contains(x, y) && !CMoxRect{2, 2, 7, 5}.Contains(x, y);
            EXPECT_EQ(context.GetBitmap().GetPixel(x, y), outline ? 0xFF00FF00u : 0u) << x << "," << y;
        }
    }
}

TEST(MoxShapes, PiesAndArcsCoverTheirAreas)
{
    ToolkitFixture toolkit;
    constexpr double pi = std::numbers::pi;
    for (const int scale : {1, 2}) {
        CMoxOffscreenContext circle(20, 20, scale);
        circle.FillPie(0, 0, 20, 20, 0.0f, 360.0f);
        // Radius 10: pi * 100 is about 314.2, within one unit.
        EXPECT_NEAR(coveredArea(circle), pi * 100, 1.0);
        EXPECT_EQ(alphaAt(circle, 10, 10), 255);
        EXPECT_EQ(alphaAt(circle, 0, 0), 0);

        // Clockwise from the positive x axis: the lower right quarter.
        CMoxOffscreenContext quarter(20, 20, scale);
        quarter.FillPie(0, 0, 20, 20, 0.0f, 90.0f);
        // A quarter of the disc: about 78.5.
        EXPECT_NEAR(coveredArea(quarter), pi * 25, 0.5);
        EXPECT_EQ(alphaAt(quarter, 14, 14), 255);
        EXPECT_EQ(alphaAt(quarter, 5, 14) + alphaAt(quarter, 14, 5) + alphaAt(quarter, 5, 5), 0);

        CMoxOffscreenContext ring(24, 24, scale);
        ring.SetPenWidth(2.0f);
        ring.DrawArc(1, 1, 20, 20, 0.0f, 360.0f);
        // A two-unit pen centred on the radius 10 circle covers radii 9 to 11: pi * 40, about
        // 125.7.
        EXPECT_NEAR(coveredArea(ring), pi * (11.0 * 11.0 - 9.0 * 9.0), 1.0);
        EXPECT_EQ(alphaAt(ring, 11, 11), 0);
        // At (21, 11) the circle runs through the pixel, 10 right of the centre (11, 11).
        EXPECT_EQ(alphaAt(ring, 21, 11), 255); // on the circle, right of the centre

        // The upper half, clockwise from the left and counter-clockwise from the right.
        for (const auto& [start, sweep] : {std::pair{180.0f, 180.0f}, {0.0f, -180.0f}}) {
            CMoxOffscreenContext half(24, 24, scale);
            half.DrawArc(1, 1, 20, 20, start, sweep);
            // Since y grows downward, both sweeps pass through 270 degrees, the top: (11, 1) is on
            // the arc and (11, 21) is not.
            EXPECT_GT(alphaAt(half, 11, 1), 200);
            EXPECT_EQ(alphaAt(half, 11, 21), 0);
        }
    }
}

TEST(MoxShapes, ClearPieMakesTransparentBlack)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext context(20, 20);
    Fill(context.GetBitmap(), 20, 20, [](int, int) { return 0xFF808080u; });
    // A full circle: the centre becomes 0 and the corner outside the circle keeps its grey.
    context.ClearPie(0, 0, 20, 20, 0.0f, 360.0f);
    EXPECT_EQ(context.GetBitmap().GetPixel(10, 10), 0u);
    EXPECT_EQ(context.GetBitmap().GetPixel(0, 0), 0xFF808080u);
    const std::uint32_t edge = context.GetBitmap().GetPixel(10, 0); // partly covered
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(edge >> 24, 255u);
    // At the edge only the alpha drops; the colour bytes stay 0x808080.
    EXPECT_EQ(edge & 0x00FFFFFFu, 0x808080u);
}

TEST(MoxShapes, ShapesBlendOverWhatIsThere)
{
    ToolkitFixture toolkit;
    CMoxOffscreenContext context(2, 1);
    Fill(context.GetBitmap(), 2, 1, [](int x, int) { return x == 0 ? 0xFF0000FFu : 0u; });
    context.SetFillColor(0x80FF0000);
    context.FillRect(0, 0, 2, 1);
    // Source alpha 0x80 is about 0.502: red 255 * 0.502 gives 0x80 and the blue left, 255 * 0.498,
    // gives 0x7F.
    EXPECT_EQ(context.GetBitmap().GetPixel(0, 0), 0xFF80007Fu); // half red over opaque blue
    // Over a transparent pixel the result keeps the unmultiplied source colour and alpha.
    EXPECT_EQ(context.GetBitmap().GetPixel(1, 0), 0x80FF0000u); // over nothing: the colour itself
}

} // namespace
