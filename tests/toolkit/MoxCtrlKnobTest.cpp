// Knob and select knob: the angle arithmetic, the three drag modes with their
// limits and wrap-around, detents, frames, and what a drag redraws.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/MoxCtrlKnob.h"
#include "toolkit/controls/MoxCtrlSelectKnob.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

constexpr int kSize = 40;

class KnobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeStrip(strip, kSize, kSize, 11);
        setup.head = {60, 40, 0, 0, &strip, nullptr, 0, 0};
        setup.frames = 11;
        setup.indexMin = 0;
        setup.indexMax = 100;
        setup.dragStep = 5;
        ASSERT_TRUE(knob.Setup(&setup, 7, 0));
        fixture.Place(knob);
        CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kAbsoluteRotary);
    }
    void TearDown() override { CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kAbsoluteRotary); }

    CMoxPoint At(double degrees) const { return ControlFixture::AtAngle(knob, degrees, 15); }
    void PressAt(double degrees, MoxModifiers modifiers = 0)
    {
        const CMoxPoint p = At(degrees);
        fixture.Press(p.x, p.y, modifiers);
    }
    void MoveTo(double degrees)
    {
        const CMoxPoint p = At(degrees);
        fixture.Move(p.x, p.y);
    }

    ControlFixture fixture;
    CMoxBmp strip;
    MoxKnobSetup setup;
    CMoxCtrlKnob knob;
};

TEST_F(KnobTest, AngleGivesTheFractionOfTheTravel)
{
    struct Case {
        double degrees; // counter-clockwise from the right
        double fraction;
    };
    // The travel runs clockwise from 246 degrees to 294 (-66); the dead zone
    // between them reads 0 on the minimum's side and 1 on the maximum's.
    const Case cases[] = {{90, 0.5}, {0, 1 - 66.0 / 312}, {180, 1 - 246.0 / 312}, {240, 1 - 306.0 / 312},
                          {300, 1 - 6.0 / 312}, {260, 0.0}, {265, 0.0}, {280, 1.0}, {275, 1.0}};
    for (const Case& c : cases) {
        const CMoxPoint p = At(c.degrees);
        EXPECT_NEAR(knob.AngleFraction(p.x - knob.GetRect().left, p.y - knob.GetRect().top), c.fraction, 0.012)
            << c.degrees;
    }
}

TEST_F(KnobTest, AbsoluteDragStaysAtTheEndAcrossTheDeadZone)
{
    const CMoxPoint nearMax = At(300);
    const std::string value =
        std::to_string(static_cast<int>(100 * knob.AngleFraction(nearMax.x - knob.GetRect().left, nearMax.y - knob.GetRect().top)));
    PressAt(300); // near the maximum
    MoveTo(280);  // into the dead zone on the maximum's side
    MoveTo(260);  // across to the minimum's side: stays at the maximum
    MoveTo(240);
    MoveTo(300); // back: follows again
    fixture.release(0, 0);
    EXPECT_EQ(fixture.listener.Take(),
              (std::vector<std::string>{"begin " + value, "value " + value, "value 100", "value " + value, "end"}));

    PressAt(260); // the dead zone half next to the minimum
    fixture.release(0, 0);
    EXPECT_EQ(fixture.listener.Take(), (std::vector<std::string>{"begin 0", "value 0", "end"}));
}

TEST_F(KnobTest, RelativeDragTurnsByTheAngleTravelled)
{
    CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kRelativeRotary);
    knob.SetIndex(10, true);
    PressAt(90);
    MoveTo(0); // a quarter turn clockwise: 100 x 90 / 300
    MoveTo(0);
    MoveTo(90); // and back
    MoveTo(180);
    MoveTo(270);
    fixture.release(0, 0);
    const CMoxPoint top = At(90);
    EXPECT_EQ(fixture.listener.Take(), (std::vector<std::string>{"begin " + std::to_string(top.y - knob.GetRect().top),
                                                                 "value 40", "value 10", "value 0", "end"}));
}

TEST_F(KnobTest, LinearDragStepsPerPixel)
{
    struct Case {
        int start;
        int pixelsUp; // negative: down
        MoxModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {20, 10, 0, 70},                 // step 5 x 10 pixels
        {20, 10, kMoxShift, 30},         // Shift: step 1
        {7, 2, 0, 15},                   // 7 first snaps down to 5
        {7, -2, 0, 0},                   // moving down it snaps up to 10
        {95, 10, 0, 100},                // limited to the range
        {20, 10, kMoxAlt, 70},           // Alt: linear from the absolute setting
    };
    for (const Case& c : cases) {
        CMoxRotaryControl::SetDragMode(c.modifiers == kMoxAlt ? CMoxRotaryControl::kAbsoluteRotary : CMoxRotaryControl::kLinear);
        knob.SetIndex(c.start, true);
        fixture.Press(80, 60, c.modifiers);
        for (int moved = 1; moved <= std::abs(c.pixelsUp); ++moved)
            fixture.Move(80, 60 - (c.pixelsUp > 0 ? moved : -moved), c.modifiers & kMoxShift);
        fixture.release(80, 60);
        EXPECT_EQ(knob.GetIndex(), c.expected) << c.start << " " << c.pixelsUp;
        fixture.listener.Take();
    }
    // Alt with the linear setting turns absolute.
    CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kLinear);
    PressAt(90, kMoxAlt);
    fixture.release(0, 0);
    // Straight up reads just under one half with the angle constants: 100 x 0.4999... = 49.
    EXPECT_EQ(fixture.listener.Take(), (std::vector<std::string>{"begin 49", "value 49", "end"}));
}

TEST_F(KnobTest, ControlClickJumpsToTheDefault)
{
    CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kLinear);
    fixture.listener.hasDefault = true;
    fixture.listener.defaultValue = 33;
    fixture.Press(80, 60, kMoxControl);
    fixture.release(80, 60);
    EXPECT_EQ(fixture.listener.Take(), (std::vector<std::string>{"begin 33", "value 33", "end"}));
    fixture.listener.takePress = true; // the owner takes the press
    fixture.Press(80, 60);
    EXPECT_TRUE(fixture.listener.Take().empty());
}

TEST_F(KnobTest, FramesFollowTheIndex)
{
    const std::pair<int, int> cases[] = {{0, 0}, {50, 5}, {95, 10}, {100, 10}, {9, 0}, {-5, 0}, {150, 10}};
    for (const auto& [index, frame] : cases) {
        knob.SetIndex(index, true);
        knob.Update(false, true);
        EXPECT_EQ(fixture.FrameShown(knob), frame) << index;
    }
}

TEST_F(KnobTest, ADragRedrawsOnlyTheKnob)
{
    PressAt(90);
    MoveTo(0);
    fixture.tick();
    EXPECT_EQ(fixture.Native().PresentedPixels(), kSize * kSize);
    fixture.release(0, 0);
    fixture.Native().ResetPresentCounters();
    fixture.tick(); // nothing changed: nothing copied
    EXPECT_EQ(fixture.Native().PresentedPixels(), 0);
}

TEST(MoxCtrlSelectKnob, DetentsInEveryMode)
{
    ControlFixture fixture;
    CMoxBmp strip;
    MakeStrip(strip, kSize, kSize, 4);
    MoxSelectKnobSetup setup;
    setup.head = {20, 20, 0, 0, &strip, nullptr, 0, 0};
    setup.positions = 4;
    setup.pixelsPerPosition = 10;
    setup.startAngle = 225.0f;
    setup.sweepAngle = -270.0f;
    CMoxCtrlSelectKnob knob;
    ASSERT_TRUE(knob.Setup(&setup, 0, 0));
    EXPECT_EQ(knob.GetIndexMax(), 3);
    fixture.Place(knob);
    const auto pressAt = [&](double degrees) {
        const CMoxPoint p = ControlFixture::AtAngle(knob, degrees, 15);
        fixture.Press(p.x, p.y);
        fixture.release(p.x, p.y);
    };
    // Absolute: n x fraction - 1 / 2n, truncated.
    const std::pair<double, int> absolute[] = {{180, 0}, {90, 1}, {0, 3}, {250, 0}, {290, 3}};
    for (const auto& [degrees, position] : absolute) {
        pressAt(degrees);
        EXPECT_EQ(knob.GetIndex(), position) << degrees;
    }
    EXPECT_EQ(fixture.FrameShown(knob), 3); // the owner updated it

    // Linear: pixels per position from the middle of the current one.
    CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kLinear);
    knob.SetIndex(1, true);
    fixture.Press(40, 40);
    fixture.Move(40, 34);
    EXPECT_EQ(knob.GetIndex(), 2); // 15 + 6 pixels
    fixture.Move(40, 60);
    EXPECT_EQ(knob.GetIndex(), 0);
    fixture.release(40, 60);

    // Relative: half the angle, as a fraction of the sweep.
    CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kRelativeRotary);
    knob.SetIndex(1, true);
    const CMoxPoint top = ControlFixture::AtAngle(knob, 90, 15);
    const CMoxPoint right = ControlFixture::AtAngle(knob, 0, 15);
    fixture.Press(top.x, top.y);
    fixture.Move(right.x, right.y);
    EXPECT_EQ(knob.GetIndex(), 2);
    fixture.release(right.x, right.y);
    CMoxRotaryControl::SetDragMode(CMoxRotaryControl::kAbsoluteRotary);
}

} // namespace
