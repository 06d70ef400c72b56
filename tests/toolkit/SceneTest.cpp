// A small scene of the drawing layer: a panel, a knob, a lamp, an LCD text and a
// translucent tip, composited layer over layer and copied to a headless window,
// which writes it to scene-1x.png and scene-2x.png in the build folder.
#include "tests/toolkit/support/SceneArt.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/DrawContext.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/headless/NativeWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

using namespace sorrel::test;

namespace {

constexpr int kWidth = 220;
constexpr int kHeight = 130;
constexpr int kGlyphWidth = kLcdGlyphWidth;
constexpr int kGlyphHeight = kLcdGlyphHeight;

// createChildWindow needs an event sink; this one ignores every event.
class NoEvents : public sorrel::toolkit::NativeEventSink {
public:
    void onNativeEvent(const sorrel::toolkit::NativeEvent&) override {}
};

void drawPanel(sorrel::toolkit::OffscreenContext& panel)
{
    sorrel::toolkit::Bitmap& bitmap = panel.getBitmap();
    for (int y = 0; y < bitmap.getDeviceHeight(); ++y) {
        // The shade runs over device rows, so the gradient spans the whole height at either scale.
        // It is 70 at the top and falls toward 30, with blue 12 above red and green, so row 0 is
        // 0xFF464652.
        const auto shade = static_cast<std::uint32_t>(70 - 40 * y / bitmap.getDeviceHeight());
        std::fill_n(bitmap.row(y), bitmap.getDeviceWidth(), 0xFF000000u | shade << 16 | shade << 8 | (shade + 12));
    }
    panel.setPenColor(0xFF9090A0);
    panel.frameRect(2, 2, kWidth - 5, kHeight - 5);
    panel.setFillColor(0xFF505058);
    // Draws a 6 × 6 filled circle in each corner, inside the frame.
    for (const auto& [x, y] : {std::pair{6, 6}, {kWidth - 12, 6}, {6, kHeight - 12}, {kWidth - 12, kHeight - 12}})
        panel.fillPie(x, y, 6, 6, 0.0f, 360.0f);
}

void drawKnob(sorrel::toolkit::OffscreenContext& layer, int x, int y, float value, float opacity)
{
    // The knob is drawn into its own 44 × 44 context at the layer's scale and only then blended,
    // so its opacity applies to the whole knob at once.
    sorrel::toolkit::OffscreenContext knob(44, 44, layer.getBitmap().getScale());
    knob.setFillColor(0xFF202024);
    knob.fillPie(4, 4, 36, 36, 0.0f, 360.0f);
    knob.setPenColor(0xFF404048);
    knob.setPenWidth(2.0f);
    knob.drawArc(4, 4, 35, 35, 0.0f, 360.0f);
    knob.setPenColor(0xFFFF9020);
    knob.setPenWidth(3.0f);
    // The value arc starts at 135 degrees and sweeps clockwise 270 × value degrees, for example
    // 175.5 for 0.65.
    knob.drawArc(2, 2, 39, 39, 135.0f, 270.0f * value);
    // The pointer's angle is the arc's end converted to radians; the pointer runs 14 pixels from
    // the centre at 21.5, 21.5.
    const float angle = (135.0f + 270.0f * value) * 3.14159265f / 180.0f;
    knob.setPenColor(0xFFF0F0F0);
    knob.setPenWidth(2.0f);
    knob.drawLine(21.5f, 21.5f, 21.5f + 14.0f * std::cos(angle), 21.5f + 14.0f * std::sin(angle));
    layer.drawBitmapAlpha(x, y, 44, 44, knob.getBitmap(), opacity, 0, 0);
}

void drawScene(sorrel::toolkit::DrawContext& screen, int scale)
{
    // Four layers at one scale: panel and controls are composited in that order into root, the tip
    // is copied over them, and root goes to the screen.
    sorrel::toolkit::OffscreenContext root(kWidth, kHeight, scale);
    sorrel::toolkit::OffscreenContext panel(kWidth, kHeight, scale);
    sorrel::toolkit::OffscreenContext controls(kWidth, kHeight, scale);
    sorrel::toolkit::OffscreenContext tip(120, 34, scale);
    const auto lcd = lcdFont(scale, 0xFFB0FF60);
    const sorrel::toolkit::OffscreenContext& font = *lcd;
    drawPanel(panel);

    drawKnob(controls, 14, 16, 0.65f, 1.0f);
    drawKnob(controls, 66, 16, 0.2f, 0.5f); // disabled: half opacity
    // A lamp: a red dot with a lighter halo drawn with "lighten".
    controls.setFillColor(0xFFE02010);
    controls.fillPie(128, 30, 12, 12, 0.0f, 360.0f);
    sorrel::toolkit::OffscreenContext glow(20, 20, scale);
    glow.setFillColor(0x60FF6040);
    glow.fillPie(0, 0, 20, 20, 0.0f, 360.0f);
    controls.drawBitmapLighten(124, 26, 20, 20, glow.getBitmap(), 0, 0);

    // The LCD window with a number.
    controls.setFillColor(0xFF102008);
    controls.fillRect(14, 76, 70, 22);
    controls.setPenColor(0xFF000000);
    controls.frameRect(14, 76, 69, 21);
    controls.drawText(20, 80, "120.5", 5, font.getBitmap(), kGlyphWidth, kGlyphHeight);

    // A translucent tip with a pie cut out of its corner.
    tip.setFillColor(0xA000004F);
    tip.fillRect(0, 0, 120, 34);
    tip.setPenColor(0xFFFFFFFF);
    tip.frameRect(0, 0, 119, 33);
    tip.drawText(8, 10, "-42.0", 5, font.getBitmap(), kGlyphWidth, kGlyphHeight);
    // The circle's centre is at 115, 5, at the tip's top right. Sweeping clockwise from 90 to 180
    // degrees cuts the circle's lower-left quarter out of the tip's corner.
    tip.clearPie(100, -10, 30, 30, 90.0f, 90.0f);

    // Root starts cleared, so only the layers decide its pixels.
    root.clearRect(0, 0, kWidth, kHeight);
    panel.drawAllTo(root);
    controls.drawAllTo(root);
    tip.drawTo(root, 92, 84, 120, 34, 0, 0);
    root.drawAllTo(screen);
}

TEST(Scene, CompositesAtBothScalesToPng)
{
    ToolkitFixture toolkit;
    NoEvents sink;
    for (const int scale : {1, 2}) {
        auto window = sorrel::toolkit::getPlatform().createChildWindow(0, kWidth, kHeight, scale, sink);
        ASSERT_NE(window, nullptr);
        {
            // The screen context lives in its own scope; the checks below run after it is gone.
            sorrel::toolkit::DrawContext screen(*window);
            drawScene(screen, scale);
        }
        auto& headless = *toolkit.platform.lastWindow();
        // Every device pixel is presented: 28,600 at scale 1 and 114,400 at scale 2.
        EXPECT_EQ(headless.presentedPixels(), std::int64_t{kWidth} * kHeight * scale * scale);
        const sorrel::toolkit::Bitmap& surface = window->getSurface();
        // Logical point 28, 46 is 14, 30 inside the first knob. That is 11 pixels from the knob's
        // centre and away from its pointer, which points up and to the right.
        EXPECT_EQ(surface.getPixel(28, 46), 0xFF202024u); // the knob's body
        EXPECT_EQ(surface.getPixel(110, 6) >> 24, 0xFFu);  // opaque panel everywhere
        const std::string path = std::string(SORREL_TEST_OUTPUT) + "/scene-" + std::to_string(scale) + "x.png";
        EXPECT_TRUE(headless.writePng(path.c_str())) << path;
    }
}

} // namespace
