// Slide switch, switch, lamp, button and wheel: what each gesture reports and
// which frame each state shows.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/MoxCtrlButton.h"
#include "toolkit/controls/MoxCtrlLed.h"
#include "toolkit/controls/MoxCtrlSlideSwitch.h"
#include "toolkit/controls/MoxCtrlSwitch.h"
#include "toolkit/controls/MoxCtrlWheel.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

using Calls = std::vector<std::string>;

TEST(MoxCtrlSlideSwitch, PositionFollowsTheHeight)
{
    ControlFixture fixture;
    CMoxBmp strip;
    MakeStrip(strip, 10, 30, 3);
    MoxFramesSetup setup{{50, 20, 0, 0, &strip, nullptr, 0, 0}, 3};
    CMoxCtrlSlideSwitch slide;
    ASSERT_TRUE(slide.Setup(&setup, 0, 0));
    fixture.Place(slide);
    // Ten pixels per position, the highest at the top; outside it is limited.
    const std::pair<int, int> heights[] = {{0, 2}, {9, 2}, {10, 1}, {29, 0}, {35, 0}, {-5, 2}};
    for (const auto& [y, position] : heights)
        EXPECT_EQ(slide.PositionAt(y), position) << y;

    // Press at y 25 inside the control is position 0, which equals the index. y 13 and y 12 are
    // both position 1, so only the first of them reports; y 2 is position 2.
    fixture.Press(55, 45); // position 0 = the index: nothing to report
    fixture.Move(55, 33);
    fixture.Move(55, 32);
    fixture.Move(55, 22);
    fixture.release(55, 22);
    EXPECT_EQ(fixture.listener.Take(), (Calls{"begin 0", "value 1", "value 2", "end"}));
    EXPECT_EQ(fixture.FrameShown(slide), 2);

    // A disabled control is drawn at half opacity and ignores presses.
    slide.Enable(false, true);
    slide.Update(false, true);
    EXPECT_EQ(fixture.layer.GetOffscreen()->GetBitmap().GetPixel(50, 20) >> 24, 0x80u); // half opacity
    fixture.Press(55, 45);
    EXPECT_TRUE(fixture.listener.Take().empty());
}

TEST(MoxCtrlSwitch, PressReportsBit31AndReleaseThePlainIndex)
{
    ControlFixture fixture;
    CMoxBmp strip;
    // The strip has eight frames. For position p, frame 2p is released and 2p + 1 is pressed, so
    // index 1 pressed shows frame 3 and released shows frame 2.
    MakeStrip(strip, 20, 10, 8); // 2 positions x (released, pressed), then the disabled half
    MoxSwitchSetup setup{{30, 30, 0, 10, &strip, nullptr, 0, 0}, 2};
    CMoxCtrlSwitch button;
    ASSERT_TRUE(button.Setup(&setup, 0, 0));
    fixture.Place(button);
    button.SetIndex(1, true);
    fixture.Press(35, 35);
    fixture.Update(button);
    EXPECT_EQ(fixture.FrameShown(button), 3);
    EXPECT_TRUE(button.IsPressed());
    fixture.release(35, 35);
    // The press reports the index with bit 31 set, and the release reports the plain index.
    EXPECT_EQ(fixture.listener.Take(), (Calls{"begin 1", Pressed(1), "value 1", "end"}));
    EXPECT_EQ(fixture.FrameShown(button), 2);

    struct Case {
        int style;
        bool enabled;
        std::int32_t index;
        int frame;
    };
    // A set bit 31 means pressed. kNoPressedFrame shows the released frame even when pressed.
    // kDisabledFrames adds 4 when the control is disabled: position 1 pressed gives 4 + 3 = 7.
    const Case cases[] = {
        {0, true, static_cast<std::int32_t>(0x80000000u), 1}, // a negative index presses it
        {0, true, 1, 2},
        {CMoxCtrlSwitch::kNoPressedFrame, true, static_cast<std::int32_t>(0x80000001u), 2},
        {CMoxCtrlSwitch::kDisabledFrames, false, 0, 4},
        {CMoxCtrlSwitch::kDisabledFrames, false, static_cast<std::int32_t>(0x80000001u), 7},
    };
    for (const Case& c : cases) {
        button.SetStyle(c.style);
        button.Enable(c.enabled, true);
        button.SetIndex(c.index, true);
        button.Update(true, true);
        EXPECT_EQ(button.CurrentFrame(), c.frame) << c.style << " " << c.index;
        EXPECT_EQ(fixture.FrameShown(button), c.frame);
    }
}

TEST(MoxCtrlSwitch, WantsFocusShowsTheFrameAndTakesTheSpaceBar)
{
    ControlFixture fixture;
    CMoxBmp strip;
    MakeStrip(strip, 20, 10, 2);
    MoxSwitchSetup setup{{30, 30, 0, 0, &strip, nullptr, 0, 0}, 1};
    CMoxCtrlSwitch toggle;
    ASSERT_TRUE(toggle.Setup(&setup, 0, 0));
    // A switch that wants focus gets the key focus from a click, and with the keyboard enabled it
    // responds to keys.
    toggle.SetWantsFocus(true);
    toggle.EnableKeyboard(true);
    fixture.Place(toggle);
    fixture.Press(35, 35);
    fixture.release(35, 35);
    EXPECT_TRUE(toggle.HasKeyFocus());
    // At margin 0 the focus frame is drawn as short strokes into the four corners, so their green
    // channel is strong while the centre keeps the strip's pixel.
    toggle.Update(true, true);
    // Margin 0: short strokes into the corners in the focus-frame colour (0xFFBDFF00).
    for (const auto& [x, y] : {std::pair{31, 31}, {48, 31}, {31, 38}, {48, 38}})
        EXPECT_GT((fixture.layer.GetOffscreen()->GetBitmap().GetPixel(x, y) >> 8) & 0xFF, 0x80u) << x << "," << y;
    EXPECT_EQ(fixture.layer.GetOffscreen()->GetBitmap().GetPixel(40, 35), 0xFF000001u);
    fixture.listener.Take();
    // A space reports the press with bit 31 set; other characters report nothing.
    fixture.Key(MoxEventKind::Char, ' ');
    fixture.Key(MoxEventKind::Char, 'x');
    EXPECT_EQ(fixture.listener.Take(), (Calls{Pressed(0)}));
}

TEST(MoxCtrlLed, ReportsPressAndReleaseOnceAndKeepsTenProperties)
{
    ControlFixture fixture;
    CMoxBmp strip;
    // An 8 x 16 strip of two 8-pixel frames, with frame 0 fully transparent, so the fill colour
    // shows through at 101,11.
    Fill(strip, 8, 16, [](int, int y) { return y < 8 ? 0u : 0xFF00FF00u; }); // frame 0 transparent
    MoxLedSetup setup{{100, 10, 0, 8, &strip, nullptr, 3, 4}, 77, 2};
    CMoxCtrlLed led;
    ASSERT_TRUE(led.Setup(&setup, 0, 0));
    led.SetFillColour(0xFF102030);
    fixture.Place(led);
    EXPECT_EQ(fixture.layer.GetOffscreen()->GetBitmap().GetPixel(101, 11), 0xFF102030u);
    fixture.Press(102, 12);
    fixture.Move(150, 90);
    fixture.release(150, 90);
    // Press and release are each reported once, even though the pointer ends far outside the lamp.
    EXPECT_EQ(fixture.listener.Take(), (Calls{"begin 0", Pressed(0), "value 0", "end"}));

    // Keys 0 to 3, 6 and 7 read the head's numbers (100, 10, 0, 8, 3, 4), and 8 and 9 read the two
    // trailing setup values (77, 2). Keys 4, 5, 10 and -1 read 0.
    const std::pair<int, std::int32_t> properties[] = {{0, 100}, {1, 10}, {2, 0}, {3, 8}, {4, 0}, {5, 0},
                                                       {6, 3},   {7, 4},  {8, 77}, {9, 2}, {10, 0}, {-1, 0}};
    for (const auto& [key, value] : properties)
        EXPECT_EQ(led.GetProperty(key), value) << key;
    // SetProperty writes the extra value and the frame count, and ignores an unknown key such as
    // 42.
    led.SetProperty(CMoxCtrlLed::kExtra, 5, nullptr);
    led.SetProperty(CMoxCtrlLed::kFrames, 3, nullptr);
    led.SetProperty(42, 9, nullptr); // ignored
    EXPECT_EQ(led.GetProperty(CMoxCtrlLed::kExtra), 5);
    EXPECT_EQ(led.GetProperty(CMoxCtrlLed::kFrames), 3);
}

TEST(MoxCtrlButton, OnlyAReleaseOverItReports)
{
    ControlFixture fixture;
    CMoxBmp strip;
    MakeStrip(strip, 20, 10, 2);
    MoxFramesSetup setup{{10, 10, 0, 0, &strip, nullptr, 0, 0}, 1};
    CMoxCtrlButton button;
    ASSERT_TRUE(button.Setup(&setup, 0, 0));
    fixture.Place(button);
    fixture.Press(15, 15);
    EXPECT_TRUE(button.IsPressed());
    // While the pointer is held, the pressed state follows whether it is over the button, and it
    // comes back when the pointer returns.
    fixture.Move(40, 15);
    EXPECT_FALSE(button.IsPressed());
    fixture.Move(29, 19);
    EXPECT_TRUE(button.IsPressed());
    button.Update(false, true);
    EXPECT_EQ(fixture.FrameShown(button), 1);
    fixture.release(29, 19);
    // A release over the button reports only "value 0", with no begin or end.
    EXPECT_EQ(fixture.listener.Take(), (Calls{"value 0"}));
    EXPECT_FALSE(button.IsPressed());

    fixture.Press(15, 15);
    // Releasing at x 30, the exclusive right edge, reports nothing and still releases the mouse
    // capture.
    fixture.release(30, 15); // the right edge is outside
    EXPECT_TRUE(fixture.listener.Take().empty());
    EXPECT_EQ(CMoxMouse::Get()->GetCapture(), nullptr);
}

TEST(MoxCtrlWheel, DragsInStepsAndSpringsBack)
{
    // Runs once with spring-back and once without, each with a fresh fixture.
    for (const bool spring : {true, false}) {
        ControlFixture fixture;
        CMoxBmp strip;
        MakeStrip(strip, 10, 40, 4);
        MoxWheelSetup setup{{150, 20, 0, 0, &strip, nullptr, 0, 0}, 4, 0, 127, 2, 64, spring};
        CMoxCtrlWheel wheel;
        ASSERT_TRUE(wheel.Setup(&setup, 0, 0));
        wheel.SetIndex(64, true);
        fixture.Place(wheel);
        // Worked: (64 - 0) x 4 / 128 = 2, so index 64 shows frame 2 of four.
        EXPECT_EQ(fixture.FrameShown(wheel), 2); // (64 - 0) x 4 / 128
        fixture.Press(155, 40);
        // Worked: 10 pixels up at step 2 take 64 to 84, 1 pixel with Shift gives 85, and a move
        // past the top gives the maximum 127.
        fixture.Move(155, 30);                // 10 pixels up, step 2
        fixture.Move(155, 29, kMoxShift);     // Shift: step 1
        fixture.Move(0, 0);                   // beyond the top: the maximum
        fixture.release(0, 0);            // let go anywhere
        Calls expected = {"begin 64", "value 84", "value 85", "value 127"};
        // With spring-back, the release also reports the return to the rest value 64, and the
        // index ends at 64 instead of 127.
        if (spring)
            expected.push_back("value 64");
        expected.push_back("end");
        EXPECT_EQ(fixture.listener.Take(), expected);
        EXPECT_EQ(wheel.GetIndex(), spring ? 64 : 127);
    }
}

} // namespace
