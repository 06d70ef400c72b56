// A window with one full-size visible layer for controls, strips whose frames can
// be told apart by their pixels, and a listener that writes values back as an
// owner does.
#pragma once

#include "tests/toolkit/support/BitmapTools.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/controls/MoxControl.h"
#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxOffscreenContext.h"

#include <cmath>
#include <numbers>

namespace sorrel::test {

// Frame n of the strip is filled with 0xFF000000 | (n + 1).
inline void MakeStrip(CMoxBmp& strip, int width, int frameHeight, int frames)
{
    Fill(strip, width, frameHeight * frames, [frameHeight](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / frameHeight + 1); });
}

// Writes every reported value back, as the editor's panels do.
class OwnerListener : public RecordingControlListener {
public:
    void OnValueChanged(CMoxControl* control, std::int32_t value) override
    {
        RecordingControlListener::OnValueChanged(control, value);
        control->SetIndex(value, true);
        control->Update(false, false);
    }
};

class ControlFixture : public WindowFixture {
public:
    explicit ControlFixture(int scale = 1) : WindowFixture(200, 120, scale)
    {
        EXPECT_TRUE(layer.create(0, 0, 200, 120, &window));
        layer.Show(false);
    }
    ~ControlFixture() { layer.Close(); }

    // Adds a set-up control to the layer, shown, drawn and on screen.
    void Place(CMoxControl& control)
    {
        control.SetListener(&listener);
        layer.AddControl(&control, false);
        control.Show(true);
        control.Update(false, false);
        tick();
        Native().ResetPresentCounters();
    }
    // Draws the control now, as an owner's update does.
    static void Update(CMoxControl& control) { control.Update(true, true); }
    // The strip frame a control shows at its top-left pixel (-1 for none).
    int FrameShown(const CMoxControl& control) const
    {
        const std::uint32_t pixel = layer.GetOffscreen()->GetBitmap().GetPixel(control.GetRect().left, control.GetRect().top);
        return pixel == 0 ? -1 : static_cast<int>(pixel & 0xFFFF) - 1;
    }
    // A point of a control at an angle (degrees, counter-clockwise from the right)
    // and distance from its centre, in window coordinates.
    static CMoxPoint AtAngle(const CMoxControl& control, double degrees, double radius)
    {
        const CMoxRect& r = control.GetRect();
        const double angle = degrees * std::numbers::pi / 180.0;
        return {r.left + r.Width() / 2 + static_cast<int>(std::lround(radius * std::cos(angle))),
                r.top + r.Height() / 2 - static_cast<int>(std::lround(radius * std::sin(angle)))};
    }

    CMoxWindowLayer layer;
    OwnerListener listener;
};

} // namespace sorrel::test
