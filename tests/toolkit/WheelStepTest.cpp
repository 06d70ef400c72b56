// The mouse wheel over the controls that hold a value: each notch is one edit of
// the owner's, limited to the range; Shift makes the steps fine.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"

#include <gtest/gtest.h>

using namespace sorrel::test;
namespace tk = sorrel::toolkit;

namespace {

using Calls = std::vector<std::string>;

// One wheel event: the index set before it, the wheel delta (120 per notch in these tests), the
// modifiers held, and the index the control must end at once the owner has written back what it
// reported.
struct Step {
    int start;
    int delta;
    tk::Modifiers modifiers;
    int expected;
};

class WheelStepTest : public ::testing::Test {
protected:
    // Wheels over the control from each start and expects one edit per event.
    void expectSteps(tk::Control& control, std::initializer_list<Step> steps)
    {
        // place attaches the OwnerListener, which writes each reported value back into the
        // control, so getIndex after the wheel shows what the control reported.
        fixture.place(control);
        const tk::Rect& r = control.getRect();
        for (const Step& s : steps) {
            // Each step starts from a known index, whatever the previous step left behind.
            control.setIndex(s.start, sorrel::toolkit::Dirty::Mark);
            // Throws away anything recorded while the start index was set, so the later take holds
            // only what the wheel event produced.
            fixture.listener.take();
            // Aims at the integer midpoint of the control's rectangle, so the event lands inside
            // it.
            fixture.wheel((r.left + r.right) / 2, (r.top + r.bottom) / 2, s.delta, s.modifiers);
            EXPECT_EQ(control.getIndex(), s.expected) << s.start << " " << s.delta << " " << s.modifiers;
            // One edit is always a begin carrying the start index and an end; a value call comes
            // between them only when the index moved. For example, {0, -120, 0, 0} at the bottom
            // of the range expects just "begin 0" and "end".
            Calls edit{"begin " + std::to_string(s.start)};
            if (s.expected != s.start)
                edit.push_back("value " + std::to_string(s.expected));
            edit.push_back("end");
            EXPECT_EQ(fixture.listener.take(), edit) << s.start << " " << s.delta;
        }
    }

    ControlFixture fixture;
    tk::Bitmap strip;
};

// With dragStep 5, these cases expect 50 per notch and 10 with Shift. For example, -240 from 500
// gives 400. 503 still gives 550. At the ends the result is held to 0 and 1000.
TEST_F(WheelStepTest, KnobNotchIsTenPixelsOfLinearDrag)
{
    makeStrip(strip, 40, 40, 11);
    tk::KnobSetup setup;
    setup.head = {60, 40, 40, 40, &strip, nullptr, 0, 0};
    setup.frames = 11;
    setup.indexMax = 1000;
    setup.dragStep = 5;
    tk::Knob knob;
    ASSERT_TRUE(knob.setup(&setup, 0, 0));
    fixture.window.knobModes().setUserMode(tk::kAbsoluteRotary); // the wheel does not depend on the mode
    expectSteps(knob, {{500, 120, 0, 550},
                       {500, -240, 0, 400},
                       {500, 120, tk::kShift, 510},
                       {503, 120, 0, 550}, // off the step grid it snaps first
                       {980, 120, 0, 1000},
                       {0, -120, 0, 0}});
}

// A notch moves one position and Shift does not shrink that step: -120 with Shift from 1 gives 0.
// Three notches from 1 stop at 3, the last of the 4 positions. Likewise the 3-frame switch stays
// at 2.
TEST_F(WheelStepTest, SelectKnobAndSlideSwitchMoveAPositionANotch)
{
    makeStrip(strip, 40, 40, 4);
    tk::SelectKnobSetup knobSetup;
    knobSetup.head = {20, 20, 40, 40, &strip, nullptr, 0, 0};
    knobSetup.positions = 4;
    tk::SelectKnob selector;
    ASSERT_TRUE(selector.setup(&knobSetup, 0, 0));
    expectSteps(selector, {{1, 120, 0, 2}, {1, 360, 0, 3}, {1, -120, tk::kShift, 0}, {0, -120, 0, 0}});

    tk::Bitmap slideStrip;
    makeStrip(slideStrip, 10, 30, 3);
    tk::FramesSetup slideSetup{{120, 20, 0, 0, &slideStrip, nullptr, 0, 0}, 3};
    tk::SlideSwitch slide;
    ASSERT_TRUE(slide.setup(&slideSetup, 0, 0));
    expectSteps(slide, {{0, 120, 0, 1}, {1, -120, 0, 0}, {2, 120, 0, 2}});
}

TEST_F(WheelStepTest, FieldStepsByItsDragStepUnlessItEdits)
{
    // 128 glyphs, each 10 rows high to match glyphHeight. Every row is coloured by its glyph
    // number, so the glyphs differ.
    fill(strip, 8, 128 * 10, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 10); });
    tk::EditTextSetup setup;
    setup.head = {40, 40, 0, 0, &strip, nullptr, 0, 0};
    setup.glyphHeight = 10;
    setup.characters = 6;
    setup.indexMin = -50;
    setup.indexMax = 50;
    setup.dragStep = 10;
    tk::EditText field;
    ASSERT_TRUE(field.setupFramed(&setup, 0, 0));
    field.setEditable(true);
    // dragStep 10 gives 10 per notch and 1 with Shift. Two notches from 45 stop at indexMax, 50.
    expectSteps(field, {{0, 120, 0, 10}, {0, -120, tk::kShift, -1}, {45, 240, 0, 50}});

    // The field's rectangle starts at (40, 40), so this point lies inside it.
    fixture.doubleClick(50, 45); // editing: the wheel leaves the value alone
    ASSERT_TRUE(field.isEditing());
    fixture.listener.take();
    fixture.wheel(50, 45, 120);
    // Still 50, the index left by the last step above.
    EXPECT_EQ(field.getIndex(), 50);
}

} // namespace
