// The footer, the parameter tip, controller learn and the about box on the
// headless platform, driven by the mouse as a user does.
#include "tests/editor/EditorFixture.h"
#include "tests/support/TempPath.h"

#include "toolkit/controls/Button.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Knob.h"
#include "editor/frame/M4417AboutLayer.h"
#include "editor/frame/M4417FooterLayer.h"
#include "editor/frame/M4417ToolTipLayer.h"
#include "plugin/framework/QVAInstallerInfo.h"
#include "plugin/records/ParameterIndices.h"

#include <filesystem>
#include <fstream>

namespace sorrel::test {
namespace {

constexpr int kFooterTop = 400;

class Footer : public EditorTest {
protected:
    CM4417FooterLayer& Bar() const { return *Editor().GetFooter(); }
    std::string Number() const { return Bar().GetField(CM4417FooterLayer::kNumberField)->getText(); }
    std::string Name() const { return Bar().GetField(CM4417FooterLayer::kNameField)->getText(); }
    // The centre of a footer button in window coordinates.
    void ClickButton(int button)
    {
        const toolkit::Rect& r = Bar().GetButton(button)->getRect();
        click(r.left + r.width() / 2, kFooterTop + r.top + r.height() / 2);
        tick();
    }
};

TEST_F(Footer, ShowsNumberNameAndTheEditedMarkAfterAKnobTurn)
{
    open();
    Plugin().setProgram(5);
    tick();
    char name[64] = {};
    Plugin().getProgramName(name);
    EXPECT_EQ(Number(), "005:");
    EXPECT_EQ(Name(), std::string(name).substr(0, 16));

    Press(52, 126); // Volume, dragged
    Move(46, 114);
    Move(58, 114);
    release(58, 114);
    tick();
    ASSERT_TRUE(Plugin().isEdited());
    EXPECT_EQ(Number(), "005*");
}

TEST_F(Footer, StepButtonsChangeTheProgramWithinTheBank)
{
    open();
    ClickButton(CM4417FooterLayer::kProgDec); // on program 0: nothing
    EXPECT_EQ(Plugin().getProgram(), 0);
    ClickButton(CM4417FooterLayer::kProgInc);
    EXPECT_EQ(Plugin().getProgram(), 1);
    EXPECT_EQ(Number(), "001:");
    EXPECT_GE(First().host.updateDisplayCount(), 1);
    Plugin().setProgram(31);
    tick();
    ClickButton(CM4417FooterLayer::kProgInc);
    EXPECT_EQ(Plugin().getProgram(), 31);
    ClickButton(CM4417FooterLayer::kProgDec);
    EXPECT_EQ(Plugin().getProgram(), 30);
}

TEST_F(Footer, ViewButtonsSwitchPanelsAndLightTheirButton)
{
    open();
    EXPECT_EQ(Bar().GetButton(CM4417FooterLayer::kMain)->getIndex(), 1);
    for (int view : {CM4417VstEditor::kViewEdit, CM4417VstEditor::kViewGlobal, CM4417VstEditor::kViewMain}) {
        ClickButton(view);
        tick();
        EXPECT_EQ(Editor().GetCurrentView(), view);
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(Bar().GetButton(b)->getIndex(), b == view ? 1 : 0) << view;
    }
    // The list closes before the view changes.
    ClickButton(CM4417FooterLayer::kProgList);
    ASSERT_NE(Editor().GetProgList(), nullptr);
    EXPECT_EQ(Bar().GetButton(CM4417FooterLayer::kProgList)->getIndex(), 1);
    ClickButton(CM4417FooterLayer::kEdit);
    EXPECT_EQ(Editor().GetProgList(), nullptr);
    EXPECT_EQ(Editor().GetCurrentView(), CM4417VstEditor::kViewEdit);
    EXPECT_EQ(Bar().GetButton(CM4417FooterLayer::kProgList)->getIndex(), 0);
}

TEST_F(Footer, TypedNumbersAreLimitedAndTypedNamesRenameTheEditBuffer)
{
    open();
    struct Case {
        const char* typed;
        int program;
    };
    for (const Case& c : {Case{"40", 31}, Case{"-3", 0}, Case{"7", 7}}) {
        Bar().onTextChanged(Bar().GetField(CM4417FooterLayer::kNumberField), c.typed);
        tick();
        EXPECT_EQ(Plugin().getProgram(), c.program) << c.typed;
    }
    Bar().onTextChanged(Bar().GetField(CM4417FooterLayer::kNameField), "Night Bells");
    tick();
    char name[64] = {};
    Plugin().getProgramName(name);
    EXPECT_STREQ(name, "Night Bells");
    EXPECT_EQ(Name(), "Night Bells");
    EXPECT_EQ(Number(), "007*");
}

TEST_F(Footer, TheNameFieldsMenuListsProgramsAndSelectsOne)
{
    open();
    platform.queueMenuChoice(13);
    RightClick(100, 442);
    ASSERT_EQ(platform.shownMenus().size(), 1u);
    const auto& items = platform.shownMenus()[0].items;
    ASSERT_EQ(items.size(), 32u);
    char name[64] = {};
    Plugin().getProgramNameIndexed(0, 12, name);
    EXPECT_EQ(items[12].text, "12: " + std::string(name).substr(0, 22));
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(Plugin().getProgram(), 12);
}

// The tip.

TEST_F(Footer, HoveringAKnobShowsItsTipAtTheAnchorAndDraggingUpdatesIt)
{
    open();
    Plugin().setParameter(kParamVcfCutoff, 0.25f);
    Move(282, 120);
    tick();
    tick();
    CM4417ToolTipLayer& tip = *Editor().GetToolTip();
    ASSERT_EQ(Editor().GetShownParameter(), kParamVcfCutoff);
    ASSERT_TRUE(Editor().IsTipVisible());
    ASSERT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.getRect().left, 273);
    EXPECT_EQ(tip.getRect().top, 81);
    char display[64] = {};
    Plugin().getParameterDisplay(kParamVcfCutoff, display);
    EXPECT_NE(tip.GetLine(1).find(display), std::string::npos) << tip.GetLine(1);

    Press(282, 120);
    Move(282, 90);
    tick();
    Plugin().getParameterDisplay(kParamVcfCutoff, display);
    EXPECT_NE(tip.GetLine(1).find(display), std::string::npos) << tip.GetLine(1);
    release(282, 90);
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/tip.png").c_str());

    Move(300, 430); // over the footer
    tick();
    tick();
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(Footer, ATipIsAsWideAsItsLongerLineWithTheValueRightAligned)
{
    open();
    Editor().ShowParameterTip("Resonance!", "12.5");
    tick();
    CM4417ToolTipLayer& tip = *Editor().GetToolTip();
    EXPECT_EQ(tip.GetWidthInCharacters(), 10);
    EXPECT_EQ(tip.BoxWidth(), 66);
    EXPECT_EQ(tip.BoxHeight(), 24);
    // Composed tips pad the value to the name's length.
    Editor().SetTipParameter(kParamVcfResonance);
    tick();
    EXPECT_EQ(tip.GetLine(0).size(), tip.GetLine(1).size());
    EXPECT_EQ(tip.GetLine(1).front(), ' ');
}

// Controller learn.

class Learn : public Footer {
protected:
    void MenuOnVolume(int command)
    {
        platform.queueMenuChoice(command);
        RightClick(52, 120);
        tick();
    }
    void SendController(int controller, int value)
    {
        VstMidiEvent event{};
        event.type = kVstMidiType;
        event.byteSize = sizeof event;
        event.midiData[0] = static_cast<char>(0xB0);
        event.midiData[1] = static_cast<char>(controller);
        event.midiData[2] = static_cast<char>(value);
        VstEvents events{};
        events.numEvents = 1;
        events.events[0] = reinterpret_cast<VstEvent*>(&event);
        Plugin().processEvents(&events);
        float left[64], right[64];
        float* outputs[] = {left, right};
        Plugin().processReplacing(nullptr, outputs, 64);
    }
    CM4417CtrlCCDisplay& VolumeDisplay() const
    {
        for (int d = 0; d < Main().DisplayCount(); ++d)
            if (Main().DisplayParameter(d) == kParamVolume)
                return *Main().Display(d);
        throw std::logic_error("no Volume display");
    }
};

TEST_F(Learn, TheNextControllerFromTheHostIsAssignedAndMovesTheKnob)
{
    open();
    MenuOnVolume(CM4417VstEditor::kLearn);
    EXPECT_TRUE(VolumeDisplay().isVisible()); // blinking although assignments are hidden
    EXPECT_EQ(VolumeDisplay().getIndex(), 1);
    EXPECT_EQ(Main().GetLearnTarget(), kParamVolume);
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/learn-blinking.png").c_str());

    SendController(20, 64);
    tick();
    EXPECT_EQ(Plugin().findControllerForParameter(kParamVolume), 20);
    EXPECT_EQ(Main().GetLearnTarget(), -1);
    EXPECT_EQ(VolumeDisplay().getIndex(), 0);
    EXPECT_FALSE(VolumeDisplay().isVisible());

    SendController(20, 127);
    tick();
    EXPECT_FLOAT_EQ(Plugin().getParameter(kParamVolume), 1.0f);
    EXPECT_EQ(Main().Knob(0)->getIndex(), 1000);

    platform.queueMenuChoice(CM4417VstEditor::kToggleAssignments);
    Editor().ShowContextMenu(602, 195);
    tick();
    EXPECT_EQ(VolumeDisplay().getText(), "20");
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/learn-assigned.png").c_str());
}

TEST_F(Learn, TheMenuMarksTheControllerOffersCancelAndNoneRemovesIt)
{
    open();
    Plugin().assignController(kParamVolume, 7);
    MenuOnVolume(CM4417VstEditor::kLearn);
    MenuOnVolume(0); // looked at only
    const auto& shown = platform.shownMenus().back().items;
    EXPECT_EQ(shown[1].text, "Cancel Learn Controller");
    EXPECT_TRUE(shown[0].submenu[8].checked);
    EXPECT_FALSE(shown[0].submenu[0].checked);
    MenuOnVolume(CM4417VstEditor::kLearn); // cancels
    EXPECT_EQ(Main().GetLearnTarget(), -1);
    MenuOnVolume(CM4417VstEditor::kControllerNone);
    EXPECT_EQ(Plugin().findControllerForParameter(kParamVolume), -1);
    platform.queueMenuChoice(CM4417VstEditor::kToggleAssignments);
    Editor().ShowContextMenu(602, 195);
    tick();
    EXPECT_EQ(VolumeDisplay().getText(), "--");
}

TEST_F(Learn, ClosingTheEditorCancelsLearningAndLeavesTheMapAlone)
{
    open();
    std::vector<int> before;
    for (int controller = 0; controller < 96; ++controller)
        before.push_back(Plugin().getControllerParameter(controller));
    MenuOnVolume(CM4417VstEditor::kLearn);
    Editor().closeWindow();
    SendController(21, 10);
    ASSERT_TRUE(Editor().openWindow(7, 792, 452, 1));
    tick();
    SendController(22, 10);
    tick();
    for (int controller = 0; controller < 96; ++controller)
        EXPECT_EQ(Plugin().getControllerParameter(controller), before[static_cast<std::size_t>(controller)]);
    EXPECT_EQ(Main().GetLearnTarget(), -1);
}

// The about box.

TEST_F(Footer, TheAboutBoxShowsTheVersionsAndAClickClosesIt)
{
    open();
    platform.queueMenuChoice(CM4417VstEditor::kAbout);
    Editor().ShowContextMenu(602, 195);
    tick();
    CM4417AboutLayer* about = Editor().GetAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->PluginText(), "Sorrel Ver. 1.3.0");
    EXPECT_EQ(about->InstallerText(), "Unknown installer... Ver. 0.0.0");
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/about.png").c_str());
    const int program = Plugin().getProgram();
    click(300, 300); // over a program switch of the panel: the panel hears nothing
    tick();
    EXPECT_EQ(Editor().GetAbout(), nullptr);
    EXPECT_EQ(Plugin().getProgram(), program);
}

TEST(InstallerInfo, NameAndHexadecimalVersionFromTheFile)
{
    const std::string path = sorrel::test::uniqueTempPath("installer.nfo");
    std::ofstream(path) << "Sorrel Installer \t \n0102030x\n";
    std::string name = CQVAInstallerInfo::kUnknown;
    std::uint32_t version = 7;
    ASSERT_TRUE(CQVAInstallerInfo::Parse(path.c_str(), name, version));
    EXPECT_EQ(name, "Sorrel Installer");
    EXPECT_EQ(version, 0x01020300u);
    name = CQVAInstallerInfo::kUnknown;
    EXPECT_FALSE(CQVAInstallerInfo::Parse((path + ".missing").c_str(), name, version));
    EXPECT_EQ(name, CQVAInstallerInfo::kUnknown);
}

} // namespace
} // namespace sorrel::test
