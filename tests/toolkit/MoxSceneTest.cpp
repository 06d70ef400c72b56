// A small scene of the drawing layer: a panel, a knob, a lamp, an LCD text and a
// translucent tip, composited layer over layer and copied to a headless window,
// which writes it to scene-1x.png and scene-2x.png in the build folder.
#include "tests/toolkit/support/SceneArt.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/graphics/MoxDrawContext.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxNativeEventSink.h"
#include "toolkit/platform/headless/MoxHeadlessWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>

using namespace sorrel::test;

namespace {

// The scene size in layout units; every offscreen context here is created with the test's scale,
// so at scale 2 the bitmaps hold 440 by 260 device pixels.
constexpr int kWidth = 220;
constexpr int kHeight = 130;
constexpr int kGlyphWidth = kLcdGlyphWidth;
constexpr int kGlyphHeight = kLcdGlyphHeight;

// Ignores every native event, so the child window can be created with a sink while the test only
// looks at pixels.
class NoEvents : public CMoxNativeEventSink {
public:
    void OnNativeEvent(const MoxNativeEvent&) override {}
};

void drawPanel(CMoxOffscreenContext& panel)
{
    CMoxBmp& bitmap = panel.GetBitmap();
    for (int y = 0; y < bitmap.GetDeviceHeight(); ++y) {
        // Integer shading from 70 at the top to just over 30 at the bottom: with a height of 130,
        // row 65 gives 70 - 2600/130 = 50 and row 129 gives 31. Blue gets 12 more. The rows are
        // written directly with alpha 0xFF, so the panel is opaque everywhere; the check at (110,
        // 6) relies on that.
        const auto shade = static_cast<std::uint32_t>(70 - 40 * y / bitmap.GetDeviceHeight());
        std::fill_n(bitmap.Row(y), bitmap.GetDeviceWidth(), 0xFF000000u | shade << 16 | shade << 8 | (shade + 12));
    }
    panel.SetPenColor(0xFF9090A0);
    // The outline covers one pixel more than the width and height given, so this frame spans x 2
    // to 217 and y 2 to 127.
    panel.FrameRect(2, 2, kWidth - 5, kHeight - 5);
    panel.SetFillColor(0xFF505058);
    // Four full discs, 6 by 6, inset 6 from each corner; a 360 degree sweep fills the whole pie.
    for (const auto& [x, y] : {std::pair{6, 6}, {kWidth - 12, 6}, {6, kHeight - 12}, {kWidth - 12, kHeight - 12}})
        panel.FillPie(x, y, 6, 6, 0.0f, 360.0f);
}

void drawKnob(CMoxOffscreenContext& layer, int x, int y, float value, float opacity)
{
    // Drawn in its own 44 by 44 context at the layer's scale, so the finished knob can be put down
    // with a single opacity.
    CMoxOffscreenContext knob(44, 44, layer.GetBitmap().GetScale());
    knob.SetFillColor(0xFF202024);
    knob.FillPie(4, 4, 36, 36, 0.0f, 360.0f);
    knob.SetPenColor(0xFF404048);
    knob.SetPenWidth(2.0f);
    knob.DrawArc(4, 4, 35, 35, 0.0f, 360.0f);
    knob.SetPenColor(0xFFFF9020);
    knob.SetPenWidth(3.0f);
    // Angles run clockwise from the positive x axis, so the value arc starts at the lower left
    // (135 degrees) and sweeps 270 * value: 175.5 degrees for 0.65, 54 for 0.2.
    knob.DrawArc(2, 2, 39, 39, 135.0f, 270.0f * value);
    // The pointer ends where the value arc ends, converted to radians; with y growing downward,
    // cos and sin follow the same clockwise direction.
    const float angle = (135.0f + 270.0f * value) * 3.14159265f / 180.0f;
    knob.SetPenColor(0xFFF0F0F0);
    knob.SetPenWidth(2.0f);
    knob.DrawLine(21.5f, 21.5f, 21.5f + 14.0f * std::cos(angle), 21.5f + 14.0f * std::sin(angle));
    // Opacity 0.5 composites the disabled knob at half strength.
    layer.DrawBitmapAlpha(x, y, 44, 44, knob.GetBitmap(), opacity, 0, 0);
}

void drawScene(CMoxDrawContext& screen, int scale)
{
    // Root is the composite; panel, controls and tip are drawn separately and stacked onto it in
    // that order.
    CMoxOffscreenContext root(kWidth, kHeight, scale);
    CMoxOffscreenContext panel(kWidth, kHeight, scale);
    CMoxOffscreenContext controls(kWidth, kHeight, scale);
    CMoxOffscreenContext tip(120, 34, scale);
    // lcd owns the font context; font is only a reference into it, so lcd must outlive every
    // DrawText below.
    const auto lcd = LcdFont(scale, 0xFFB0FF60);
    const CMoxOffscreenContext& font = *lcd;
    drawPanel(panel);

    drawKnob(controls, 14, 16, 0.65f, 1.0f);
    drawKnob(controls, 66, 16, 0.2f, 0.5f); // disabled: half opacity
    // A lamp: a red dot with a lighter halo drawn with "lighten".
    controls.SetFillColor(0xFFE02010);
    controls.FillPie(128, 30, 12, 12, 0.0f, 360.0f);
    CMoxOffscreenContext glow(20, 20, scale);
    glow.SetFillColor(0x60FF6040);
    glow.FillPie(0, 0, 20, 20, 0.0f, 360.0f);
    // The 20 by 20 glow at (124, 26) shares its centre (134, 36) with the 12 by 12 lamp at (128,
    // 30).
    controls.DrawBitmapLighten(124, 26, 20, 20, glow.GetBitmap(), 0, 0);

    // The LCD window with a number.
    controls.SetFillColor(0xFF102008);
    controls.FillRect(14, 76, 70, 22);
    controls.SetPenColor(0xFF000000);
    // Framed one smaller than the fill, since a frame covers one pixel past its size, so both
    // cover the same 70 by 22 area.
    controls.FrameRect(14, 76, 69, 21);
    controls.DrawText(20, 80, "120.5", 5, font.GetBitmap(), kGlyphWidth, kGlyphHeight);

    // A translucent tip with a pie cut out of its corner.
    tip.SetFillColor(0xA000004F);
    tip.FillRect(0, 0, 120, 34);
    tip.SetPenColor(0xFFFFFFFF);
    tip.FrameRect(0, 0, 119, 33);
    tip.DrawText(8, 10, "-42.0", 5, font.GetBitmap(), kGlyphWidth, kGlyphHeight);
    // Centred at (115, 5) with radius 15, sweeping from straight down to the left: it clears a
    // quarter disc below and left of that centre to transparent black.
    tip.ClearPie(100, -10, 30, 30, 90.0f, 90.0f);

    // The root starts fully transparent before the layers are stacked.
    root.ClearRect(0, 0, kWidth, kHeight);
    panel.DrawAllTo(root);
    controls.DrawAllTo(root);
    // Only the tip is offset: its 120 by 34 box sits at (92, 84) and ends at (212, 118), inside
    // the 220 by 130 scene.
    tip.DrawTo(root, 92, 84, 120, 34, 0, 0);
    root.DrawAllTo(screen);
}

TEST(MoxScene, CompositesAtBothScalesToPng)
{
    ToolkitFixture toolkit;
    NoEvents sink;
    for (const int scale : {1, 2}) {
        // A fresh child window for each scale, so the counters and surface below belong to that
        // scale alone.
        auto window = MoxGetPlatform().CreateChildWindow(0, kWidth, kHeight, scale, sink);
        ASSERT_NE(window, nullptr);
        {
            // The checks below run after this block ends, so they see the window after the draw
            // context has been destroyed.
            CMoxDrawContext screen(*window);
            drawScene(screen, scale);
        }
        auto& headless = *toolkit.platform.LastWindow();
        // 220 * 130 = 28600 device pixels at scale 1 and four times that, 114400, at scale 2.
        EXPECT_EQ(headless.PresentedPixels(), std::int64_t{kWidth} * kHeight * scale * scale);
        const CMoxBmp& surface = window->GetSurface();
        // Inside the first knob's disc, away from its ring and from its pointer, which at 0.65
        // points up and right.
        EXPECT_EQ(surface.GetPixel(28, 46), 0xFF202024u); // the knob's body
        EXPECT_EQ(surface.GetPixel(110, 6) >> 24, 0xFFu);  // opaque panel everywhere
        const std::string path = std::string(SORREL_TEST_OUTPUT) + "/scene-" + std::to_string(scale) + "x.png";
        EXPECT_TRUE(headless.WritePng(path.c_str())) << path;
    }
}

} // namespace
