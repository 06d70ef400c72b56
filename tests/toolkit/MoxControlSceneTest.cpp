// One control of each kind in a window, composited at scale 1 and 2 and written
// to controls-1x.png and controls-2x.png in the build folder.
#include "tests/toolkit/support/ControlFixture.h"
#include "tests/toolkit/support/SceneArt.h"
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

#include <array>
#include <string>

using namespace sorrel::test;

namespace {

// The white keys are 14 by 44. The black keys are 27 high, but they are only painted and have no
// entry in the hit map.
constexpr int kWhiteKeys = 8;
constexpr int kWhiteWidth = 14;
constexpr int kKeysHeight = 44;
constexpr int kBlackHeight = 27;

// An octave of white keys to play; the black keys are painted on every row of
// the strip, at rest.
struct Keyboard {
    explicit Keyboard(int scale)
    {
        const int width = kWhiteKeys * kWhiteWidth;
        // Each hit map byte is the white key x / 14 across the full height, so a click on a
        // painted black key plays the white key beneath it.
        for (int y = 0; y < kKeysHeight; ++y) {
            for (int x = 0; x < width; ++x)
                hitMap[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(x / kWhiteWidth);
        }
        for (int w = 0; w < kWhiteKeys; ++w) {
            images[static_cast<std::size_t>(w)] = {w * kWhiteWidth, 0, (w + 1) * kWhiteWidth, kKeysHeight};
            // Each white key shows its own image, has -1 as its second image and uses state bit 1.
            keys[static_cast<std::size_t>(w)] = {w, -1, 1, 0};
        }
        // Eight rows: row 0 at rest, the others played.
        strip = Strip(scale, width, kKeysHeight, CMoxCtrlKeyboard::kStripRows, [&](CMoxOffscreenContext& s, int row, int top) {
            s.SetFillColor(row == 0 ? 0xFFF4F0E8 : 0xFFFFB070);
            for (int w = 0; w < kWhiteKeys; ++w)
                s.FillRect(w * kWhiteWidth, top, kWhiteWidth - 1, kKeysHeight - 1);
            s.SetFillColor(0xFF18181C);
            for (const int after : {0, 1, 3, 4, 5})
                s.FillRect((after + 1) * kWhiteWidth - 4, top, 8, kBlackHeight);
        });
        // The position is zero here and is set by drawScene. The bitmap pointer stays valid only
        // while this object owns strip.
        setup.head = {0, 0, 0, 0, &strip->GetBitmap(), nullptr, 0, 0};
        setup.hitMap = hitMap.data();
        setup.keys = kWhiteKeys;
        setup.images = kWhiteKeys;
        setup.imageTable = images.data();
        setup.keyTable = keys.data();
        setup.lowestKey = 60;
    }
    std::array<std::uint8_t, kWhiteKeys * kWhiteWidth * kKeysHeight> hitMap{};
    std::array<MoxKeyImage, kWhiteKeys> images{};
    std::array<MoxKeyboardKey, kWhiteKeys> keys{};
    std::unique_ptr<CMoxOffscreenContext> strip;
    MoxKeyboardSetup setup;
};

void drawScene(ControlFixture& fixture, int scale)
{
    // The panel under the controls.
    CMoxWindowLayer panel;
    // A 200 by 120 backdrop layer, filled and framed before any control is placed.
    ASSERT_TRUE(panel.create(0, 0, 200, 120, &fixture.window));
    fixture.window.SetLayerOrder(&panel, 1, false);
    CMoxOffscreenContext& background = *panel.GetOffscreen();
    background.SetFillColor(0xFF34343C);
    background.FillRect(0, 0, 200, 120);
    background.SetPenColor(0xFF60606C);
    background.FrameRect(1, 1, 197, 117);
    panel.Show(false);

    // The frame counts match the setups below: 31 for the knob and 4 for the select knob's
    // positions.
    const auto knobStrip = KnobStrip(scale, 32, 31, 0xFFFF9020);
    const auto selectStrip = KnobStrip(scale, 32, 4, 0xFF40A0FF);
    const auto slideStrip = Strip(scale, 12, 34, 3, [](CMoxOffscreenContext& s, int frame, int top) {
        s.SetFillColor(0xFF101014);
        s.FillRect(4, top + 1, 4, 32);
        s.SetFillColor(0xFFD0D0D8);
        // Frame 0 puts the thumb lowest and frame 2 highest, 11 pixels apart.
        s.FillRect(0, top + (2 - frame) * 11 + 1, 12, 10);
    });
    const auto switchStrip = Strip(scale, 28, 14, 4, [](CMoxOffscreenContext& s, int frame, int top) {
        // Among the switch frames, bit 1 chooses on and bit 0 chooses pressed.
        const bool on = frame >= 2;
        const bool pressed = frame % 2 == 1;
        s.SetFillColor(pressed ? 0xFF202024 : 0xFF505058);
        s.FillRect(0, top, 28, 14);
        s.SetFillColor(on ? 0xFF40E040 : 0xFF204020);
        s.FillRect(3, top + 3, 6, 8);
    });
    const auto ledStrip = Strip(scale, 12, 12, 2, [](CMoxOffscreenContext& s, int frame, int top) {
        s.SetFillColor(frame == 0 ? 0xFF401010 : 0xFFFF3020);
        s.FillPie(1, top + 1, 10, 10, 0.0f, 360.0f);
    });
    const auto buttonStrip = Strip(scale, 30, 14, 2, [](CMoxOffscreenContext& s, int frame, int top) {
        s.SetFillColor(frame == 0 ? 0xFF707078 : 0xFF404048);
        s.FillRect(0, top, 30, 14);
        s.SetPenColor(0xFFE0E0E0);
        s.FrameRect(0, top, 29, 13);
    });
    const auto wheelStrip = Strip(scale, 14, 50, 9, [](CMoxOffscreenContext& s, int frame, int top) {
        s.SetFillColor(0xFF26262A);
        s.FillRect(1, top, 12, 50);
        s.SetFillColor(0xFFB0B0B8);
        // The wheel marker rises 5 pixels per frame from y 44, over 9 frames.
        s.FillRect(1, top + 44 - frame * 5, 12, 3);
    });
    const auto lcd = LcdFont(scale, 0xFFB0FF60);

    MoxKnobSetup knobSetup{{10, 8, 0, 0, &knobStrip->GetBitmap(), nullptr, 0, 0}, 31, 0, 100, 1};
    MoxSelectKnobSetup selectSetup{{50, 8, 0, 0, &selectStrip->GetBitmap(), nullptr, 0, 0}, 4, 10, 225.0f, -270.0f};
    MoxFramesSetup slideSetup{{92, 8, 0, 0, &slideStrip->GetBitmap(), nullptr, 0, 0}, 3};
    MoxSwitchSetup switchSetup{{112, 10, 0, 0, &switchStrip->GetBitmap(), nullptr, 0, 0}, 2};
    MoxLedSetup ledSetup{{148, 11, 0, 0, &ledStrip->GetBitmap(), nullptr, 0, 0}, 0, 2};
    MoxFramesSetup buttonSetup{{112, 30, 0, 0, &buttonStrip->GetBitmap(), nullptr, 0, 0}, 1};
    MoxWheelSetup wheelSetup{{176, 8, 0, 0, &wheelStrip->GetBitmap(), nullptr, 0, 0}, 9, 0, 127, 1, 64, true};
    MoxEditTextSetup plainSetup{{14, 52, 0, 0, &lcd->GetBitmap(), nullptr, 0, 0}, kLcdGlyphWidth, kLcdGlyphHeight,
                                1, 6, 0, 100, 1, 0xFF102008, 0xFF3F3F7F, 0xFFFFFFFF};
    // A copy of the plain field moved to x 80, which SetupFramed then turns into the framed kind.
    MoxEditTextSetup framedSetup = plainSetup;
    framedSetup.head.x = 80;
    // Built at the same scale so that its strip matches the window.
    Keyboard keyboard(scale);
    keyboard.setup.head.x = 14;
    keyboard.setup.head.y = 72;

    CMoxCtrlKnob knob;
    CMoxCtrlSelectKnob select;
    CMoxCtrlSlideSwitch slide;
    CMoxCtrlSwitch toggle;
    CMoxCtrlLed led;
    CMoxCtrlButton button;
    CMoxCtrlWheel wheel;
    CMoxCtrlCharEditText plain;
    CMoxCtrlCharEditText framed;
    CMoxCtrlKeyboard keys;
    // ASSERT in this void helper returns only from drawScene, so the caller still writes whatever
    // has been drawn so far.
    ASSERT_TRUE(knob.Setup(&knobSetup, 0, 0));
    ASSERT_TRUE(select.Setup(&selectSetup, 0, 0));
    ASSERT_TRUE(slide.Setup(&slideSetup, 0, 0));
    ASSERT_TRUE(toggle.Setup(&switchSetup, 0, 0));
    ASSERT_TRUE(led.Setup(&ledSetup, 0, 0));
    ASSERT_TRUE(button.Setup(&buttonSetup, 0, 0));
    ASSERT_TRUE(wheel.Setup(&wheelSetup, 0, 0));
    ASSERT_TRUE(plain.Setup(&plainSetup, 0, 0));
    ASSERT_TRUE(framed.SetupFramed(&framedSetup, 0, 0));
    ASSERT_TRUE(keys.Setup(&keyboard.setup, 0, 0));
    for (CMoxControl* control : std::initializer_list<CMoxControl*>{&knob, &select, &slide, &toggle, &led, &button, &wheel,
                                                                    &plain, &framed, &keys})
        fixture.Place(*control);

    // Some state, reached through the events a user makes.
    knob.SetIndex(65, true);
    select.SetIndex(2, true);
    slide.SetIndex(1, true);
    toggle.SetIndex(1, true);
    // Index 1 shows the lit LED frame that the test checks at 151,16.
    led.SetIndex(1, true);
    wheel.SetIndex(90, true);
    plain.SetText("120.5", true);
    framed.SetText("-42", true);
    // 90,55 lies inside the framed field, which starts at 80,52.
    fixture.DoubleClick(90, 55); // edit the framed field: all selected, focus frame
    // The high bit marks the note as sounding, as in the keyboard test.
    keys.SetIndex(static_cast<std::int32_t>(0x80000000u | 65), true); // the fourth white key sounds
    // 114,32 lies on the button, which starts at 112,30. The button stays held until after tick so
    // that the pressed frame is composited.
    fixture.Press(114, 32);                                             // the button held down
    for (CMoxControl* control : std::initializer_list<CMoxControl*>{&knob, &select, &slide, &toggle, &led, &button, &wheel,
                                                                    &plain, &framed, &keys})
        control->Update(false, false);
    fixture.tick();
    // Focus and the press are given up only after tick, so the picture keeps the focus frame and
    // the held button.
    fixture.window.ReleaseKeyFocus(nullptr);
    fixture.release(114, 32);
    // The controls are locals of this function, so they are detached from the fixture's layer,
    // which outlives them, before they are destroyed.
    fixture.layer.RemoveAllControls();
    panel.Close();
}

TEST(MoxControlScene, OneOfEachKindAtBothScales)
{
    for (const int scale : {1, 2}) {
        // A fresh fixture for each scale, so the second picture does not start from the first
        // one's window.
        ControlFixture fixture(scale);
        drawScene(fixture, scale);
        const std::string path = std::string(SORREL_TEST_OUTPUT) + "/controls-" + std::to_string(scale) + "x.png";
        EXPECT_TRUE(fixture.Native().WritePng(path.c_str())) << path;
        const CMoxBmp& screen = fixture.window.GetNativeWindow()->GetSurface();
        // 5,115 lies inside the panel's frame and outside every control, so it must show the
        // panel's fill colour.
        EXPECT_EQ(screen.GetPixel(5, 115), 0xFF34343Cu);  // panel
        // The lit LED colour from ledStrip's frame 1.
        EXPECT_EQ(screen.GetPixel(151, 16), 0xFFFF3020u); // lamp on
    }
}

} // namespace
