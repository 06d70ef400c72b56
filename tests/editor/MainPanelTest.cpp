// The Main panel through the plug-in object: what the user does reaches the plug-in
// and the host, and what the plug-in holds is what the controls show.
#include "tests/editor/EditorFixture.h"

#include "toolkit/controls/Keyboard.h"
#include "toolkit/controls/Knob.h"
#include "toolkit/controls/Lamp.h"
#include "toolkit/controls/SelectKnob.h"
#include "toolkit/controls/SlideSwitch.h"
#include "toolkit/controls/Switch.h"
#include "toolkit/controls/Wheel.h"
#include "tests/support/InitProgramTable.h"
#include "tests/support/MidiEventBlock.h"
#include "editor/layout/KeyboardLayout.h"
#include "editor/layout/MainPanelLayout.h"
#include "plugin/records/ParameterIndices.h"

#include <cmath>

namespace sorrel::test {
namespace {

namespace M = sorrel::layout::mainpanel;

// The constructor opens the editor, so every test starts with the Main panel on screen. The
// helpers aim the mouse at control centres.
class MainPanel : public EditorTest {
protected:
    MainPanel() { open(); }

    // Centre of a control's rectangle in window coordinates.
    static toolkit::Point centre(const toolkit::Control& control)
    {
        const toolkit::Rect& r = control.getRect();
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void clickControl(const toolkit::Control& control, toolkit::Modifiers modifiers = 0)
    {
        const toolkit::Point at = centre(control);
        click(at.x, at.y, modifiers);
    }
    // Runs one processReplacing block of the given length through the plug-in's AEffect with no
    // input buffers. It returns the peak absolute sample of the left channel only, and the right
    // buffer is filled but never read.
    float Rendered(int frames = 4096)
    {
        std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size());
        float* outputs[2] = {left.data(), right.data()};
        plugin().getAeffect()->processReplacing(plugin().getAeffect(), nullptr, outputs, frames);
        float peak = 0.0f;
        for (float sample : left)
            peak = std::max(peak, std::fabs(sample));
        return peak;
    }
};

TEST_F(MainPanel, DraggingTheVolumeKnobAutomatesParameterZeroAndTheKnobFollows)
{
    Editor().knobModes().setUserMode(toolkit::kLinear);
    plugin().setParameter(kParamVolume, 0.2f);
    // The tick lets the knob pick up 0.2 before the press, so the drag starts from index 200.
    tick();
    const toolkit::Point at = centre(*mainPanel().knob(0));
    press(at.x, at.y);
    for (int step = 1; step <= 5; ++step)
        move(at.x, at.y - 4 * step);
    release(at.x, at.y - 20);

    // The volume knob has 1001 positions. Value 0.2 shows as index 200, and the 20-pixel drag at 5
    // indices a pixel adds 100, which gives the 300 checked at the end. The host must see exactly
    // one begin/end pair around the automate calls.
    const auto automated = Calls(audioMasterAutomate);
    ASSERT_EQ(Calls(audioMasterBeginEdit).size(), 1u);
    EXPECT_EQ(Calls(audioMasterBeginEdit)[0].index, kParamVolume);
    ASSERT_EQ(Calls(audioMasterEndEdit).size(), 1u);
    EXPECT_EQ(Calls(audioMasterEndEdit)[0].index, kParamVolume);
    ASSERT_GE(automated.size(), 5u);
    for (std::size_t i = 0; i < automated.size(); ++i) {
        EXPECT_EQ(automated[i].index, kParamVolume);
        if (i > 0) {
            EXPECT_GT(automated[i].opt, automated[i - 1].opt);
        }
    }
    // The plug-in ends on the last automated value, so the host and the plug-in agree.
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamVolume), automated.back().opt);
    tick();
    EXPECT_EQ(mainPanel().knob(0)->getIndex(), 300);
}

TEST_F(MainPanel, KnobsDragLinearlyUnlessTheHostSetsAMode)
{
    // Nobody chose a mode: 200 pixels up cover the range, Shift one step a pixel.
    const toolkit::Control& volume = *mainPanel().knob(0);
    const toolkit::Point at = centre(volume);
    struct Case {
        toolkit::Modifiers modifiers;
        int pixelsUp;
        int index;
    };
    // In linear mode a pixel is worth 5 indices and Shift makes it 1. So 100 pixels give 500, and
    // 100 pixels with Shift give 100. 250 pixels would give 1250 but stop at the top index, 1000.
    for (const Case& c : {Case{0, 100, 500}, Case{0, 250, 1000}, Case{toolkit::kShift, 100, 100}}) {
        plugin().setParameter(kParamVolume, 0.0f);
        tick();
        press(at.x, at.y, c.modifiers);
        for (int moved = 10; moved <= c.pixelsUp; moved += 10)
            move(at.x, at.y - moved, c.modifiers);
        release(at.x, at.y - c.pixelsUp);
        tick();
        EXPECT_NEAR(volume.getIndex(), c.index, 1) << c.modifiers << " " << c.pixelsUp;
    }

    // The host's mode outranks the user's choice.
    plugin().getAeffect()->dispatcher(plugin().getAeffect(), effSetEditKnobMode, 0, toolkit::kLinear, nullptr, 0.0f);
    // After the host chose linear, the user picks rotary. The 20-pixel drag still lands on index
    // 100, which is the linear result, so the host's setting wins.
    Editor().knobModes().setUserMode(toolkit::kAbsoluteRotary);
    plugin().setParameter(kParamVolume, 0.0f);
    tick();
    press(at.x, at.y);
    move(at.x, at.y - 20);
    release(at.x, at.y - 20);
    tick();
    EXPECT_NEAR(volume.getIndex(), 100, 1);
}

TEST_F(MainPanel, ARotaryClickPointsTheKnobWhereItWasClicked)
{
    // The cutoff knob has indices 0 to 1280 over 312 degrees of travel. A quarter turn past twelve
    // o'clock adds 1280*90/312, which is 369 in integer division, so the expected index is 1009.
    Editor().knobModes().setUserMode(toolkit::kAbsoluteRotary);
    const toolkit::Control& cutoff = *mainPanel().knob(4);
    const toolkit::Rect& r = cutoff.getRect();
    const toolkit::Point at = centre(cutoff);
    click(at.x, r.top + 2); // twelve o'clock: the middle of the travel
    tick();
    EXPECT_NEAR(cutoff.getIndex(), 640, 8);
    click(r.right - 2, at.y); // three o'clock: a quarter turn further
    tick();
    EXPECT_NEAR(cutoff.getIndex(), 640 + 1280 * 90 / 312, 8);
}

TEST_F(MainPanel, HostValuesMoveEveryKindOfControlAtTheNextTick)
{
    struct Case {
        int parameter;
        float value;
        const toolkit::Control* control;
        std::int32_t index;
    };
    // A value maps to the index n*value - 1/(2n), where n is the number of positions. For cutoff,
    // n is 1281, so 0.5 gives 640.4996, which truncates to 640. For the selectors and slides,
    // value 1.0 lands on the last position.
    const Case cases[] = {
        {kParamVcfCutoff, 0.5f, mainPanel().knob(4), 640},
        {kParamVcfCutoff, 1.0f, mainPanel().knob(4), 1280},
        {kParamVcoWaveForm, 1.0f, mainPanel().selector(1), 2},
        {kParamVcaAttenuator, 0.5f, mainPanel().selector(2), 5},
        {kParamArpRange, 0.5f, mainPanel().slide(2), 1},
        {kParamVcaMode, 1.0f, mainPanel().slide(1), 1},
        {kParamArpeggio, 1.0f, mainPanel().switchAt(5), 1},
        {kParamHold, 0.0f, mainPanel().switchAt(6), 0},
    };
    for (const Case& c : cases) {
        plugin().setParameter(c.parameter, c.value);
        tick();
        EXPECT_EQ(c.control->getIndex(), c.index) << "parameter " << c.parameter << " = " << c.value;
    }
}

TEST_F(MainPanel, SelectKnobSlideSwitchAndSwitchSetTheirParametersThroughTheHost)
{
    Editor().knobModes().setUserMode(toolkit::kLinear);
    plugin().setParameter(kParamFxMode, 0.0f);
    plugin().setParameter(kParamArpeggio, 0.0f);
    tick();
    // The calls are cleared only after the two setup setParameter calls, so every call inspected
    // below comes from the three mouse gestures.
    first().host.clearCalls();

    const toolkit::Point fx = centre(*mainPanel().selector(3));
    press(fx.x, fx.y);
    move(fx.x, fx.y - 20); // 16 pixels a position
    release(fx.x, fx.y - 20);
    // The FX selector has four positions spread over 0 to 1, so moving up one position gives 1/3.
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamFxMode), 1.0f / 3.0f);

    const toolkit::Rect& latch = mainPanel().slide(4)->getRect(); // two positions, the top one on
    click(latch.left + 4, latch.top + 2);
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamArpLatch), 1.0f);

    // Each gesture is its own begin/end edit pair, and the three pairs arrive in gesture order.
    clickControl(*mainPanel().switchAt(5));
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamArpeggio), 1.0f);
    // One tick after the clicks, all three controls show the values they set, so the plug-in and
    // the panel agree.
    tick();
    EXPECT_EQ(mainPanel().selector(3)->getIndex(), 1);
    EXPECT_EQ(mainPanel().slide(4)->getIndex(), 1);
    EXPECT_EQ(mainPanel().switchAt(5)->getIndex(), 1);

    std::vector<int> automated; // a parameter may be sent more than once in a gesture
    for (const host::HostCall& call : Calls(audioMasterAutomate))
        if (automated.empty() || automated.back() != call.index)
            automated.push_back(call.index);
    EXPECT_EQ(automated, (std::vector<int>{kParamFxMode, kParamArpLatch, kParamArpeggio}));
    for (VstInt32 opcode : {audioMasterBeginEdit, audioMasterEndEdit}) {
        std::vector<int> edited;
        for (const host::HostCall& call : Calls(opcode))
            edited.push_back(call.index);
        EXPECT_EQ(edited, (std::vector<int>{kParamFxMode, kParamArpLatch, kParamArpeggio}));
    }
}

TEST_F(MainPanel, TheWheelStepsKnobsSelectorsAndSlideSwitchesAsHostGestures)
{
    plugin().setParameter(kParamVolume, 0.5f);
    plugin().setParameter(kParamFxMode, 0.0f);
    plugin().setParameter(kParamArpRange, 0.0f);
    tick();
    first().host.clearCalls();
    struct Case {
        const toolkit::Control* control;
        int parameter;
        int delta;
        toolkit::Modifiers modifiers;
        float value;
    };
    // A wheel delta of 120 is one notch. On volume a notch adds 0.05, taking 0.5 to 0.55. Shift
    // makes the step 0.01, so -120 with Shift gives 0.54. The FX selector moves one position to
    // 1/3. Arp range takes two notches (240) from 0 to its top value, 1.0.
    const Case cases[] = {
        {mainPanel().knob(0), kParamVolume, 120, 0, 0.55f},
        {mainPanel().knob(0), kParamVolume, -120, toolkit::kShift, 0.54f},
        {mainPanel().selector(3), kParamFxMode, 120, 0, 1.0f / 3.0f},
        {mainPanel().slide(2), kParamArpRange, 240, 0, 1.0f},
    };
    for (const Case& c : cases) {
        const toolkit::Point at = centre(*c.control);
        wheel(at.x, at.y, c.delta, c.modifiers);
        tick();
        EXPECT_NEAR(plugin().getParameter(c.parameter), c.value, 0.002f) << c.parameter;
    }
    std::vector<int> begun;
    for (const host::HostCall& call : Calls(audioMasterBeginEdit))
        begun.push_back(call.index);
    // Each wheel event opens and closes its own edit gesture, so volume appears twice and every
    // begin has a matching end.
    EXPECT_EQ(begun, (std::vector<int>{kParamVolume, kParamVolume, kParamFxMode, kParamArpRange}));
    EXPECT_EQ(Calls(audioMasterEndEdit).size(), begun.size());
}

TEST_F(MainPanel, KeyAssignSwitchesLightExactlyOne)
{
    for (int step = 0; step < 3; ++step) {
        // Switches 7, 8 and 9 set Key Assign to 0, 0.5 and 1.0, and only the switch just clicked
        // shows index 1.
        clickControl(*mainPanel().switchAt(7 + step));
        tick();
        EXPECT_FLOAT_EQ(plugin().getParameter(kParamKeyAssign), 0.5f * static_cast<float>(step));
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(mainPanel().switchAt(7 + s)->getIndex(), s == step ? 1 : 0) << "step " << step;
    }
}

TEST_F(MainPanel, TempoSyncSwapsTheArpSpeedKnobToArpTimes)
{
    plugin().setParameter(kParamArpTempoSync, 1.0f);
    plugin().setParameter(kParamArpTimes, 0.25f);
    tick();
    // The expected index is built from the value read back from the plug-in, not from 0.25. With n
    // = 1001 the formula gives 250 for 0.25.
    const float times = plugin().getParameter(kParamArpTimes);
    const std::int32_t shown = mainPanel().knob(8)->getIndex();
    EXPECT_EQ(shown, static_cast<int>(1001 * times - 1.0 / 2002));
    // Arp Speed is changed while tempo sync is on. The knob must keep showing Arp Times, so its
    // index stays the same.
    plugin().setParameter(kParamArpSpeed, 0.9f); // not shown while synced
    tick();
    EXPECT_EQ(mainPanel().knob(8)->getIndex(), shown);

    Editor().knobModes().setUserMode(toolkit::kLinear);
    const toolkit::Point at = centre(*mainPanel().knob(8));
    press(at.x, at.y);
    move(at.x, at.y - 30);
    release(at.x, at.y - 30);
    // The drag edits Arp Times and leaves Arp Speed at 0.9. The tip then names the parameter the
    // knob really moved.
    EXPECT_GT(plugin().getParameter(kParamArpTimes), times);
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamArpSpeed), 0.9f);
    tick();
    EXPECT_EQ(Editor().tip().getShownParameter(), kParamArpTimes);
    EXPECT_EQ(Editor().tip().line(0), "Arp Times");
}

TEST_F(MainPanel, BankThenProgramSwitchSelectsTheProgramAndEveryControlFollows)
{
    clickControl(*mainPanel().switchAt(2)); // bank C
    clickControl(*mainPanel().switchAt(13)); // program 4
    // Banks are switches 0 to 3 and programs are switches 10 upward, with eight programs to a
    // bank. Bank C (2) with program 4 (slot 3) gives program 2*8+3, which is 19.
    EXPECT_EQ(plugin().getProgram(), 19);
    tick();
    EXPECT_EQ(mainPanel().getSelectedBank(), 2);
    EXPECT_EQ(mainPanel().getLitProgram(), 3);
    EXPECT_EQ(mainPanel().switchAt(2)->getIndex(), 1);
    EXPECT_EQ(mainPanel().switchAt(0)->getIndex(), 0);
    EXPECT_EQ(mainPanel().switchAt(13)->getIndex(), 1);
    for (std::size_t k = 0; k < M::kKnobs.size(); ++k) {
        const int n = M::kKnobs[k].indexMaximum + 1;
        const int parameter = mainPanel().parameterOfControl(mainPanel().knob(static_cast<int>(k)));
        // Every knob follows the new program through the same truncation as above, clamped to the
        // range 0 to n-1, with n = indexMaximum + 1.
        EXPECT_EQ(mainPanel().knob(static_cast<int>(k))->getIndex(),
                  std::clamp(static_cast<int>(n * plugin().getParameter(parameter) - 1.0 / (2 * n)), 0, n - 1))
            << "knob " << k;
    }
}

TEST_F(MainPanel, AProgramChangedByTheHostLightsItsBankAndProgram)
{
    // Program 30 is bank 3 (D), slot 6, since 3*8+6 = 30. So bank switch 3 and program switch 10+6
    // = 16 light up, and switch 10 goes dark.
    plugin().getAeffect()->dispatcher(plugin().getAeffect(), effSetProgram, 0, 30, nullptr, 0.0f);
    tick();
    EXPECT_EQ(mainPanel().getSelectedBank(), 3);
    EXPECT_EQ(mainPanel().switchAt(3)->getIndex(), 1);
    EXPECT_EQ(mainPanel().switchAt(16)->getIndex(), 1); // program 7 of bank D
    EXPECT_EQ(mainPanel().switchAt(10)->getIndex(), 0);
}

TEST_F(MainPanel, ControlClickRevertsToTheStoredProgramAndProgramSwitchesIgnoreIt)
{
    const float stored = plugin().getParameter(kParamVolume);
    // The new value is always at least 0.4 away from the stored one, so reverting makes a real
    // change.
    plugin().setParameter(kParamVolume, stored > 0.5f ? 0.1f : 0.9f);
    tick();
    first().host.clearCalls();
    // A control-click restores the stored value with exactly one automate call and no begin edit.
    // Program switch 12 ignores the modifier, so the program stays 0.
    clickControl(*mainPanel().knob(0), toolkit::kControl);
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamVolume), stored);
    EXPECT_EQ(Calls(audioMasterAutomate).size(), 1u);
    EXPECT_TRUE(Calls(audioMasterBeginEdit).empty()); // the knob never took the press

    clickControl(*mainPanel().switchAt(12), toolkit::kControl);
    EXPECT_EQ(plugin().getProgram(), 0);
}

TEST_F(MainPanel, DoubleClickResetsAKnobToInitProgram)
{
    for (int k : {0, 1, 4}) { // Volume, Tune, Cutoff
        const toolkit::Control& knob = *mainPanel().knob(k);
        const int parameter = mainPanel().parameterOfControl(&knob);
        plugin().setParameter(parameter, 0.3f);
        tick();
        const toolkit::Point at = centre(knob);
        // The knob gets a click, then a double click and its release. The display text is then
        // compared with the init program's display for that parameter, instead of a raw float, so
        // rounding in the value cannot make the check fail.
        click(at.x, at.y);
        doubleClick(at.x, at.y);
        release(at.x, at.y);
        char display[64] = {};
        plugin().getParameterDisplay(parameter, display);
        EXPECT_STREQ(display, kInitProgramTable[parameter].display) << "knob " << k;
    }
}

TEST_F(MainPanel, AKeyClickSoundsAndItsReleaseEndsTheNote)
{
    // Each call renders a block of 4096 frames. The first block passes the start-up mute, and the
    // second checks that the output is silent before any key is pressed.
    Rendered(); // past the start-up mute
    EXPECT_LT(Rendered(), 1e-6f);
    const toolkit::Rect& keys = mainPanel().keyboard()->getRect();
    const int x = keys.left + 300;
    const int y = keys.top + 100; // white keys only, below the black ones
    press(x, y);
    EXPECT_GT(Rendered(), 0.01f);
    tick();
    // keyAt takes coordinates relative to the keyboard, so 300,100 gives the key index the press
    // hit. Adding lowestNote turns that into a MIDI note.
    const int note = M::kKeyboard.lowestNote + mainPanel().keyboard()->keyAt(300, 100);
    EXPECT_EQ(plugin().instrument().midi().noteState().heldKey(note), 1);
    release(x, y);
    tick();
    EXPECT_EQ(plugin().instrument().midi().noteState().heldKey(note), 0);
    // Forty more blocks give the released note time to fade below 1e-4.
    for (int block = 0; block < 40; ++block)
        Rendered();
    EXPECT_LT(Rendered(), 1e-4f);
}

TEST_F(MainPanel, AMidiNoteLightsItsKeyUntilEverySourceLetsGo)
{
    const toolkit::Keyboard& keyboard = *mainPanel().keyboard();
    const int note = 60;
    const int key = note - M::kKeyboard.lowestNote;
    // A key counts as lit when its state bit is set in the image state of its first slice.
    const auto lit = [&] {
        const auto& entry = layout::keyboard::keys()[static_cast<std::size_t>(key)];
        return (keyboard.imageState(entry.firstSlice) & entry.stateBit) != 0;
    };
    MidiEventBlock on;
    on.add(0, 0x90, note, 100);
    plugin().processEvents(on.events());
    tick();
    EXPECT_TRUE(lit());

    // The same key from the on-screen keyboard, then MIDI lets go: still lit.
    mainPanel().onValueChanged(mainPanel().keyboard(), static_cast<std::int32_t>(note | toolkit::Control::kPressed));
    MidiEventBlock off;
    off.add(0, 0x80, note, 0);
    plugin().processEvents(off.events());
    tick();
    EXPECT_TRUE(lit());
    mainPanel().onValueChanged(mainPanel().keyboard(), note);
    tick();
    EXPECT_FALSE(lit());
}

TEST_F(MainPanel, WheelsSendBendAndModulationWithTheirEdgeValues)
{
    // The wheels send MIDI; the plug-in keeps the last bend and controller 1.
    mainPanel().onValueChanged(mainPanel().wheel(0), 1280);
    EXPECT_EQ(plugin().instrument().midi().lastPitchBend(), 16383);
    mainPanel().onValueChanged(mainPanel().wheel(0), 640);
    EXPECT_EQ(plugin().instrument().midi().lastPitchBend(), 8192);
    mainPanel().onValueChanged(mainPanel().wheel(0), 0);
    EXPECT_EQ(plugin().instrument().midi().lastPitchBend(), 0);
    // The mod wheel is swept through all 1281 positions. Controller 1 never reports exactly 1
    // along the way, and the sweep ends on 127.
    for (std::int32_t position = 0; position <= 1280; ++position) {
        mainPanel().onValueChanged(mainPanel().wheel(1), position);
        ASSERT_NE(plugin().instrument().midi().lastControllerValue(1), 1) << position;
    }
    EXPECT_EQ(plugin().instrument().midi().lastControllerValue(1), 127);
}

TEST_F(MainPanel, TheMgLampFollowsTheEngineAndItsTempoSync)
{
    // The MG lamp uses indices 11 and up while tempo sync is on, and 10 and below while it is off.
    plugin().setParameter(kParamMgTempoSync, 1.0f);
    tick();
    EXPECT_GE(mainPanel().led(1)->getIndex(), 11);
    plugin().setParameter(kParamMgTempoSync, 0.0f);
    tick();
    EXPECT_LE(mainPanel().led(1)->getIndex(), 10);
}

} // namespace
} // namespace sorrel::test
