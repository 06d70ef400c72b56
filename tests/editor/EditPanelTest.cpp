// The Edit panel through the plug-in object: every control sets its parameter and
// follows the host, the LCD fields open their menus or take typed counts, and
// Control-click puts the program's value back.
#include "tests/editor/PanelTest.h"

#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "editor/frame/SharedEditorState.h"
#include "editor/layout/EditPanelLayout.h"
#include "editor/panels/EditPanel.h"

namespace sorrel::test {
namespace {

namespace L = sorrel::layout;
namespace E = sorrel::layout::editpanel;

class EditPanel : public PanelTest {
protected:
    // Opens the editor on the Edit view and sets linear knob mode, which the vertical drags in
    // these tests rely on. Both tempo syncs are turned off so the speed knobs drive the parameters
    // listed in the panel's tables.
    EditPanel()
    {
        open();
        showView(editor::FrameViews::kViewEdit);
        Editor().knobModes().setUserMode(toolkit::kLinear);
        for (int sync : {kParamMgTempoSync, kParamArpTempoSync})
            plugin().setParameter(sync, 0.0f);
        tick();
    }

    // Fetched from the frame on every call instead of cached.
    editor::EditPanel& edit() const
    {
        auto* edit = dynamic_cast<editor::EditPanel*>(Editor().views().getPanel());
        EXPECT_NE(edit, nullptr);
        return *edit;
    }
    float value(int parameter) const { return plugin().getParameter(parameter); }
    // The host's change, or for the parameters a host cannot automate, the plug-in's own.
    void hostSets(int parameter, float value)
    {
        if (plugin().instrument().parameters().isAutomatable(parameter)) {
            plugin().setParameter(parameter, value);
        } else {
            // apply runs while the instance lock is held; lock_guard takes it through the
            // Semaphore's lock and unlock.
            std::lock_guard<system::Semaphore> guard(plugin().instrument().instanceLock());
            plugin().instrument().parameters().apply(parameter, value, 0, plugin::Force::No);
        }
        // The tick lets the editor take in the change before a test reads a control.
        tick();
    }
    void enter(toolkit::Control& field, const std::string& text, std::uint32_t key = toolkit::kKeyReturn)
    {
        // A double click starts editing. If the field does not enter editing, the assertion ends
        // this helper before any key is typed. The default Return commits the text and Escape
        // abandons it.
        doubleClickControl(field);
        ASSERT_TRUE(static_cast<toolkit::EditText&>(field).isEditing());
        type(text);
        pressKey(key);
        tick();
    }
};

// One row per control of the panel's tables: the user's gesture raises the
// parameter from its low value, and the stored 0 and 1 move the control to its ends.
TEST_F(EditPanel, EveryControlSetsItsParameterAndFollowsTheHost)
{
    // lowest and highest are the control indices expected at stored 0 and 1: the index maximum for
    // knobs and count fields, the position count minus one for selectors and slides, and 1 for
    // switches.
    struct Row {
        const char* what;
        toolkit::Control* control;
        int parameter;
        std::int32_t lowest;
        std::int32_t highest;
    };
    hostSets(kParamVoicesTotal, 1.0f); // unison voices are limited to the total
    std::vector<Row> rows;
    for (std::size_t k = 0; k < E::kKnobs.size(); ++k)
        rows.push_back({"knob", edit().knob(static_cast<int>(k)), E::kKnobs[k].parameter, 0, E::kKnobs[k].indexMaximum});
    for (std::size_t s = 0; s < E::kSelectKnobs.size(); ++s)
        rows.push_back({"select knob", edit().selector(static_cast<int>(s)), E::kSelectKnobs[s].parameter, 0,
                        E::kSelectKnobs[s].positions - 1});
    for (std::size_t s = 0; s < E::kSlideSwitches.size(); ++s)
        rows.push_back({"slide", edit().slide(static_cast<int>(s)), E::kSlideSwitches[s].parameter, 0,
                        E::kSlideSwitches[s].positions - 1});
    // Only switches 0 to 5 are covered here; switches 6 to 8 form the key-assign group tested
    // separately.
    for (std::size_t s = 0; s < 6; ++s)
        rows.push_back({"switch", edit().switchAt(static_cast<int>(s)), E::kSwitches[s].parameter, 0, 1});
    // A count field is expected at index 1, not 0, when its stored value is 0.
    for (int f : {editor::EditPanel::kUnisonVoices, editor::EditPanel::kTotalVoices})
        rows.push_back({"count field", edit().Field(f), E::kTextFields[static_cast<std::size_t>(f)].parameter, 1,
                        E::kTextFields[static_cast<std::size_t>(f)].indexMaximum});

    for (const Row& row : rows) {
        // The tag separates slide and edit switches, which take a click 2 pixels below their top
        // edge, from rotary controls, which are dragged up 24 pixels.
        const auto tag = static_cast<std::uint32_t>(row.control->getTag());
        SCOPED_TRACE(std::string(row.what) + " " + std::to_string(row.control->getSubTag()) + ", parameter " +
                     std::to_string(row.parameter));
        // Starting from 0 makes any rise after the gesture show as a value above 0.
        hostSets(row.parameter, 0.0f);
        EXPECT_EQ(row.control->getIndex(), row.lowest);
        if (tag == L::kTagSlideSwitch || tag == L::kTagEditSwitch) {
            const toolkit::Rect& r = row.control->getRect();
            click((r.left + r.right) / 2, r.top + 2);
        } else {
            dragUp(*row.control, 24);
        }
        EXPECT_GT(value(row.parameter), 0.0f);
        hostSets(row.parameter, 1.0f);
        EXPECT_EQ(row.control->getIndex(), row.highest);
        hostSets(row.parameter, 0.0f); // the arpeggiator would refuse Hold
    }
}

TEST_F(EditPanel, KeyAssignSwitchesSetItWithoutAutomationAndLightOneAtATime)
{
    // Host calls are cleared on each pass, so the automation check covers only that click.
    // Switches 6, 7 and 8 give (s - 6) / 2, that is 0, 0.5 and 1, and exactly one of them is lit.
    for (int s = 6; s <= 8; ++s) {
        first().host.clearCalls();
        clickControl(*edit().switchAt(s));
        tick();
        EXPECT_FLOAT_EQ(value(kParamKeyAssign), (s - 6) / 2.0f);
        EXPECT_TRUE(Calls(audioMasterAutomate).empty());
        for (int other = 6; other <= 8; ++other)
            EXPECT_EQ(edit().switchAt(other)->getIndex(), other == s ? 1 : 0) << other;
    }
}

TEST_F(EditPanel, ExternalModulationKnobsAreNotAutomatedAndControlClickRestoresTheProgramValue)
{
    // The host value is moved to the end away from the stored one (stored 0.3 gives 1.0), so the
    // Control-click restore can be seen.
    const int parameter = E::kKnobs[23].parameter;
    const float stored = plugin().instrument().parameters().storedValue(plugin().getProgram(), parameter);
    hostSets(parameter, stored > 0.5f ? 0.0f : 1.0f);
    first().host.clearCalls();
    // Dragging down and then up changes the knob, yet no automate call reaches the host.
    dragUp(*edit().knob(23), -24);
    dragUp(*edit().knob(23), 24);
    EXPECT_TRUE(Calls(audioMasterAutomate).empty());
    clickControl(*edit().knob(23), toolkit::kControl);
    EXPECT_FLOAT_EQ(value(parameter), stored);
    EXPECT_TRUE(Calls(audioMasterAutomate).empty());

    // A field reverts its own parameter.
    hostSets(kParamVoicesUnison, 1.0f);
    // The Control-click on the unison field restores the stored value of the unison parameter
    // only.
    clickControl(*edit().Field(editor::EditPanel::kUnisonVoices), toolkit::kControl);
    EXPECT_FLOAT_EQ(value(kParamVoicesUnison), plugin().instrument().parameters().storedValue(plugin().getProgram(), kParamVoicesUnison));
}

TEST_F(EditPanel, TypingAVoiceCountSetsItEscapeAndBadTextChangeNothing)
{
    toolkit::Control& unison = *edit().Field(editor::EditPanel::kUnisonVoices);
    toolkit::Control& total = *edit().Field(editor::EditPanel::kTotalVoices);
    hostSets(kParamVoicesTotal, 1.0f); // unison voices are limited to the total
    hostSets(kParamVoicesUnison, 0.0f);
    // With the total at its top, typing 7 sets unison to index 7, which is stored as 0.4.
    enter(unison, "7");
    EXPECT_FLOAT_EQ(value(kParamVoicesUnison), 0.4f);
    EXPECT_EQ(unison.getIndex(), 7);
    // Kept so that the later abandoned and rejected entries can be shown to leave the text
    // unchanged.
    const std::string shown = edit().Field(editor::EditPanel::kUnisonVoices)->getText();

    // Escape abandons the typed 3, so both the value and the shown text stay.
    enter(unison, "3", toolkit::kKeyEscape);
    EXPECT_FLOAT_EQ(value(kParamVoicesUnison), 0.4f);
    EXPECT_EQ(edit().Field(editor::EditPanel::kUnisonVoices)->getText(), shown);

    // Letters are not taken, and no text at all is no count.
    first().host.clearCalls();
    enter(unison, "ab");
    doubleClickControl(unison);
    pressKey(toolkit::kKeyBack);
    pressKey(toolkit::kKeyReturn);
    tick();
    EXPECT_FLOAT_EQ(value(kParamVoicesUnison), 0.4f);
    EXPECT_EQ(edit().Field(editor::EditPanel::kUnisonVoices)->getText(), shown);

    // 99 ends at the top value 1.0, and 0 stores 0.
    enter(total, "99");
    EXPECT_FLOAT_EQ(value(kParamVoicesTotal), 1.0f);
    enter(total, "0");
    EXPECT_FLOAT_EQ(value(kParamVoicesTotal), 0.0f);
}

TEST_F(EditPanel, DraggingACountFieldStepsTheCountWithoutAutomation)
{
    // Starting from total 0, which is index 1, a 3-pixel upward drag moves three steps, one per
    // pixel here. That gives index 4, stored as 3/31, and no automate call.
    hostSets(kParamVoicesTotal, 0.0f);
    first().host.clearCalls();
    toolkit::Control& total = *edit().Field(editor::EditPanel::kTotalVoices);
    const toolkit::Point at = centre(total);
    press(at.x, at.y);
    move(at.x, at.y - 3);
    release(at.x, at.y - 3);
    tick();
    EXPECT_FLOAT_EQ(value(kParamVoicesTotal), 3.0f / 31.0f);
    EXPECT_EQ(total.getIndex(), 4);
    EXPECT_TRUE(Calls(audioMasterAutomate).empty());
}

TEST_F(EditPanel, BaseNoteAndSourceFieldsOpenTheirMenusMarkedWithTheirOwnValue)
{
    hostSets(kParamMgBaseNote, 0.0f);
    hostSets(kParamArpBaseNote, 4.0f / 9.0f);
    // The choice is queued before the click because the headless menu answers as soon as it is
    // shown, so the value has changed before any tick.
    platform.queueMenuChoice(7); // item 6
    clickControl(*edit().Field(editor::EditPanel::kArpBaseNote));
    const auto& shown = platform.shownMenus().back();
    // The menu opens at a fixed client point for the field. The base note stored as 4/9 checks
    // only item 4 of the ten.
    EXPECT_EQ(shown.screen, Editor().clientToScreen({118, 188}));
    ASSERT_EQ(shown.items.size(), 10u);
    for (std::size_t i = 0; i < shown.items.size(); ++i)
        EXPECT_EQ(shown.items[i].checked, i == 4u) << i;
    EXPECT_FLOAT_EQ(value(kParamArpBaseNote), 6.0f / 9.0f);
    tick();
    // After the tick the field shows the plug-in's own display text for the new value.
    char text[64] = {};
    plugin().getParameterDisplay(kParamArpBaseNote, text);
    EXPECT_STREQ(edit().Field(editor::EditPanel::kArpBaseNote)->getText(), text);

    plugin().instrument().globals().set(23, 7.0f / 127.0f);
    tick();
    clickControl(*edit().Field(editor::EditPanel::kSource1));
    const auto& sources = platform.shownMenus().back();
    EXPECT_EQ(sources.screen, Editor().clientToScreen({59, 278}));
    ASSERT_EQ(sources.items.size(), 9u);
    EXPECT_NE(sources.items[6].text.find("Volume"), std::string::npos) << sources.items[6].text;
    // The first click only shows the source menu. This second one picks the seventh entry, stored
    // as 6/8, with no automate call.
    platform.queueMenuChoice(7);
    first().host.clearCalls();
    clickControl(*edit().Field(editor::EditPanel::kSource1));
    EXPECT_FLOAT_EQ(value(kParamExtMod1Source), 6.0f / 8.0f);
    EXPECT_TRUE(Calls(audioMasterAutomate).empty());
}

TEST_F(EditPanel, TempoSyncSwapsTheSpeedKnobsAndTheirSwitchesLight)
{
    // With arp sync on, knob 16 drives ArpTimes: stored 0 and 1 give indices 0 and 1000, and the
    // free ArpSpeed no longer moves the knob.
    clickControl(*edit().switchAt(4)); // Arp Tempo Sync
    tick();
    EXPECT_FLOAT_EQ(value(kParamArpTempoSync), 1.0f);
    EXPECT_EQ(edit().switchAt(4)->getIndex(), 1);
    hostSets(kParamArpTimes, 0.0f);
    EXPECT_EQ(edit().knob(16)->getIndex(), 0);
    hostSets(kParamArpTimes, 1.0f);
    EXPECT_EQ(edit().knob(16)->getIndex(), 1000);
    EXPECT_EQ(edit().parameterOfControl(edit().knob(16)), kParamArpTimes);
    hostSets(kParamArpSpeed, 0.3f); // the free speed no longer moves it
    EXPECT_EQ(edit().knob(16)->getIndex(), 1000);
}

TEST_F(EditPanel, TipsSitBesideTheirControlsAndTheLogosOpenTheContextMenu)
{
    // The tip follows a drag (the toolkit reports moves to the panel while a control holds the mouse).
    const toolkit::Point attenuator = centre(*edit().selector(2));
    // Pressing and then moving one pixel starts a drag on selector 2. After a tick the tip names
    // the attenuator and sits at (600, 26).
    press(attenuator.x, attenuator.y);
    move(attenuator.x, attenuator.y - 1);
    tick();
    EXPECT_EQ(Editor().tip().getShownParameter(), kParamVcaAttenuator);
    EXPECT_EQ(Editor().tip().position().x, 600);
    EXPECT_EQ(Editor().tip().position().y, 26);
    release(attenuator.x, attenuator.y - 1);

    // Switch 10 is expected to open the context menu at the fixed client point (521, 352).
    clickControl(*edit().switchAt(10));
    ASSERT_FALSE(platform.shownMenus().empty());
    EXPECT_EQ(platform.shownMenus().back().screen, Editor().clientToScreen({521, 352}));
}

// Parameterised by display scale: each run writes a PNG of the Edit view and checks four knobs
// against their frames in the knob strip.
class EditPanelScale : public PanelTest, public ::testing::WithParamInterface<double> {};

TEST_P(EditPanelScale, TheWindowShowsTheEditPanelWithItsKnobsAtTheirValues)
{
    const toolkit::Scale scale = GetParam();
    open(scale);
    showView(editor::FrameViews::kViewEdit);
    nativeOf(Editor()).writePng(
        (std::string(SORREL_TEST_OUTPUT) + "/edit-panel-" + std::to_string(scale.percent()) + ".png").c_str());
    auto* edit = dynamic_cast<editor::EditPanel*>(Editor().views().getPanel());
    ASSERT_NE(edit, nullptr);
    const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
    const toolkit::Bitmap& strip = *editor::SharedEditorState::imageAt(L::kImgKnobEdit, scale);
    for (int k : {0, 3, 15, 23}) {
        const toolkit::Knob& knob = *edit->knob(k);
        const toolkit::Rect& r = knob.getRect();
        std::size_t differing = 0;
        const toolkit::Rect place = surface.deviceRect(r);
        // Each frame is 27 units tall in the strip, so frame f spans 27f to 27f + 27. These are
        // converted to device rows, so frame 2 at scale 2 spans rows 108 to 162.
        const int top = strip.deviceY(knob.frameOfIndex() * 27);
        const int frameEnd = strip.deviceY(knob.frameOfIndex() * 27 + 27);
        for (int y = 0; y < place.height(); ++y)
            for (int x = 0; x < place.width(); ++x) {
                // A place a row taller than its frame (at 1.5) repeats the frame's last row.
                const std::uint32_t want = strip.row(std::min(top + y, frameEnd - 1))[x];
                // Only fully opaque strip pixels are compared, and the surface pixel is forced
                // opaque, so only its colour must match.
                if ((want >> 24) == 0xFF && (surface.row(place.top + y)[place.left + x] | 0xFF000000u) != want)
                    ++differing;
            }
        EXPECT_EQ(differing, 0u) << "knob " << k;
    }
}

// The 150 % run covers places whose device size is not a whole multiple of the frame height.
INSTANTIATE_TEST_SUITE_P(Scales, EditPanelScale, ::testing::Values(1.0, 1.5, 2.0));

} // namespace
} // namespace sorrel::test
