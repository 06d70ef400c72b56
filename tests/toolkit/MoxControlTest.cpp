// The control base: set-up failures of every control, the focus frame, hiding and
// erasing, plain index storage, positions and the screen-point test.
#include "tests/toolkit/support/ControlFixture.h"
#include "tests/toolkit/support/RoutingProbes.h"
#include "toolkit/controls/MoxCtrlButton.h"
#include "toolkit/controls/MoxCtrlCharEditText.h"
#include "toolkit/controls/MoxCtrlKeyboard.h"
#include "toolkit/controls/MoxCtrlKnob.h"
#include "toolkit/controls/MoxCtrlLed.h"
#include "toolkit/controls/MoxCtrlSelectKnob.h"
#include "toolkit/controls/MoxCtrlSlideSwitch.h"
#include "toolkit/controls/MoxCtrlSwitch.h"
#include "toolkit/controls/MoxCtrlWheel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorrel::test;

namespace {

TEST(MoxControl, SetupWithoutDescriptorOrStripLeavesItNotCreated)
{
    ToolkitFixture toolkit;
    const MoxControlHead noStrip{};
    struct Case {
        const char* control;
        std::function<bool(bool withDescriptor)> setup;
    };
    // Each lambda builds a fresh control and returns true if Setup succeeded or the control still
    // reports itself created, so a false result means Setup failed and left nothing behind.
    const Case cases[] = {
        {"knob", [&](bool d) { MoxKnobSetup s{noStrip, 1, 0, 1, 1}; CMoxCtrlKnob c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"select knob", [&](bool d) { MoxSelectKnobSetup s{noStrip, 2, 10, 0, -90}; CMoxCtrlSelectKnob c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"slide switch", [&](bool d) { MoxFramesSetup s{noStrip, 2}; CMoxCtrlSlideSwitch c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"switch", [&](bool d) { MoxSwitchSetup s{noStrip, 1}; CMoxCtrlSwitch c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"lamp", [&](bool d) { MoxLedSetup s{noStrip, 0, 1}; CMoxCtrlLed c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"button", [&](bool d) { MoxFramesSetup s{noStrip, 1}; CMoxCtrlButton c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"wheel", [&](bool d) { MoxWheelSetup s{noStrip, 1, 0, 1, 1, 0, false}; CMoxCtrlWheel c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"keyboard", [&](bool d) { MoxKeyboardSetup s; CMoxCtrlKeyboard c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
        {"edit text", [&](bool d) { MoxEditTextSetup s; CMoxCtrlCharEditText c; return c.Setup(d ? &s : nullptr, 0, 0) || c.IsCreated(); }},
    };
    // Every control is tried twice: once with a null descriptor and once with a descriptor whose
    // head has no strip bitmap.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.setup(false)) << c.control << " without a descriptor";
        EXPECT_FALSE(c.setup(true)) << c.control << " without a strip";
    }
    // A switch needs at least one position.
    CMoxBmp strip;
    MakeStrip(strip, 4, 4, 2);
    // This head does have a strip, so the position count of 0 is the only thing Setup can reject
    // here.
    MoxSwitchSetup none{{0, 0, 0, 0, &strip, nullptr, 0, 0}, 0};
    CMoxCtrlSwitch button;
    EXPECT_FALSE(button.Setup(&none, 0, 0));
}

// Counts how often Erase is called, and still clears the control's rectangle so the redraw that
// follows can be measured.
class ProbeErase : public CMoxCtrlButton {
public:
    void Erase(CMoxDrawContext& context) override
    {
        ++erased;
        context.ClearRect(GetRect());
    }
    int erased = 0;
};

TEST(MoxControl, HidingErasesAndRedrawsTheArea)
{
    ControlFixture fixture;
    CMoxBmp strip;
    MakeStrip(strip, 20, 10, 2);
    MoxFramesSetup setup{{10, 10, 0, 0, &strip, nullptr, 0, 0}, 1};
    ProbeErase button;
    // The two trailing Setup arguments become the tag and the sub-tag, as the next two checks
    // show.
    ASSERT_TRUE(button.Setup(&setup, 3, 4));
    EXPECT_EQ(button.GetTag(), 3);
    EXPECT_EQ(button.GetSubTag(), 4);
    EXPECT_FALSE(button.IsVisible()); // hidden until shown
    fixture.Place(button);
    EXPECT_EQ(fixture.FrameShown(button), 0);
    // Two updates after hiding give an erase count of 1, so the hidden control is erased only on
    // the first update and not on later ones.
    button.Hide(true);
    button.Update(false, false);
    button.Update(false, false); // erased once
    EXPECT_EQ(button.erased, 1);
    // Once the button is erased, FrameShown reports -1 because no frame of the strip is on screen.
    EXPECT_EQ(fixture.FrameShown(button), -1);
    fixture.tick();
    // The tick presents exactly the 20 x 10 pixels of the erased button area to the native
    // surface.
    EXPECT_EQ(fixture.Native().PresentedPixels(), 20 * 10);
    fixture.Press(15, 15); // hidden: no clicks
    EXPECT_FALSE(button.IsPressed());
}

TEST(MoxControl, FocusFrameOutlinesGrowMoreOpaqueOutward)
{
    ControlFixture fixture;
    CMoxBmp strip;
    MakeStrip(strip, 20, 10, 2);
    MoxFramesSetup setup{{50, 50, 0, 0, &strip, nullptr, 0, 0}, 1};
    CMoxCtrlButton button;
    ASSERT_TRUE(button.Setup(&setup, 0, 0));
    // A negative margin leaves the outer rectangle equal to the control rectangle.
    button.SetMargin(-3);
    EXPECT_EQ(button.GetOuterRect(), button.GetRect());
    // Margin 2 grows each side by 2: the control at 50,50 to 70,60 becomes 48,48 to 72,62.
    button.SetMargin(2);
    EXPECT_EQ(button.GetOuterRect(), (CMoxRect{48, 48, 72, 62}));
    button.SetFocusFrameColour(0xFFFF0000);
    fixture.Place(button);
    button.DrawFocusFrame(*fixture.layer.GetOffscreen());
    const CMoxBmp& pixels = fixture.layer.GetOffscreen()->GetBitmap();
    // With margin 2 the outline one pixel outside the control (x 49) gets half the colour's alpha
    // and the outline two pixels out (x 48) gets all of it.
    EXPECT_EQ(pixels.GetPixel(49, 55) >> 24, 0x7Fu); // inner outline: half the alpha
    EXPECT_EQ(pixels.GetPixel(48, 55) >> 24, 0xFFu); // outer outline: all of it
    EXPECT_EQ(pixels.GetPixel(60, 55), 0xFF000001u); // the control itself untouched
    // A colour with alpha 0 draws no frame even with margin 3, so the pixel at x 47 stays 0.
    button.SetFocusFrameColour(0x00FF0000);           // alpha 0: no frame
    button.SetMargin(3);
    button.DrawFocusFrame(*fixture.layer.GetOffscreen());
    EXPECT_EQ(pixels.GetPixel(47, 55), 0u);
}

TEST(MoxControl, BaseKeepsAnyIndexAndMovesOnlyWhenCreated)
{
    ControlFixture fixture;
    EventLog log;
    ProbeControl control("probe", log);
    // Before Setup the control is not created, so SetPosition fails.
    EXPECT_FALSE(control.SetPosition(5, 5, true));
    // The base control stores the index as given, with no range applied, including negative
    // values.
    control.SetIndex(12345, true);
    EXPECT_EQ(control.GetIndex(), 12345);
    control.SetIndex(-7, true);
    EXPECT_EQ(control.GetIndex(), -7);
    CMoxBmp strip;
    MakeStrip(strip, 10, 10, 1);
    ASSERT_TRUE(control.Setup({0, 0, 10, 10}, strip));
    // SetPosition returns false because the control is in no layer, yet it still keeps 30,20 as
    // its position: after SetSize(15, 5) the rectangle is 30,20 to 45,25.
    EXPECT_FALSE(control.SetPosition(30, 20, true)); // created but in no layer
    fixture.layer.AddControl(&control, false);
    EXPECT_TRUE(control.SetSize(15, 5, true));
    EXPECT_EQ(control.GetRect(), (CMoxRect{30, 20, 45, 25}));
    // The right and bottom edges are exclusive: client x 44 is inside and x 45 is outside.
    const CMoxPoint inside = fixture.window.ClientToScreen({44, 24});
    const CMoxPoint outside = fixture.window.ClientToScreen({45, 24});
    EXPECT_TRUE(control.ContainsScreenPoint(inside.x, inside.y));
    EXPECT_FALSE(control.ContainsScreenPoint(outside.x, outside.y));
    // Destroy both clears the created state and removes the control from its layer's list.
    control.Destroy();
    EXPECT_FALSE(control.IsCreated());
    EXPECT_TRUE(fixture.layer.GetControls().empty());
}

} // namespace
