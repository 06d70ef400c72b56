// The control base: set-up failures of every control, the focus frame, hiding and
// erasing, plain index storage, positions and the screen-point test.
#include "tests/toolkit/support/ControlFixture.h"
#include "tests/toolkit/support/RoutingProbes.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Keyboard.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/controls/Wheel.h"

#include <gtest/gtest.h>

#include <functional>

using namespace sorrel::test;

namespace {

// Each kind is tried with no descriptor and with a head that has no strip; each lambda returns
// true if setup succeeded or left the control created, so one false result covers both.
TEST(Control, SetupWithoutDescriptorOrStripLeavesItNotCreated)
{
    ToolkitFixture toolkit;
    // Value-initialised, so its strip pointer is null.
    const sorrel::toolkit::ControlHead noStrip{};
    struct Case {
        const char* control;
        std::function<bool(bool withDescriptor)> setup;
    };
    const Case cases[] = {
        {"knob", [&](bool d) { sorrel::toolkit::KnobSetup s{noStrip, 1, 0, 1, 1}; sorrel::toolkit::Knob c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"select knob", [&](bool d) { sorrel::toolkit::SelectKnobSetup s{noStrip, 2, 10, 0, -90}; sorrel::toolkit::SelectKnob c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"slide switch", [&](bool d) { sorrel::toolkit::FramesSetup s{noStrip, 2}; sorrel::toolkit::SlideSwitch c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"switch", [&](bool d) { sorrel::toolkit::SwitchSetup s{noStrip, 1}; sorrel::toolkit::Switch c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"lamp", [&](bool d) { sorrel::toolkit::LampSetup s{noStrip, 0, 1}; sorrel::toolkit::Lamp c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"button", [&](bool d) { sorrel::toolkit::FramesSetup s{noStrip, 1}; sorrel::toolkit::Button c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"wheel", [&](bool d) { sorrel::toolkit::WheelSetup s{noStrip, 1, 0, 1, 1, 0, false}; sorrel::toolkit::Wheel c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"keyboard", [&](bool d) { sorrel::toolkit::KeyboardSetup s; sorrel::toolkit::Keyboard c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
        {"edit text", [&](bool d) { sorrel::toolkit::EditTextSetup s; sorrel::toolkit::EditText c; return c.setup(d ? &s : nullptr, 0, 0) || c.isCreated(); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.setup(false)) << c.control << " without a descriptor";
        EXPECT_FALSE(c.setup(true)) << c.control << " without a strip";
    }
    // A switch needs at least one position.
    sorrel::toolkit::Bitmap strip;
    // A usable strip, so the only fault left in the next setup is the position count of 0.
    makeStrip(strip, 4, 4, 2);
    sorrel::toolkit::SwitchSetup none{{0, 0, 0, 0, &strip, nullptr, 0, 0}, 0};
    sorrel::toolkit::Switch button;
    EXPECT_FALSE(button.setup(&none, 0, 0));
}

// A button that counts how often it is drawn and erased.
class Probe : public sorrel::toolkit::Button {
public:
    // Counts each draw, then draws as a plain button does.
    void draw(sorrel::toolkit::DrawContext& context) override
    {
        ++drawn;
        Button::draw(context);
    }
    // Counts the erase and clears only the control's own rect, without the base erase.
    void erase(sorrel::toolkit::DrawContext& context) override
    {
        ++erased;
        context.clearRect(getRect());
    }
    int drawn = 0;
    int erased = 0;
};

TEST(Control, HidingErasesAndRedrawsTheArea)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 2);
    sorrel::toolkit::FramesSetup setup{{10, 10, 0, 0, &strip, nullptr, 0, 0}, 1};
    Probe button;
    ASSERT_TRUE(button.setup(&setup, 3, 4));
    EXPECT_EQ(button.getTag(), 3);
    EXPECT_EQ(button.getSubTag(), 4);
    EXPECT_FALSE(button.isVisible()); // hidden until shown
    fixture.place(button);
    EXPECT_EQ(fixture.frameShown(button), 0);
    button.hide(sorrel::toolkit::Dirty::Mark);
    button.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    // The first update erased the hidden control and cleared its mark, so this one erases nothing.
    button.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later); // erased once
    EXPECT_EQ(button.erased, 1);
    // -1 from frameShown means nothing of the control is on screen.
    EXPECT_EQ(fixture.frameShown(button), -1);
    fixture.tick();
    // The tick presents exactly the erased 20 x 10 area, 200 pixels.
    EXPECT_EQ(fixture.native().presentedPixels(), 20 * 10);
    // Inside the hidden button's area; a hidden control takes no press.
    fixture.press(15, 15); // hidden: no clicks
    EXPECT_FALSE(button.isPressed());
}

TEST(Control, TheLayersIdleWalkDrawsWhatWasMarkedSinceAndSkipsWhenNothingWas)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 2);
    sorrel::toolkit::FramesSetup setup{{10, 10, 0, 0, &strip, nullptr, 0, 0}, 2};
    Probe button;
    ASSERT_TRUE(button.setup(&setup, 0, 0));
    fixture.place(button);
    // The first walk draws what placing marked; the count after it is the baseline.
    fixture.layer.updateChangedControls();
    const int settled = button.drawn;
    fixture.layer.updateChangedControls();
    EXPECT_EQ(button.drawn, settled) << "drawn with nothing marked";
    button.setIndex(1, sorrel::toolkit::Dirty::Mark);
    fixture.layer.updateChangedControls();
    EXPECT_EQ(button.drawn, settled + 1);
    EXPECT_EQ(fixture.frameShown(button), 1);
    // Marking with the index it already holds changes no frame, so the walk draws nothing.
    button.setIndex(1, sorrel::toolkit::Dirty::Mark); // the same frame: nothing to draw
    fixture.layer.updateChangedControls();
    EXPECT_EQ(button.drawn, settled + 1);
}

TEST(Control, FocusFrameOutlinesGrowMoreOpaqueOutward)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 2);
    sorrel::toolkit::FramesSetup setup{{50, 50, 0, 0, &strip, nullptr, 0, 0}, 1};
    sorrel::toolkit::Button button;
    ASSERT_TRUE(button.setup(&setup, 0, 0));
    // A negative margin does not shrink the outer rect below the control's own.
    button.setMargin(-3);
    EXPECT_EQ(button.getOuterRect(), button.getRect());
    button.setMargin(2);
    // The 20 x 10 button at (50, 50) has rect 50, 50, 70, 60; margin 2 widens each side by 2.
    EXPECT_EQ(button.getOuterRect(), (sorrel::toolkit::Rect{48, 48, 72, 62}));
    button.setFocusFrameColour(0xFFFF0000);
    fixture.place(button);
    button.drawFocusFrame(*fixture.layer.getOffscreen());
    const sorrel::toolkit::Bitmap& pixels = fixture.layer.getOffscreen()->getBitmap();
    // The frame lies in the margin: x = 49, one pixel outside the button, is the inner ring at
    // alpha 0x7F; x = 48, the outer ring, gets the colour's full 0xFF.
    EXPECT_EQ(pixels.getPixel(49, 55) >> 24, 0x7Fu); // inner outline: half the alpha
    EXPECT_EQ(pixels.getPixel(48, 55) >> 24, 0xFFu); // outer outline: all of it
    EXPECT_EQ(pixels.getPixel(60, 55), 0xFF000001u); // the control itself untouched
    // With alpha 0 in the colour, even a margin of 3 leaves x = 47 at 0.
    button.setFocusFrameColour(0x00FF0000);           // alpha 0: no frame
    button.setMargin(3);
    button.drawFocusFrame(*fixture.layer.getOffscreen());
    EXPECT_EQ(pixels.getPixel(47, 55), 0u);
}

TEST(Control, BaseKeepsAnyIndexAndMovesOnlyWhenCreated)
{
    ControlFixture fixture;
    EventLog log;
    ProbeControl control("probe", log);
    // A control not yet created cannot move.
    EXPECT_FALSE(control.setPosition(5, 5, sorrel::toolkit::Dirty::Mark));
    // The base stores any index, negative ones too, with no range check.
    control.setIndex(12345, sorrel::toolkit::Dirty::Mark);
    EXPECT_EQ(control.getIndex(), 12345);
    control.setIndex(-7, sorrel::toolkit::Dirty::Mark);
    EXPECT_EQ(control.getIndex(), -7);
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 10, 10, 1);
    ASSERT_TRUE(control.setup({0, 0, 10, 10}, strip));
    // Returns false with no layer, yet the move is kept: the rect checked below starts at 30, 20.
    EXPECT_FALSE(control.setPosition(30, 20, sorrel::toolkit::Dirty::Mark)); // created but in no layer
    fixture.layer.addControl(&control, sorrel::toolkit::Dirty::Leave);
    // Once in a layer resizing succeeds: 15 x 5 from 30, 20 gives the rect 30, 20, 45, 25.
    EXPECT_TRUE(control.setSize(15, 5, sorrel::toolkit::Dirty::Mark));
    EXPECT_EQ(control.getRect(), (sorrel::toolkit::Rect{30, 20, 45, 25}));
    const sorrel::toolkit::Point inside = fixture.window.clientToScreen({44, 24});
    // The right edge is exclusive: client x 44 is inside, 45 is not.
    const sorrel::toolkit::Point outside = fixture.window.clientToScreen({45, 24});
    EXPECT_TRUE(control.containsScreenPoint(inside.x, inside.y));
    EXPECT_FALSE(control.containsScreenPoint(outside.x, outside.y));
    // Destroying also takes the control out of the layer.
    control.destroy();
    EXPECT_FALSE(control.isCreated());
    EXPECT_TRUE(fixture.layer.getControls().empty());
}

} // namespace
