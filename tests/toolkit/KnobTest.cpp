// Knob and select knob: the angle arithmetic, the three drag modes with their
// limits and wrap-around, detents, frames, and what a drag redraws.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/SelectKnob.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

constexpr int kSize = 40;

class KnobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        makeStrip(strip, kSize, kSize, 11);
        setup.head = {60, 40, kSize, kSize, &strip, nullptr, 0, 0}; // sized, as the editor's are
        setup.frames = 11;
        setup.indexMin = 0;
        setup.indexMax = 100;
        setup.dragStep = 5;
        ASSERT_TRUE(knob.setup(&setup, 7, 0));
        fixture.place(knob);
        fixture.window.knobModes().setUserMode(sorrel::toolkit::kAbsoluteRotary);
    }

    sorrel::toolkit::Point at(double degrees) const { return ControlFixture::atAngle(knob, degrees, 15); }
    void pressAt(double degrees, sorrel::toolkit::Modifiers modifiers = 0)
    {
        const sorrel::toolkit::Point p = at(degrees);
        fixture.press(p.x, p.y, modifiers);
    }
    void moveTo(double degrees)
    {
        const sorrel::toolkit::Point p = at(degrees);
        fixture.move(p.x, p.y);
    }

    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    sorrel::toolkit::KnobSetup setup;
    sorrel::toolkit::Knob knob;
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
        const sorrel::toolkit::Point p = at(c.degrees);
        EXPECT_NEAR(knob.angleFraction(p.x - knob.getRect().left, p.y - knob.getRect().top), c.fraction, 0.012)
            << c.degrees;
    }
}

TEST_F(KnobTest, AbsoluteDragStaysAtTheEndAcrossTheDeadZone)
{
    const sorrel::toolkit::Point nearMax = at(300);
    const std::string value =
        std::to_string(static_cast<int>(100 * knob.angleFraction(nearMax.x - knob.getRect().left, nearMax.y - knob.getRect().top)));
    pressAt(300); // near the maximum
    moveTo(280);  // into the dead zone on the maximum's side
    moveTo(260);  // across to the minimum's side: stays at the maximum
    moveTo(240);
    moveTo(300); // back: follows again
    fixture.release(0, 0);
    EXPECT_EQ(fixture.listener.take(),
              (std::vector<std::string>{"begin " + value, "value " + value, "value 100", "value " + value, "end"}));

    pressAt(260); // the dead zone half next to the minimum
    fixture.release(0, 0);
    EXPECT_EQ(fixture.listener.take(), (std::vector<std::string>{"begin 0", "value 0", "end"}));
}

TEST_F(KnobTest, RelativeDragTurnsByTheAngleTravelled)
{
    fixture.window.knobModes().setUserMode(sorrel::toolkit::kRelativeRotary);
    knob.setIndex(10, sorrel::toolkit::Dirty::Mark);
    pressAt(90);
    moveTo(0); // a quarter turn clockwise: 100 x 90 / 300
    moveTo(0);
    moveTo(90); // and back
    moveTo(180);
    moveTo(270);
    fixture.release(0, 0);
    const sorrel::toolkit::Point top = at(90);
    EXPECT_EQ(fixture.listener.take(), (std::vector<std::string>{"begin " + std::to_string(top.y - knob.getRect().top),
                                                                 "value 40", "value 10", "value 0", "end"}));
}

TEST_F(KnobTest, LinearDragStepsPerPixel)
{
    struct Case {
        int start;
        int pixelsUp; // negative: down
        sorrel::toolkit::Modifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {20, 10, 0, 70},                 // step 5 x 10 pixels
        {20, 10, sorrel::toolkit::kShift, 30},         // Shift: step 1
        {7, 2, 0, 15},                   // 7 first snaps down to 5
        {7, -2, 0, 0},                   // moving down it snaps up to 10
        {95, 10, 0, 100},                // limited to the range
        {20, 10, sorrel::toolkit::kAlt, 70},           // Alt: linear from the absolute setting
    };
    for (const Case& c : cases) {
        fixture.window.knobModes().setUserMode(c.modifiers == sorrel::toolkit::kAlt ? sorrel::toolkit::kAbsoluteRotary : sorrel::toolkit::kLinear);
        knob.setIndex(c.start, sorrel::toolkit::Dirty::Mark);
        fixture.press(80, 60, c.modifiers);
        for (int moved = 1; moved <= std::abs(c.pixelsUp); ++moved)
            fixture.move(80, 60 - (c.pixelsUp > 0 ? moved : -moved), c.modifiers & sorrel::toolkit::kShift);
        fixture.release(80, 60);
        EXPECT_EQ(knob.getIndex(), c.expected) << c.start << " " << c.pixelsUp;
        fixture.listener.take();
    }
    // Alt with the linear setting turns absolute.
    fixture.window.knobModes().setUserMode(sorrel::toolkit::kLinear);
    pressAt(90, sorrel::toolkit::kAlt);
    fixture.release(0, 0);
    // Straight up reads just under one half with the angle constants: 100 x 0.4999... = 49.
    EXPECT_EQ(fixture.listener.take(), (std::vector<std::string>{"begin 49", "value 49", "end"}));
}

TEST_F(KnobTest, ControlClickJumpsToTheDefault)
{
    fixture.window.knobModes().setUserMode(sorrel::toolkit::kLinear);
    fixture.listener.hasDefault = true;
    fixture.listener.defaultValue = 33;
    fixture.press(80, 60, sorrel::toolkit::kControl);
    fixture.release(80, 60);
    EXPECT_EQ(fixture.listener.take(), (std::vector<std::string>{"begin 33", "value 33", "end"}));
    fixture.listener.takePress = true; // the owner takes the press
    fixture.press(80, 60);
    EXPECT_TRUE(fixture.listener.take().empty());
}

TEST_F(KnobTest, FramesFollowTheIndex)
{
    const std::pair<int, int> cases[] = {{0, 0}, {50, 5}, {95, 10}, {100, 10}, {9, 0}, {-5, 0}, {150, 10}};
    for (const auto& [index, frame] : cases) {
        knob.setIndex(index, sorrel::toolkit::Dirty::Mark);
        knob.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Now);
        EXPECT_EQ(fixture.frameShown(knob), frame) << index;
    }
}

TEST_F(KnobTest, ADragRedrawsOnlyTheKnob)
{
    pressAt(90);
    moveTo(0);
    fixture.tick();
    EXPECT_EQ(fixture.native().presentedPixels(), kSize * kSize);
    fixture.release(0, 0);
    fixture.native().resetPresentCounters();
    fixture.tick(); // nothing changed: nothing copied
    EXPECT_EQ(fixture.native().presentedPixels(), 0);
}

TEST(SelectKnob, DetentsInEveryMode)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, kSize, kSize, 4);
    sorrel::toolkit::SelectKnobSetup setup;
    setup.head = {20, 20, kSize, kSize, &strip, nullptr, 0, 0};
    setup.positions = 4;
    setup.pixelsPerPosition = 10;
    setup.startAngle = 225.0f;
    setup.sweepAngle = -270.0f;
    sorrel::toolkit::SelectKnob knob;
    ASSERT_TRUE(knob.setup(&setup, 0, 0));
    EXPECT_EQ(knob.getIndexMax(), 3);
    fixture.place(knob);
    fixture.window.knobModes().setUserMode(sorrel::toolkit::kAbsoluteRotary);
    const auto pressAt = [&](double degrees) {
        const sorrel::toolkit::Point p = ControlFixture::atAngle(knob, degrees, 15);
        fixture.press(p.x, p.y);
        fixture.release(p.x, p.y);
    };
    // Absolute: n x fraction - 1 / 2n, truncated.
    const std::pair<double, int> absolute[] = {{180, 0}, {90, 1}, {0, 3}, {250, 0}, {290, 3}};
    for (const auto& [degrees, position] : absolute) {
        pressAt(degrees);
        EXPECT_EQ(knob.getIndex(), position) << degrees;
    }
    EXPECT_EQ(fixture.frameShown(knob), 3); // the owner updated it

    // Linear: pixels per position from the middle of the current one.
    fixture.window.knobModes().setUserMode(sorrel::toolkit::kLinear);
    knob.setIndex(1, sorrel::toolkit::Dirty::Mark);
    fixture.press(40, 40);
    fixture.move(40, 34);
    EXPECT_EQ(knob.getIndex(), 2); // 15 + 6 pixels
    fixture.move(40, 60);
    EXPECT_EQ(knob.getIndex(), 0);
    fixture.release(40, 60);

    // Relative: half the angle, as a fraction of the sweep.
    fixture.window.knobModes().setUserMode(sorrel::toolkit::kRelativeRotary);
    knob.setIndex(1, sorrel::toolkit::Dirty::Mark);
    const sorrel::toolkit::Point top = ControlFixture::atAngle(knob, 90, 15);
    const sorrel::toolkit::Point right = ControlFixture::atAngle(knob, 0, 15);
    fixture.press(top.x, top.y);
    fixture.move(right.x, right.y);
    EXPECT_EQ(knob.getIndex(), 2);
    fixture.release(right.x, right.y);
}

} // namespace
