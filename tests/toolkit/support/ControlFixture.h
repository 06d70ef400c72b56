// A window with one full-size visible layer for controls, strips whose frames can
// be told apart by their pixels, and a listener that writes values back as an
// owner does.
#pragma once

#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/core/Control.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <cmath>
#include <numbers>

namespace sorrel::test {

// Frame n of the strip is filled with 0xFF000000 | (n + 1).
inline void makeStrip(toolkit::Bitmap& strip, int width, int frameHeight, int frames)
{
    fill(strip, width, frameHeight * frames, [frameHeight](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / frameHeight + 1); });
}

// Writes every reported value back, as the editor's panels do.
class OwnerListener : public RecordingControlListener {
public:
    void onValueChanged(toolkit::Control* control, std::int32_t value) override
    {
        RecordingControlListener::onValueChanged(control, value);
        control->setIndex(value, sorrel::toolkit::Dirty::Mark);
        control->update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    }
};

class ControlFixture : public WindowFixture {
public:
    explicit ControlFixture(toolkit::Scale scale = 1) : WindowFixture(200, 120, scale)
    {
        EXPECT_TRUE(layer.create(0, 0, 200, 120, &window));
        layer.show(sorrel::toolkit::Paint::Later);
    }
    ~ControlFixture() { layer.close(); }

    // Adds a set-up control to the layer, shown, drawn and on screen.
    void place(toolkit::Control& control)
    {
        control.setListener(&listener);
        layer.addControl(&control, sorrel::toolkit::Dirty::Leave);
        control.show(sorrel::toolkit::Dirty::Mark);
        control.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
        tick();
        native().resetPresentCounters();
    }
    // Draws the control now, as an owner's update does.
    static void update(toolkit::Control& control) { control.update(sorrel::toolkit::Update::Always, sorrel::toolkit::Paint::Now); }
    // The strip frame a control shows at its top-left pixel (-1 for none).
    int frameShown(const toolkit::Control& control) const
    {
        const std::uint32_t pixel = layer.getOffscreen()->getBitmap().getPixel(control.getRect().left, control.getRect().top);
        return pixel == 0 ? -1 : static_cast<int>(pixel & 0xFFFF) - 1;
    }
    // A point of a control at an angle (degrees, counter-clockwise from the right)
    // and distance from its centre, in window coordinates.
    static toolkit::Point atAngle(const toolkit::Control& control, double degrees, double radius)
    {
        const toolkit::Rect& r = control.getRect();
        const double angle = degrees * std::numbers::pi / 180.0;
        return {r.left + r.width() / 2 + static_cast<int>(std::lround(radius * std::cos(angle))),
                r.top + r.height() / 2 - static_cast<int>(std::lround(radius * std::sin(angle)))};
    }

    toolkit::Layer layer;
    OwnerListener listener;
};

} // namespace sorrel::test
