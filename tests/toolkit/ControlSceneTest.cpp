// One control of each kind in a window, composited at scale 1 and 2 and written
// to controls-1x.png and controls-2x.png in the build folder.
#include "tests/toolkit/support/ControlFixture.h"
#include "tests/toolkit/support/SceneArt.h"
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

#include <array>
#include <string>

using namespace sorrel::test;

namespace {

// Eight white keys 14 pixels wide make a strip 112 pixels wide and 44 tall; the black keys reach
// 27 pixels down each row, so only white keys show below that.
constexpr int kWhiteKeys = 8;
constexpr int kWhiteWidth = 14;
constexpr int kKeysHeight = 44;
constexpr int kBlackHeight = 27;

// An octave of white keys to play; the black keys are painted on every row of
// the strip, at rest.
struct Keyboard {
    // Fills the tables and draws the strip, then points setup at them: setup holds the addresses
    // of this object's arrays and of the strip's bitmap, so the Keyboard has to stay alive and in
    // place while a control set up from it is in use.
    explicit Keyboard(int scale)
    {
        const int width = kWhiteKeys * kWhiteWidth;
        for (int y = 0; y < kKeysHeight; ++y) {
            // Each pixel's byte is the white key whose column holds it, x / 14: x = 45 gives key
            // 3. Black keys get no entries, so their area maps to the white key beneath.
            for (int x = 0; x < width; ++x)
                hitMap[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(x / kWhiteWidth);
        }
        for (int w = 0; w < kWhiteKeys; ++w) {
            // Key w's image is its own column of the strip, right edge exclusive: w = 3 spans x 42
            // up to 56, the same columns the hit map gives key 3.
            images[static_cast<std::size_t>(w)] = {w * kWhiteWidth, 0, (w + 1) * kWhiteWidth, kKeysHeight};
            keys[static_cast<std::size_t>(w)] = {w, -1, 1, 0};
        }
        // Eight rows: row 0 at rest, the others played.
        strip = drawStrip(scale, width, kKeysHeight, sorrel::toolkit::Keyboard::kStripRows, [&](sorrel::toolkit::OffscreenContext& s, int row, int top) {
            s.setFillColor(row == 0 ? 0xFFF4F0E8 : 0xFFFFB070);
            for (int w = 0; w < kWhiteKeys; ++w)
                s.fillRect(w * kWhiteWidth, top, kWhiteWidth - 1, kKeysHeight - 1);
            s.setFillColor(0xFF18181C);
            // Black keys follow white keys 0, 1, 3, 4 and 5, none after 2 and 6, each 8 pixels
            // wide and centred on a boundary: after = 0 covers x 10 up to 18, across the boundary
            // at 14.
            for (const int after : {0, 1, 3, 4, 5})
                s.fillRect((after + 1) * kWhiteWidth - 4, top, 8, kBlackHeight);
        });
        // The position stays 0, 0 here and is set by the caller; only the strip's bitmap is given.
        setup.head = {0, 0, 0, 0, &strip->getBitmap(), nullptr, 0, 0};
        setup.hitMap = hitMap.data();
        setup.keys = kWhiteKeys;
        setup.images = kWhiteKeys;
        setup.imageTable = images.data();
        setup.keyTable = keys.data();
        setup.lowestKey = 60;
    }
    // One byte per pixel of the 112 x 44 strip, 4928 in all.
    std::array<std::uint8_t, kWhiteKeys * kWhiteWidth * kKeysHeight> hitMap{};
    std::array<sorrel::toolkit::KeyImage, kWhiteKeys> images{};
    std::array<sorrel::toolkit::KeyboardKey, kWhiteKeys> keys{};
    // Owns the drawn strip; setup.head keeps only a pointer to its bitmap.
    std::unique_ptr<sorrel::toolkit::OffscreenContext> strip;
    sorrel::toolkit::KeyboardSetup setup;
};

// Builds a panel and one control of each kind, gives them state, composites once and takes
// everything down, leaving only the window's surface. Strips and controls are locals, so they must
// leave the layer before return. An ASSERT failure returns from this helper only; the test still
// writes its picture.
void drawScene(ControlFixture& fixture, int scale)
{
    // The panel under the controls.
    sorrel::toolkit::Layer panel;
    // The panel is its own 200 x 120 layer under the whole scene, painted once into its offscreen.
    ASSERT_TRUE(panel.create(0, 0, 200, 120, &fixture.window));
    fixture.window.setLayerOrder(&panel, 1, sorrel::toolkit::Dirty::Leave);
    sorrel::toolkit::OffscreenContext& background = *panel.getOffscreen();
    background.setFillColor(0xFF34343C);
    background.fillRect(0, 0, 200, 120);
    background.setPenColor(0xFF60606C);
    background.frameRect(1, 1, 197, 117);
    panel.show(sorrel::toolkit::Paint::Later);

    // The 31 and 4 frames drawn here match the counts given in knobSetup and selectSetup below.
    const auto knobStrip = drawKnobStrip(scale, 32, 31, 0xFFFF9020);
    const auto selectStrip = drawKnobStrip(scale, 32, 4, 0xFF40A0FF);
    const auto slideStrip = drawStrip(scale, 12, 34, 3, [](sorrel::toolkit::OffscreenContext& s, int frame, int top) {
        s.setFillColor(0xFF101014);
        s.fillRect(4, top + 1, 4, 32);
        s.setFillColor(0xFFD0D0D8);
        // Lower frames put the thumb lower: top + (2 - frame) * 11 + 1 gives 23 for frame 0, 12
        // for frame 1 and 1 for frame 2.
        s.fillRect(0, top + (2 - frame) * 11 + 1, 12, 10);
    });
    const auto switchStrip = drawStrip(scale, 28, 14, 4, [](sorrel::toolkit::OffscreenContext& s, int frame, int top) {
        // Frames 0 and 1 are off, 2 and 3 on; odd frames have the pressed look.
        const bool on = frame >= 2;
        const bool pressed = frame % 2 == 1;
        s.setFillColor(pressed ? 0xFF202024 : 0xFF505058);
        s.fillRect(0, top, 28, 14);
        s.setFillColor(on ? 0xFF40E040 : 0xFF204020);
        s.fillRect(3, top + 3, 6, 8);
    });
    const auto ledStrip = drawStrip(scale, 12, 12, 2, [](sorrel::toolkit::OffscreenContext& s, int frame, int top) {
        // Frame 1's fill is the colour the test reads back at (151, 16).
        s.setFillColor(frame == 0 ? 0xFF401010 : 0xFFFF3020);
        s.fillPie(1, top + 1, 10, 10, 0.0f, 360.0f);
    });
    const auto buttonStrip = drawStrip(scale, 30, 14, 2, [](sorrel::toolkit::OffscreenContext& s, int frame, int top) {
        s.setFillColor(frame == 0 ? 0xFF707078 : 0xFF404048);
        s.fillRect(0, top, 30, 14);
        s.setPenColor(0xFFE0E0E0);
        s.frameRect(0, top, 29, 13);
    });
    const auto wheelStrip = drawStrip(scale, 14, 50, 9, [](sorrel::toolkit::OffscreenContext& s, int frame, int top) {
        s.setFillColor(0xFF26262A);
        s.fillRect(1, top, 12, 50);
        s.setFillColor(0xFFB0B0B8);
        // The bar rises 5 pixels a frame: frame 0 sits 44 below the top, frame 8 sits 4 below it.
        s.fillRect(1, top + 44 - frame * 5, 12, 3);
    });
    const auto lcd = lcdFont(scale, 0xFFB0FF60);

    // Each head gives a position and its strip's bitmap by address, so the strips must outlive the
    // controls.
    sorrel::toolkit::KnobSetup knobSetup{{10, 8, 0, 0, &knobStrip->getBitmap(), nullptr, 0, 0}, 31, 0, 100, 1};
    sorrel::toolkit::SelectKnobSetup selectSetup{{50, 8, 0, 0, &selectStrip->getBitmap(), nullptr, 0, 0}, 4, 10, 225.0f, -270.0f};
    sorrel::toolkit::FramesSetup slideSetup{{92, 8, 0, 0, &slideStrip->getBitmap(), nullptr, 0, 0}, 3};
    sorrel::toolkit::SwitchSetup switchSetup{{112, 10, 0, 0, &switchStrip->getBitmap(), nullptr, 0, 0}, 2};
    sorrel::toolkit::LampSetup ledSetup{{148, 11, 0, 0, &ledStrip->getBitmap(), nullptr, 0, 0}, 0, 2};
    sorrel::toolkit::FramesSetup buttonSetup{{112, 30, 0, 0, &buttonStrip->getBitmap(), nullptr, 0, 0}, 1};
    sorrel::toolkit::WheelSetup wheelSetup{{176, 8, 0, 0, &wheelStrip->getBitmap(), nullptr, 0, 0}, 9, 0, 127, 1, 64, true};
    sorrel::toolkit::EditTextSetup plainSetup{{14, 52, 0, 0, &lcd->getBitmap(), nullptr, 0, 0}, kLcdGlyphWidth, kLcdGlyphHeight,
                                1, 6, 0, 100, 1, 0xFF102008, 0xFF3F3F7F, 0xFFFFFFFF};
    // A copy moved to x = 80 and set up with setupFramed, which gives it the focus frame it shows
    // while edited.
    sorrel::toolkit::EditTextSetup framedSetup = plainSetup;
    framedSetup.head.x = 80;
    // Drawn at the same scale as the other strips; the head is placed afterwards because the
    // constructor leaves it at 0, 0.
    Keyboard keyboard(scale);
    keyboard.setup.head.x = 14;
    keyboard.setup.head.y = 72;

    sorrel::toolkit::Knob knob;
    sorrel::toolkit::SelectKnob select;
    sorrel::toolkit::SlideSwitch slide;
    sorrel::toolkit::Switch toggle;
    sorrel::toolkit::Lamp led;
    sorrel::toolkit::Button button;
    sorrel::toolkit::Wheel wheel;
    sorrel::toolkit::EditText plain;
    sorrel::toolkit::EditText framed;
    sorrel::toolkit::Keyboard keys;
    // The two zeros are the tag and sub-tag.
    ASSERT_TRUE(knob.setup(&knobSetup, 0, 0));
    ASSERT_TRUE(select.setup(&selectSetup, 0, 0));
    ASSERT_TRUE(slide.setup(&slideSetup, 0, 0));
    ASSERT_TRUE(toggle.setup(&switchSetup, 0, 0));
    ASSERT_TRUE(led.setup(&ledSetup, 0, 0));
    ASSERT_TRUE(button.setup(&buttonSetup, 0, 0));
    ASSERT_TRUE(wheel.setup(&wheelSetup, 0, 0));
    ASSERT_TRUE(plain.setup(&plainSetup, 0, 0));
    ASSERT_TRUE(framed.setupFramed(&framedSetup, 0, 0));
    ASSERT_TRUE(keys.setup(&keyboard.setup, 0, 0));
    // Adds each control to fixture.layer, which is why they are all removed from it at the end.
    for (sorrel::toolkit::Control* control : std::initializer_list<sorrel::toolkit::Control*>{&knob, &select, &slide, &toggle, &led, &button, &wheel,
                                                                    &plain, &framed, &keys})
        fixture.place(*control);

    // Some state, reached through the events a user makes.
    knob.setIndex(65, sorrel::toolkit::Dirty::Mark);
    select.setIndex(2, sorrel::toolkit::Dirty::Mark);
    slide.setIndex(1, sorrel::toolkit::Dirty::Mark);
    toggle.setIndex(1, sorrel::toolkit::Dirty::Mark);
    led.setIndex(1, sorrel::toolkit::Dirty::Mark);
    wheel.setIndex(90, sorrel::toolkit::Dirty::Mark);
    plain.setText("120.5", sorrel::toolkit::Dirty::Mark);
    framed.setText("-42", sorrel::toolkit::Dirty::Mark);
    keys.setIndex(static_cast<std::int32_t>(0x80000000u | 65), sorrel::toolkit::Dirty::Mark); // the fourth white key sounds
    // (114, 32) lies inside the button's 30 x 14 area from (112, 30). The press comes before
    // enterEditMode so that it cannot end the edit.
    fixture.press(114, 32);                                             // the button held down
    // Edit the framed field (all selected, focus frame) as a double click does: a press
    // elsewhere, such as the button's, ends an edit.
    framed.enterEditMode();
    // IfDirty draws only the controls the setters and the press marked; Paint::Later leaves
    // presenting to fixture.tick().
    for (sorrel::toolkit::Control* control : std::initializer_list<sorrel::toolkit::Control*>{&knob, &select, &slide, &toggle, &led, &button, &wheel,
                                                                    &plain, &framed, &keys})
        control->update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
    // After the tick the window's surface holds the picture the test writes out.
    fixture.tick();
    // The framed edit took the window's key focus; it is released before the field goes out of
    // scope.
    fixture.window.releaseKeyFocus(nullptr);
    // Ends the press made at the same point, so the button is not left held.
    fixture.release(114, 32);
    // The controls die on return, so the layer must not keep them; the local panel is closed for
    // the same reason.
    fixture.layer.removeAllControls();
    panel.close();
}

TEST(ControlScene, OneOfEachKindAtBothScales)
{
    // A new fixture per scale, so the two pictures share no window or state.
    for (const int scale : {1, 2}) {
        ControlFixture fixture(scale);
        drawScene(fixture, scale);
        // SORREL_TEST_OUTPUT names the build's output folder.
        const std::string path = std::string(SORREL_TEST_OUTPUT) + "/controls-" + std::to_string(scale) + "x.png";
        EXPECT_TRUE(fixture.native().writePng(path.c_str())) << path;
        const sorrel::toolkit::Bitmap& screen = fixture.window.getNativeWindow()->getSurface();
        // A point of the panel with no control over it.
        EXPECT_EQ(screen.getPixel(5, 115), 0xFF34343Cu);  // panel
        // setIndex(1) put the lamp on its lit frame, whose fill is checked here.
        EXPECT_EQ(screen.getPixel(151, 16), 0xFFFF3020u); // lamp on
    }
}

} // namespace
