// Slide switch, switch, lamp, button and wheel: what each gesture reports and
// which frame each state shows.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/controls/Wheel.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

using Calls = std::vector<std::string>;

TEST(SlideSwitch, PositionFollowsTheHeight)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 10, 30, 3);
    sorrel::toolkit::FramesSetup setup{{50, 20, 0, 0, &strip, nullptr, 0, 0}, 3};
    sorrel::toolkit::SlideSwitch slide;
    ASSERT_TRUE(slide.setup(&setup, 0, 0));
    fixture.place(slide);
    // Ten pixels per position, the highest at the top; outside it is limited.
    const std::pair<int, int> heights[] = {{0, 2}, {9, 2}, {10, 1}, {29, 0}, {35, 0}, {-5, 2}};
    for (const auto& [y, position] : heights)
        EXPECT_EQ(slide.positionAt(y), position) << y;

    // Local height 25 is position 0.
    fixture.press(55, 45); // position 0 = the index: nothing to report
    // Local height 13 gives position 1 and reports it. Height 32 is still position 1 and reports
    // nothing, and 22 is local height 2, position 2.
    fixture.move(55, 33);
    fixture.move(55, 32);
    fixture.move(55, 22);
    fixture.release(55, 22);
    EXPECT_EQ(fixture.listener.take(), (Calls{"begin 0", "value 1", "value 2", "end"}));
    EXPECT_EQ(fixture.frameShown(slide), 2);

    slide.enable(false, sorrel::toolkit::Dirty::Mark);
    slide.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Now);
    // A disabled control is drawn at half opacity, alpha 0x80 over the empty layer, and ignores
    // presses.
    EXPECT_EQ(fixture.layer.getOffscreen()->getBitmap().getPixel(50, 20) >> 24, 0x80u); // half opacity
    fixture.press(55, 45);
    EXPECT_TRUE(fixture.listener.take().empty());
}

TEST(Switch, PressReportsBit31AndReleaseThePlainIndex)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 8); // 2 positions x (released, pressed), then the disabled half
    sorrel::toolkit::SwitchSetup setup{{30, 30, 0, 10, &strip, nullptr, 0, 0}, 2};
    sorrel::toolkit::Switch button;
    ASSERT_TRUE(button.setup(&setup, 0, 0));
    fixture.place(button);
    // With position 1 set, the press shows frame 2 × 1 + 1 = 3, the pressed frame of position 1,
    // and the release goes back to frame 2.
    button.setIndex(1, sorrel::toolkit::Dirty::Mark);
    fixture.press(35, 35);
    fixture.update(button);
    EXPECT_EQ(fixture.frameShown(button), 3);
    EXPECT_TRUE(button.isPressed());
    fixture.release(35, 35);
    // The press reports the index with bit 31 set, as pressed(1); the release reports the plain
    // index.
    EXPECT_EQ(fixture.listener.take(), (Calls{"begin 1", pressed(1), "value 1", "end"}));
    EXPECT_EQ(fixture.frameShown(button), 2);

    struct Case {
        int style;
        bool enabled;
        std::int32_t index;
        int frame;
    };
    // The frame is 2 × position + pressed, plus 4 for the disabled half. Bit 31 with position 0
    // gives 1. kNoPressedFrame ignores the pressed bit, so 0x80000001 gives 2. Disabled with
    // kDisabledFrames gives 4 for index 0, and 4 + 2 + 1 = 7 when pressed at position 1.
    const Case cases[] = {
        {0, true, static_cast<std::int32_t>(0x80000000u), 1}, // a negative index presses it
        {0, true, 1, 2},
        {sorrel::toolkit::Switch::kNoPressedFrame, true, static_cast<std::int32_t>(0x80000001u), 2},
        {sorrel::toolkit::Switch::kDisabledFrames, false, 0, 4},
        {sorrel::toolkit::Switch::kDisabledFrames, false, static_cast<std::int32_t>(0x80000001u), 7},
    };
    for (const Case& c : cases) {
        button.setStyle(c.style);
        button.enable(c.enabled, sorrel::toolkit::Dirty::Mark);
        button.setIndex(c.index, sorrel::toolkit::Dirty::Mark);
        button.update(sorrel::toolkit::Update::Always, sorrel::toolkit::Paint::Now);
        EXPECT_EQ(button.currentFrame(), c.frame) << c.style << " " << c.index;
        EXPECT_EQ(fixture.frameShown(button), c.frame);
    }
}

TEST(Switch, WantsFocusShowsTheFrameAndTakesTheSpaceBar)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 2);
    sorrel::toolkit::SwitchSetup setup{{30, 30, 0, 0, &strip, nullptr, 0, 0}, 1};
    sorrel::toolkit::Switch toggle;
    ASSERT_TRUE(toggle.setup(&setup, 0, 0));
    // With wantsFocus set, a click gives key focus; enabling the keyboard lets the space bar act.
    toggle.setWantsFocus(true);
    toggle.enableKeyboard(true);
    fixture.place(toggle);
    fixture.press(35, 35);
    fixture.release(35, 35);
    EXPECT_TRUE(toggle.hasKeyFocus());
    toggle.update(sorrel::toolkit::Update::Always, sorrel::toolkit::Paint::Now);
    // Margin 0: short strokes into the corners in the focus-frame colour (0xFFBDFF00).
    for (const auto& [x, y] : {std::pair{31, 31}, {48, 31}, {31, 38}, {48, 38}})
        EXPECT_GT((fixture.layer.getOffscreen()->getBitmap().getPixel(x, y) >> 8) & 0xFF, 0x80u) << x << "," << y;
    // The centre keeps the strip's frame pixel; the focus strokes only reach the corners.
    EXPECT_EQ(fixture.layer.getOffscreen()->getBitmap().getPixel(40, 35), 0xFF000001u);
    fixture.listener.take();
    // The space bar reports a press of index 0, as pressed(0); any other character reports
    // nothing.
    fixture.key(sorrel::toolkit::EventKind::Char, ' ');
    fixture.key(sorrel::toolkit::EventKind::Char, 'x');
    EXPECT_EQ(fixture.listener.take(), (Calls{pressed(0)}));
}

TEST(Lamp, ReportsPressAndReleaseOnceAndKeepsTenProperties)
{
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    // The strip holds two 8-pixel frames. The transparent frame 0 lets the fill colour show
    // through, as the next check finds at 101, 11.
    fill(strip, 8, 16, [](int, int y) { return y < 8 ? 0u : 0xFF00FF00u; }); // frame 0 transparent
    sorrel::toolkit::LampSetup setup{{100, 10, 0, 8, &strip, nullptr, 3, 4}, 77, 2};
    sorrel::toolkit::Lamp led;
    ASSERT_TRUE(led.setup(&setup, 0, 0));
    led.setFillColour(0xFF102030);
    fixture.place(led);
    EXPECT_EQ(fixture.layer.getOffscreen()->getBitmap().getPixel(101, 11), 0xFF102030u);
    // Pressing, dragging away and releasing outside still reports the full sequence, once.
    fixture.press(102, 12);
    fixture.move(150, 90);
    fixture.release(150, 90);
    EXPECT_EQ(fixture.listener.take(), (Calls{"begin 0", pressed(0), "value 0", "end"}));

    // Keys 0 to 9 read back the setup's fields in order, with its two pointer fields giving 0.
    // Keys 10 and -1 are out of range and give 0.
    const std::pair<int, std::int32_t> properties[] = {{0, 100}, {1, 10}, {2, 0}, {3, 8}, {4, 0}, {5, 0},
                                                       {6, 3},   {7, 4},  {8, 77}, {9, 2}, {10, 0}, {-1, 0}};
    for (const auto& [key, value] : properties)
        EXPECT_EQ(led.getProperty(key), value) << key;
    // kExtra and kFrames can be written; key 42 is neither and changes nothing.
    led.setProperty(sorrel::toolkit::Lamp::kExtra, 5, nullptr);
    led.setProperty(sorrel::toolkit::Lamp::kFrames, 3, nullptr);
    led.setProperty(42, 9, nullptr); // ignored
    EXPECT_EQ(led.getProperty(sorrel::toolkit::Lamp::kExtra), 5);
    EXPECT_EQ(led.getProperty(sorrel::toolkit::Lamp::kFrames), 3);
}

TEST(Button, OnlyAReleaseOverItReports)
{
    // The button covers columns 10 to 29 and rows 10 to 19. Its pressed state follows whether the
    // pointer is over it.
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 2);
    sorrel::toolkit::FramesSetup setup{{10, 10, 0, 0, &strip, nullptr, 0, 0}, 1};
    sorrel::toolkit::Button button;
    ASSERT_TRUE(button.setup(&setup, 0, 0));
    fixture.place(button);
    fixture.press(15, 15);
    EXPECT_TRUE(button.isPressed());
    fixture.move(40, 15);
    EXPECT_FALSE(button.isPressed());
    fixture.move(29, 19);
    EXPECT_TRUE(button.isPressed());
    button.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Now);
    // Frame 1 is the pressed frame.
    EXPECT_EQ(fixture.frameShown(button), 1);
    fixture.release(29, 19);
    // A release over the button reports only its value, without begin or end.
    EXPECT_EQ(fixture.listener.take(), (Calls{"value 0"}));
    EXPECT_FALSE(button.isPressed());

    fixture.press(15, 15);
    fixture.release(30, 15); // the right edge is outside
    EXPECT_TRUE(fixture.listener.take().empty());
    // A release outside reports nothing but still frees the pointer.
    EXPECT_EQ(sorrel::toolkit::MouseRouter::get()->getCapture(), nullptr);
}

// An action may open a modal dialog, which cannot be clicked while the editor
// still holds the pointer.
TEST(Button, FreesThePointerBeforeItsActionRuns)
{
    // Records whether the pointer was still captured when the value arrived. It starts true, so
    // the test fails if the action never runs.
    struct CaptureProbe : RecordingControlListener {
        void onValueChanged(sorrel::toolkit::Control*, std::int32_t) override
        {
            capturedDuringAction = sorrel::toolkit::MouseRouter::get()->getCapture() != nullptr;
        }
        bool capturedDuringAction = true;
    };
    ControlFixture fixture;
    sorrel::toolkit::Bitmap strip;
    makeStrip(strip, 20, 10, 2);
    sorrel::toolkit::FramesSetup setup{{10, 10, 0, 0, &strip, nullptr, 0, 0}, 1};
    sorrel::toolkit::Button button;
    ASSERT_TRUE(button.setup(&setup, 0, 0));
    fixture.place(button);
    CaptureProbe probe;
    button.setListener(&probe);
    fixture.press(15, 15);
    ASSERT_EQ(sorrel::toolkit::MouseRouter::get()->getCapture(), &button);
    fixture.release(15, 15);
    EXPECT_FALSE(probe.capturedDuringAction);
}

TEST(Wheel, DragsInStepsAndSpringsBack)
{
    for (const bool spring : {true, false}) {
        ControlFixture fixture;
        sorrel::toolkit::Bitmap strip;
        makeStrip(strip, 10, 40, 4);
        // Four frames, a range of 0 to 127, a step of 2 per pixel and a spring value of 64.
        sorrel::toolkit::WheelSetup setup{{150, 20, 0, 0, &strip, nullptr, 0, 0}, 4, 0, 127, 2, 64, spring};
        sorrel::toolkit::Wheel wheel;
        ASSERT_TRUE(wheel.setup(&setup, 0, 0));
        wheel.setIndex(64, sorrel::toolkit::Dirty::Mark);
        fixture.place(wheel);
        EXPECT_EQ(fixture.frameShown(wheel), 2); // (64 - 0) x 4 / 128
        // The press is at local height 20.
        fixture.press(155, 40);
        fixture.move(155, 30);                // 10 pixels up, step 2
        fixture.move(155, 29, sorrel::toolkit::kShift);     // Shift: step 1
        fixture.move(0, 0);                   // beyond the top: the maximum
        fixture.release(0, 0);            // let go anywhere
        // Ten pixels up at step 2 give 64 + 20 = 84, one more pixel with Shift at step 1 gives 85,
        // and going past the top clamps to 127. With spring set, the release returns the value to
        // 64 and reports it before end.
        Calls expected = {"begin 64", "value 84", "value 85", "value 127"};
        if (spring)
            expected.push_back("value 64");
        expected.push_back("end");
        EXPECT_EQ(fixture.listener.take(), expected);
        EXPECT_EQ(wheel.getIndex(), spring ? 64 : 127);
    }
}

} // namespace
