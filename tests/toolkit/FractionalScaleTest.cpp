// Scale 1.5: one rounding rule from logical to device pixels, so pictures,
// layers and redrawn pieces meet without seams; and the choice of scale.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/core/Layer.h"
#include "toolkit/core/ScaleChoice.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <gtest/gtest.h>

#include <optional>

using namespace sorrel::test;
using sorrel::toolkit::Rect;
using sorrel::toolkit::Scale;

namespace {

// Scale 1.5 is used throughout, so many logical edges fall on half device pixels.
constexpr Scale kHalf{1.5};

// Forces the top byte to 0xFF, the byte that the checks below read as alpha with pixel >> 24.
std::uint32_t opaque(int x, int y, std::uint32_t seed) { return noise(x, y, seed) | 0xFF000000u; }

// A layer of the window filled with opaque noise.
struct NoiseLayer {
    // Creates the layer at the logical place in the fixture's window. It then fills the layer's
    // offscreen bitmap over the logical width and height of that place.
    NoiseLayer(WindowFixture& fixture, const Rect& place, std::uint32_t seed)
    {
        EXPECT_TRUE(layer.create(place.left, place.top, place.width(), place.height(), &fixture.window));
        fill(layer.getOffscreen()->getBitmap(), place.width(), place.height(),
             [seed](int x, int y) { return opaque(x, y, seed); });
    }
    sorrel::toolkit::Layer layer;
};

} // namespace

// A valid environment value wins over everything: "1.5" beats a user choice of 2. An unusable
// value such as "3" falls back to the user's 1.5, and an empty one counts as absent. Otherwise the
// user choice beats the display. scaleForDpi gives 1 below 120 dpi (including 0), 1.5 from 120 up
// to 167, and 2 from 168 upward.
TEST(ScaleChoice, TheEnvironmentWinsThenTheUsersChoiceThenTheDisplay)
{
    const struct {
        const char* environment;
        std::optional<Scale> user;
        double dpi;
        Scale expected;
    } cases[] = {
        {nullptr, std::nullopt, 0.0, Scale(1)},     {nullptr, std::nullopt, 96.0, Scale(1)},
        {nullptr, std::nullopt, 119.9, Scale(1)},   {nullptr, std::nullopt, 120.0, Scale(1.5)},
        {nullptr, std::nullopt, 167.0, Scale(1.5)}, {nullptr, std::nullopt, 168.0, Scale(2)},
        {nullptr, std::nullopt, 288.0, Scale(2)},   {nullptr, Scale(1), 192.0, Scale(1)},
        {nullptr, Scale(2), 96.0, Scale(2)},        {"1.5", Scale(2), 96.0, Scale(1.5)},
        {"2", std::nullopt, 96.0, Scale(2)},        {"1", Scale(2), 192.0, Scale(1)},
        {"3", Scale(1.5), 96.0, Scale(1.5)},        {"", std::nullopt, 144.0, Scale(1.5)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorrel::toolkit::chooseScale(c.environment, c.user, sorrel::toolkit::scaleForDpi(c.dpi)), c.expected)
            << (c.environment != nullptr ? c.environment : "-") << " " << c.dpi;
}

// For x from -7 to 39, toLogical undoes toDevice, and each logical pixel maps to at least one
// device pixel.
TEST(FractionalScale, EdgesMapByOneRuleAndSizesRoundUp)
{
    for (int x = -7; x < 40; ++x) {
        EXPECT_EQ(kHalf.toLogical(kHalf.toDevice(x)), x) << x;
        EXPECT_LE(kHalf.toDevice(x), kHalf.toDevice(x + 1) - 1) << x;
        for (int width = 1; width < 9; ++width) {
            // Any place of a size fits in a bitmap of that size, a pixel short at most.
            const int place = kHalf.toDevice(x + width) - kHalf.toDevice(x);
            // For widths 1 to 8, the device span of a placed piece is deviceSize(width) or one
            // less. covering maps the device rect back to the same logical rect.
            EXPECT_LE(place, kHalf.deviceSize(width));
            EXPECT_GE(place, kHalf.deviceSize(width) - 1);
            const Rect r = Rect::fromSize(x, 3, width, 5);
            EXPECT_EQ(kHalf.covering(kHalf.toDevice(r)), r);
        }
    }
    // 23 × 1.5 = 34.5 rounds up to 35, and logicalSize maps 35 back to 23.
    EXPECT_EQ(kHalf.deviceSize(23), 35);
    EXPECT_EQ(kHalf.logicalSize(35), 23);
}

// Tiles of odd sizes at odd places, each a picture of its own size, cover the
// target with no gap and no overlap; frames of a strip show only their own rows.
TEST(FractionalScale, PicturesAndFramesFillTheirPlacesExactly)
{
    ToolkitFixture toolkit;
    // These edges give tile widths 3, 5, 5, 1, 9 and heights 5, 1, 11. Most inner edges land on
    // half device pixels, which tests rounding both ways.
    const int columns[] = {0, 3, 8, 13, 14, 23};
    const int rows[] = {0, 5, 6, 17};
    sorrel::toolkit::OffscreenContext target(23, 17, kHalf);
    std::uint32_t colour = 0xFF102030u;
    // The loop bounds keep column + 1 and row + 1 inside the edge arrays: 5 columns by 3 rows, so
    // 15 tiles.
    for (int row = 0; row + 1 < 4; ++row)
        for (int column = 0; column + 1 < 6; ++column) {
            // Built from edges (left, top, right, bottom), not from a size.
            const Rect place{columns[column], rows[row], columns[column + 1], rows[row + 1]};
            sorrel::toolkit::Bitmap picture(kHalf);
            // Each tile gets a new colour, so the check after its draw tells its pixels apart from
            // earlier tiles'.
            colour += 0x00070503u;
            fill(picture, place.width(), place.height(), [colour](int, int) { return colour; });
            target.drawBitmap(place, picture, 0, 0);
            const Rect device = kHalf.toDevice(place);
            const sorrel::toolkit::Bitmap& pixels = target.getBitmap();
            // The loops are clamped to the bitmap's device size, in case the mapped right or
            // bottom edge lies past it.
            for (int y = device.top; y < std::min(device.bottom, pixels.getDeviceHeight()); ++y)
                for (int x = device.left; x < std::min(device.right, pixels.getDeviceWidth()); ++x)
                    ASSERT_EQ(pixels.row(y)[x], colour) << x << "," << y;
        }
    for (const std::uint32_t pixel : pixels(target.getBitmap()))
        ASSERT_EQ(pixel >> 24, 0xFFu); // nothing left unpainted
    // Frames 3 high, each a colour of its own, at places that round either way.
    sorrel::toolkit::Bitmap strip(kHalf);
    // A strip 4 wide and 15 high: five frames of 3 rows each, where every pixel holds its frame
    // number plus 1.
    fill(strip, 4, 3 * 5, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 3 + 1); });
    for (int frame = 0; frame < 5; ++frame)
        for (const int top : {0, 1, 2, 7}) {
            sorrel::toolkit::OffscreenContext place(4, 12, kHalf);
            // Draws rows frame*3 to frame*3+2 of the strip at logical top 0, 1, 2 or 7, which is
            // device 0, 1.5, 3 or 10.5. Column 1 of each mapped device row must show that frame
            // alone, so no row bleeds in from a neighbouring frame.
            place.drawBitmap(0, top, 4, 3, strip, 0, frame * 3);
            const Rect device = kHalf.toDevice(Rect::fromSize(0, top, 4, 3));
            for (int y = device.top; y < device.bottom; ++y)
                EXPECT_EQ(place.getBitmap().row(y)[1], 0xFF000000u | static_cast<std::uint32_t>(frame + 1))
                    << "frame " << frame << " at " << top;
        }
}

// A full-window noise panel is shown with Paint::Later and brought to the screen by tick. Its
// snapshot must be fully opaque. A box is then opened over it, and four odd pieces redrawn at once
// must match a whole redraw. Closing the box must restore the panel's pixels exactly.
TEST(FractionalScale, ALayerOpenedAndClosedLeavesTheCompositeOfTheFreshPanel)
{
    WindowFixture fixture(23, 17, kHalf);
    const sorrel::toolkit::Bitmap& screen = fixture.native().getSurface();
    // 23 logical pixels at scale 1.5 give 35 device pixels.
    ASSERT_EQ(screen.getDeviceWidth(), 35);
    NoiseLayer panel(fixture, {0, 0, 23, 17}, 1);
    panel.layer.show(sorrel::toolkit::Paint::Later);
    fixture.tick();
    const std::vector<std::uint32_t> fresh = pixels(screen);
    for (const std::uint32_t pixel : fresh)
        ASSERT_EQ(pixel >> 24, 0xFFu);

    {
        // fromSize takes the left, top, width and height: a 9 × 7 box at (3, 5).
        NoiseLayer box(fixture, Rect::fromSize(3, 5, 9, 7), 2);
        box.layer.show(sorrel::toolkit::Paint::Later);
        fixture.tick();
        EXPECT_NE(pixels(screen), fresh);
        // Pieces redrawn at odd places give what the whole gives.
        for (const Rect& piece : {Rect{0, 0, 5, 7}, Rect{5, 7, 11, 12}, Rect{10, 6, 23, 9}, Rect{4, 11, 7, 17}}) {
            fixture.window.redraw(&piece, sorrel::toolkit::Paint::Now);
            fixture.native().deliverExpose();
        }
        const std::vector<std::uint32_t> pieces = pixels(screen);
        fixture.window.redrawAll(sorrel::toolkit::Paint::Now);
        fixture.native().deliverExpose();
        EXPECT_EQ(pixels(screen), pieces);
        box.layer.close();
        fixture.tick();
    }
    EXPECT_EQ(pixels(screen), fresh);
}
