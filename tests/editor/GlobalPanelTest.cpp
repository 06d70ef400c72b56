// The Global panel through the plug-in object: its fields and switches reach the
// global block and the engine's tuning, typed text is checked, and what it sets
// survives the host's bank chunk.
#include "tests/editor/PanelTest.h"

#include "toolkit/controls/EditText.h"
#include "toolkit/controls/SlideSwitch.h"
#include "editor/frame/SharedEditorState.h"
#include "editor/frame/GlobalPanel.h"
#include "editor/layout/GlobalPanelLayout.h"

namespace sorrel::test {
namespace {

namespace L = sorrel::layout;

// Drives the Global panel by mouse, wheel, keys and menus, then reads the instrument's global
// block and rendered pitches. The fixture constructor opens the editor and switches to the Global
// view, so every test starts there. Settings are stored normalised: the tuning maps 420 to 460 Hz
// onto 0 to 1, a cent offset maps -99 to +99 as (cents + 99) / 198, a scale item as item / 15, a
// key as key / 11, and a controller as number / 127, with 1.0 meaning none. enter() and
// chooseScale() wrap typing and menu picks; both end with a tick. The last fixture compares the
// window with the panel image at three display scales.
constexpr int kTune = 0;
constexpr int kScale = 1;
constexpr int kOffsetC = 2;
constexpr int kController1 = 22;
// The scale menu item under which the note offsets open for typing.
constexpr int kUser1Item = 3;
constexpr int kTuningField = editor::GlobalPanel::kTuning;
constexpr int kOffsetFieldC = editor::GlobalPanel::kFirstOffset;

// Converts a frequency to the stored tuning value, for example 440 Hz gives 0.5 and 441 Hz gives
// 0.525.
float tuneOf(double hertz) { return static_cast<float>((hertz - 420.0) / 40.0); }

class GlobalPanel : public PanelTest {
protected:
    GlobalPanel()
    {
        open();
        showView(editor::FrameViews::kViewGlobal);
    }
    editor::GlobalPanel& global() const
    {
        // The current panel is a GlobalPanel only while the Global view is shown, which the
        // constructor arranges.
        auto* global = dynamic_cast<editor::GlobalPanel*>(Editor().views().getPanel());
        EXPECT_NE(global, nullptr);
        return *global;
    }
    toolkit::EditText& Field(int f) const { return *global().Field(f); }
    std::string text(int f) const { return Field(f).getText(); }
    float GlobalSetting(int index) const { return plugin().instrument().globals().value(index); }
    // Opens the field for typing, types, and ends with the key.
    void enter(int f, const std::string& text, std::uint32_t key = toolkit::kKeyReturn)
    {
        doubleClickControl(Field(f));
        ASSERT_TRUE(Field(f).isEditing());
        pressKey(toolkit::kKeyBack); // the whole text is selected
        type(text);
        pressKey(key);
        tick();
    }
    void chooseScale(int item)
    {
        // Menu choices count from 1, so item 0 is choice 1.
        platform.queueMenuChoice(item + 1);
        clickControl(Field(editor::GlobalPanel::kScale));
        tick();
    }
};

TEST_F(GlobalPanel, DraggingTheFrequencyOneStepMovesTheTuningATenthOfAHertz)
{
    plugin().instrument().globals().set(kTune, 0.5f);
    tick();
    EXPECT_EQ(text(kTuningField), " 440.00");
    const toolkit::Point at = centre(Field(kTuningField));
    press(at.x, at.y);
    move(at.x, at.y - 1);
    release(at.x, at.y - 1);
    tick();
    EXPECT_NEAR(GlobalSetting(kTune), tuneOf(440.1), 1e-6f);
    EXPECT_EQ(text(kTuningField), " 440.10");
    // Fields 4 to 6 all hold 44010, the frequency in hundredths of a hertz.
    for (int f : {4, 5, 6})
        EXPECT_EQ(Field(f).getIndex(), 44010) << f;
    EXPECT_EQ(text(editor::GlobalPanel::kTuneLabel), "A4=");
    EXPECT_EQ(text(editor::GlobalPanel::kHertzLabel), "Hz");
}

TEST_F(GlobalPanel, TheWheelStepsTheFrequencyATenthOfAHertzAndWithShiftAHundredth)
{
    plugin().instrument().globals().set(kTune, 0.5f);
    tick();
    const toolkit::Point at = centre(Field(kTuningField));
    // One wheel notch is 120, so two notches add 0.2 Hz; with Shift one notch back takes off 0.01
    // Hz, leaving 440.19.
    wheel(at.x, at.y, 2 * 120);
    tick();
    EXPECT_EQ(text(kTuningField), " 440.20");
    wheel(at.x, at.y, -120, toolkit::kShift);
    tick();
    EXPECT_EQ(text(kTuningField), " 440.19");
}

TEST_F(GlobalPanel, TypingATuningSetsItAndEscapeLeavesItAsItWas)
{
    enter(kTuningField, "441");
    // (441 - 420) / 40 = 0.525.
    EXPECT_FLOAT_EQ(GlobalSetting(kTune), 0.525f);
    EXPECT_EQ(text(kTuningField), " 441.00");
    EXPECT_FALSE(Field(kTuningField).isEditing());

    // Escape throws the typed text away, so both the setting and the shown value stay at 441.
    enter(kTuningField, "450", toolkit::kKeyEscape);
    EXPECT_FLOAT_EQ(GlobalSetting(kTune), 0.525f);
    EXPECT_EQ(text(kTuningField), " 441.00");
}

TEST_F(GlobalPanel, BadTextIsRefusedAndNumbersOutOfRangeAreClamped)
{
    // A user scale is chosen first so that the C offset field opens for typing.
    chooseScale(kUser1Item);
    enter(kTuningField, "441");
    enter(kOffsetFieldC, "12");
    struct Case {
        const char* text;
        float tune;   // expected after typing into the tuning field
        float offset; // and into the C offset field
    };
    // offset 111/198 is +12 cents, the value typed just above.
    const float tune = 0.525f, offset = 111.0f / 198.0f;
    const Case cases[] = {
        {"abc", tune, offset}, {"", tune, offset},       {"-", tune, offset},     {"4.4.1", tune, offset},
        {"nan", tune, offset}, {"inf", tune, offset},    {"1e3", tune, offset},   {"12a", tune, offset},
        {"9999", 1.0f, 1.0f},  {"-5", 0.0f, 94.0f / 198.0f},      {"-120", 0.0f, 0.0f},    {"99999999999999999999", 1.0f, 1.0f},
        {" 445.5 ", tuneOf(445.5), 1.0f},
    };
    for (const Case& c : cases) {
        // Both settings are reset before each case, so every case is judged from the same start.
        plugin().instrument().globals().set(kTune, tune);
        plugin().instrument().globals().set(kOffsetC, offset);
        tick();
        enter(kTuningField, c.text);
        EXPECT_NEAR(GlobalSetting(kTune), c.tune, 1e-6f) << '"' << c.text << '"';
        enter(kOffsetFieldC, c.text);
        // " 445.5 " reads 445 cents, clamped to +99.
        EXPECT_NEAR(GlobalSetting(kOffsetC), c.offset, 1e-6f) << '"' << c.text << '"';
        // Whatever is typed, no global setting may become NaN or infinite.
        for (int index = 0; index < 32; ++index)
            ASSERT_TRUE(std::isfinite(GlobalSetting(index)));
    }
}

TEST_F(GlobalPanel, FixedScalesShowGrayOffsetsThatDoNotOpenForTyping)
{
    const toolkit::Rect shown = Field(kOffsetFieldC).getRect();
    const auto pixels = [&] {
        const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
        std::vector<std::uint32_t> found;
        for (int y = shown.top; y < shown.bottom; ++y)
            for (int x = shown.left; x < shown.right; ++x)
                found.push_back(surface.row(y)[x]);
        return found;
    };
    chooseScale(0);
    EXPECT_EQ(text(editor::GlobalPanel::kScale), "Equal Temp");
    // Under Equal Temp the offset is drawn in gray and a double click does not open it.
    const auto gray = pixels();
    doubleClickControl(Field(kOffsetFieldC));
    EXPECT_FALSE(Field(kOffsetFieldC).isEditing());

    chooseScale(kUser1Item);
    // Item 3 is stored as 3/15, and its offsets are drawn differently and open for typing.
    EXPECT_FLOAT_EQ(GlobalSetting(kScale), 3.0f / 15.0f);
    EXPECT_NE(pixels(), gray);
    doubleClickControl(Field(kOffsetFieldC));
    EXPECT_TRUE(Field(kOffsetFieldC).isEditing());
    pressKey(toolkit::kKeyEscape);
}

TEST_F(GlobalPanel, TheScaleAndKeyMenusMarkTheCurrentItemAndSetTheirSetting)
{
    chooseScale(5);
    clickControl(Field(editor::GlobalPanel::kScale));
    const auto& scales = platform.shownMenus().back().items;
    ASSERT_EQ(scales.size(), 16u);
    EXPECT_EQ(scales[0].text, "Equal Temp");
    for (std::size_t i = 0; i < scales.size(); ++i)
        EXPECT_EQ(scales[i].checked, i == 5u) << i;

    platform.queueMenuChoice(3); // "D "
    clickControl(Field(editor::GlobalPanel::kScaleKey));
    tick();
    // Choice 3 is item 2, "D ", stored in setting 30 as 2/11.
    EXPECT_FLOAT_EQ(GlobalSetting(30), 2.0f / 11.0f);
    clickControl(Field(editor::GlobalPanel::kScaleKey));
    const auto& keys = platform.shownMenus().back().items;
    ASSERT_EQ(keys.size(), 12u);
    EXPECT_TRUE(keys[2].checked);
    EXPECT_EQ(keys[2].text, "D ");
}

TEST_F(GlobalPanel, ControllerMenusStoreTheControllerOrNoneAndMarkIt)
{
    platform.queueMenuChoice(editor::FrameMenus::kFirstController + 7);
    clickControl(Field(0));
    tick();
    // Controller 7 is stored as 7/127, and the field then shows the controller's name.
    EXPECT_FLOAT_EQ(GlobalSetting(kController1), 7.0f / 127.0f);
    EXPECT_NE(text(0).find("Volume"), std::string::npos) << text(0);
    clickControl(Field(0));
    // Item 0 is None, so controller 7 is item 8.
    EXPECT_TRUE(platform.shownMenus().back().items[8].checked);
    // The menu opens at client point (72, 115), converted to screen coordinates.
    EXPECT_EQ(platform.shownMenus().back().screen, Editor().clientToScreen({72, 115}));

    platform.queueMenuChoice(editor::FrameMenus::kControllerNone);
    clickControl(Field(0));
    tick();
    // None is stored as 1.0, above every controller value.
    EXPECT_FLOAT_EQ(GlobalSetting(kController1), 1.0f);
    clickControl(Field(0)); // dismissed: nothing changes
    const auto& items = platform.shownMenus().back().items;
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[8].checked);
    EXPECT_FLOAT_EQ(GlobalSetting(kController1), 1.0f);
}

TEST_F(GlobalPanel, SlideSwitchesStoreTheirSettingsTheOnOffOnesInverted)
{
    const toolkit::Rect& enable = global().slide(4)->getRect();
    // Slide 4 writes setting 14 inverted: a click near its top stores 0, and a click near its
    // bottom stores 1.
    click(enable.left + 4, enable.top + 2);
    EXPECT_FLOAT_EQ(GlobalSetting(14), 0.0f);
    tick();
    EXPECT_EQ(global().slide(4)->getIndex(), 1);
    click(enable.left + 4, enable.bottom - 2);
    EXPECT_FLOAT_EQ(GlobalSetting(14), 1.0f);
    const toolkit::Rect& polarity = global().slide(0)->getRect();
    click(polarity.left + 4, polarity.top + 2);
    // Slide 0 is not inverted, so its top stores 1; setting the value from the block moves the
    // slide back.
    EXPECT_FLOAT_EQ(GlobalSetting(26), 1.0f);
    plugin().instrument().globals().set(26, 0.0f);
    tick();
    EXPECT_EQ(global().slide(0)->getIndex(), 0);
}

TEST_F(GlobalPanel, MasterTuneAndAUserOffsetChangeRenderedPitchesAndSurviveTheBankChunk)
{
    steadyTone(plugin());
    plugin().instrument().globals().set(kTune, 0.5f);
    tick();
    const double a440 = notePitch(plugin(), 69, 440.0);
    EXPECT_NEAR(a440, 440.0, 0.1);

    enter(kTuningField, "450");
    EXPECT_EQ(text(kTuningField), " 450.00");
    const double a450 = notePitch(plugin(), 69, 450.0);
    EXPECT_NEAR(a450 / a440, 450.0 / 440.0, 2e-4);

    chooseScale(kUser1Item);
    // 293.66 Hz and 261.63 Hz are D4 and C4 at A440, scaled by 450/440 for the new tuning.
    const double d = notePitch(plugin(), 62, 450.0 / 440.0 * 293.66);
    const double cBefore = notePitch(plugin(), 60, 450.0 / 440.0 * 261.63);
    enter(kOffsetFieldC, "50");
    EXPECT_EQ(text(kOffsetFieldC), "+50");
    const double cAfter = notePitch(plugin(), 60, cBefore * 1.03);
    // +50 cents must raise C by 2^(50/1200), about 1.0293, while D stays where it was.
    EXPECT_NEAR(cAfter / cBefore, std::pow(2.0, 50.0 / 1200.0), 2e-4);
    EXPECT_NEAR(notePitch(plugin(), 62, d), d, 0.05);

    // The host keeps the bank chunk and gives it to a new instance.
    AEffect* effect = plugin().getAeffect();
    void* chunk = nullptr;
    // The chunk memory belongs to the plug-in, so it is copied into kept before being handed to
    // the second instance.
    const auto size = static_cast<VstInt32>(effect->dispatcher(effect, effGetChunk, 0, 0, &chunk, 0.0f));
    ASSERT_GT(size, 0);
    const std::vector<std::uint8_t> kept(static_cast<std::uint8_t*>(chunk), static_cast<std::uint8_t*>(chunk) + size);
    Instance restored;
    AEffect* other = restored.plugin->getAeffect();
    // Index 0 passes the whole bank rather than a single program, and 1 reports success.
    ASSERT_EQ(other->dispatcher(other, effSetChunk, 0, size, const_cast<std::uint8_t*>(kept.data()), 0.0f), 1);
    for (int index = 0; index < 32; ++index)
        EXPECT_FLOAT_EQ(restored.plugin->instrument().globals().value(index), GlobalSetting(index)) << index;
    EXPECT_NEAR(notePitch(*restored.plugin, 69, a450), a450, 0.05);
    EXPECT_NEAR(notePitch(*restored.plugin, 60, cAfter), cAfter, 0.05);
}

class GlobalPanelScale : public PanelTest, public ::testing::WithParamInterface<double> {};

TEST_P(GlobalPanelScale, TheWindowShowsTheGlobalPanelPicture)
{
    const toolkit::Scale scale = GetParam();
    open(scale);
    showView(editor::FrameViews::kViewGlobal);
    nativeOf(Editor()).writePng(
        (std::string(SORREL_TEST_OUTPUT) + "/global-panel-" + std::to_string(scale.percent()) + ".png").c_str());
    const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
    // Compares the top-left 40 logical pixels, scaled to device pixels, with the Global panel
    // image.
    const toolkit::Bitmap& panel = *editor::SharedEditorState::imageAt(L::kImgPanelGlobal, scale);
    std::size_t same = 0;
    const int corner = scale.toDevice(40);
    for (int y = 0; y < corner; ++y)
        for (int x = 0; x < corner; ++x)
            same += (surface.row(y)[x] | 0xFF000000u) == (panel.row(y)[x] | 0xFF000000u) ? 1 : 0;
    EXPECT_EQ(same, static_cast<std::size_t>(corner * corner));
}

// Runs the picture check at 100%, 150% and 200%.
INSTANTIATE_TEST_SUITE_P(Scales, GlobalPanelScale, ::testing::Values(1.0, 1.5, 2.0));

} // namespace
} // namespace sorrel::test
