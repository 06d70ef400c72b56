// The footer, the parameter tip, controller learn and the about box on the
// headless platform, driven by the mouse as a user does.
#include "tests/editor/PanelTest.h"
#include "tests/support/TempPath.h"

#include "toolkit/controls/Button.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/controls/Knob.h"
#include "editor/frame/AboutBox.h"
#include "editor/frame/Footer.h"
#include "editor/frame/ToolTip.h"
#include "editor/layout/FrameLayout.h"
#include "plugin/framework/InstallerInfo.h"
#include "plugin/records/ParameterIndices.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace sorrel::test {
namespace {

// Drives the footer, the parameter tip, controller learn and the about box with simulated mouse,
// key and MIDI input, then checks the plug-in's state and the pixels that are drawn. Footer
// controls report their rectangles in footer coordinates. The fixture's helpers therefore add
// kFooterTop to every y before clicking, and each helper ends with tick() so the editor has
// reacted before a test reads anything. The Learn fixture adds a right-click menu on the Volume
// knob and sends host MIDI through processEvents followed by one rendered block. The InstallerInfo
// tests write small .nfo files and read them back through the parser and the folder lookup.
constexpr int kFooterTop = 400;

// Fixture for the footer tests; bar() and the helpers built on it are valid only after open() has
// created the editor window.
class Footer : public PanelTest {
protected:
    editor::Footer& bar() const { return *Editor().views().getFooter(); }
    // Holds the three-digit program number followed by ':' for an unedited program or '*' for an
    // edited one, for example "005:" or "005*".
    std::string number() const { return bar().getField(editor::Footer::kNumberField)->getText(); }
    std::string shownName() const { return bar().getField(editor::Footer::kNameField)->getText(); }
    // The centre of a footer button in window coordinates.
    void clickButton(int button)
    {
        // The rectangle is in footer coordinates, so only y needs kFooterTop; a button with top 10
        // and height 20 is clicked at y = 400 + 10 + 10 = 420.
        const toolkit::Rect& r = bar().getButton(button)->getRect();
        click(r.left + r.width() / 2, kFooterTop + r.top + r.height() / 2);
        tick();
    }
    // A double click on a field: it edits with all its text selected.
    void editField(int field)
    {
        const toolkit::Rect& r = bar().getField(field)->getRect();
        const int x = r.left + r.width() / 2;
        const int y = kFooterTop + r.top + r.height() / 2;
        // The first click and a separate double-click event, followed by the release, make up the
        // sequence that opens the field for editing.
        click(x, y);
        mouse(toolkit::EventKind::ButtonDoubleClick, x, y);
        release(x, y);
        tick();
    }
    void typeIntoField(int field, const std::string& text)
    {
        editField(field);
        type(text);
        // Return commits the typed text; the tick afterwards lets the footer redraw the committed
        // value.
        pressKey(toolkit::kKeyReturn);
        tick();
    }
    // What the footer holds in an area of its own coordinates.
    std::vector<std::uint32_t> footerPixels(const toolkit::Rect& area) const
    {
        // Reads from the footer's own offscreen layer rather than the window surface, so the area
        // is given in footer coordinates.
        const toolkit::Bitmap& layer = bar().getOffscreen()->getBitmap();
        std::vector<std::uint32_t> pixels;
        // Pixels are collected row by row, so the pixel at (x, y) sits at index (y - top) * width
        // + (x - left); the inverse-colour test indexes rows this way.
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                pixels.push_back(layer.getPixel(x, y));
        return pixels;
    }
};

TEST_F(Footer, ShowsNumberNameAndTheEditedMarkAfterAKnobTurn)
{
    open();
    plugin().setProgram(5);
    tick();
    char name[64] = {};
    plugin().getProgramName(name);
    EXPECT_EQ(number(), "005:");
    // The name field shows at most the first 16 characters of the program name.
    EXPECT_EQ(shownName(), std::string(name).substr(0, 16));

    press(52, 126); // Volume, dragged up and down: it moves whichever end it is at
    move(52, 114);
    move(52, 140);
    release(52, 140);
    tick();
    // This is an ASSERT because the '*' check below means nothing unless the drag really edited
    // the program.
    ASSERT_TRUE(plugin().instrument().programs().isEdited());
    EXPECT_EQ(number(), "005*");
}

// The bank holds programs 0 to 31, and stepping past either end is ignored rather than wrapped.
TEST_F(Footer, StepButtonsChangeTheProgramWithinTheBank)
{
    open();
    clickButton(editor::Footer::kProgDec); // on program 0: nothing
    EXPECT_EQ(plugin().getProgram(), 0);
    clickButton(editor::Footer::kProgInc);
    EXPECT_EQ(plugin().getProgram(), 1);
    EXPECT_EQ(number(), "001:");
    // Stepping the program also asks the host to refresh its display.
    EXPECT_GE(first().host.updateDisplayCount(), 1);
    plugin().setProgram(31);
    tick();
    clickButton(editor::Footer::kProgInc);
    EXPECT_EQ(plugin().getProgram(), 31);
    clickButton(editor::Footer::kProgDec);
    EXPECT_EQ(plugin().getProgram(), 30);
}

TEST_F(Footer, ViewButtonsSwitchPanelsAndLightTheirButton)
{
    open();
    // Index 1 is the lit frame of a button; the main view is lit when the editor opens.
    EXPECT_EQ(bar().getButton(editor::Footer::kMain)->getIndex(), 1);
    for (int view : {editor::FrameViews::kViewEdit, editor::FrameViews::kViewGlobal, editor::FrameViews::kViewMain}) {
        clickButton(view);
        tick();
        EXPECT_EQ(Editor().views().getCurrentView(), view);
        // Buttons 0 to 2 use the same numbers as the FrameViews constants, so exactly the button
        // for the current view has index 1.
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(bar().getButton(b)->getIndex(), b == view ? 1 : 0) << view;
    }
    // The list closes before the view changes.
    clickButton(editor::Footer::kProgList);
    // The program list opens as a view of its own and lights its button.
    ASSERT_NE(Editor().views().getProgList(), nullptr);
    EXPECT_EQ(bar().getButton(editor::Footer::kProgList)->getIndex(), 1);
    clickButton(editor::Footer::kEdit);
    EXPECT_EQ(Editor().views().getProgList(), nullptr);
    EXPECT_EQ(Editor().views().getCurrentView(), editor::FrameViews::kViewEdit);
    // Changing the view both closes the list and turns its button off.
    EXPECT_EQ(bar().getButton(editor::Footer::kProgList)->getIndex(), 0);
}

// Values are read only as whole numbers from 0 to 31; leading zeros are allowed. "32" is one past
// the bank and "12x" has trailing text, so both leave program 5. "031" then selects 31, and "0"
// and "7" follow from there, because the state carries from case to case.
TEST_F(Footer, OnlyANumberOfAProgramInTheBankSelectsIt)
{
    open();
    plugin().setProgram(5);
    tick();
    struct Case {
        const char* typed;
        int program;
    };
    // Anything else is refused and the field shows the playing program again.
    for (const Case& c : {Case{"abc", 5}, Case{"12x", 5}, Case{"-1", 5}, Case{"32", 5}, Case{"999", 5},
                          Case{"031", 31}, Case{"0", 0}, Case{"7", 7}}) {
        typeIntoField(editor::Footer::kNumberField, c.typed);
        EXPECT_EQ(plugin().getProgram(), c.program) << c.typed;
        char shown[8] = {};
        // Builds the text the field must show after each attempt, for example 31 becomes "031:";
        // refused text is replaced by the playing program.
        std::snprintf(shown, sizeof shown, "%03d:", c.program);
        EXPECT_EQ(number(), shown) << c.typed;
    }
}

TEST_F(Footer, TypedNamesRenameTheEditBuffer)
{
    open();
    plugin().setProgram(7);
    tick();
    typeIntoField(editor::Footer::kNameField, "Night Bells");
    char name[64] = {};
    plugin().getProgramName(name);
    EXPECT_STREQ(name, "Night Bells");
    EXPECT_EQ(shownName(), "Night Bells");
    // Renaming edits the program, so the number field changes to the '*' form.
    EXPECT_EQ(number(), "007*");
}

TEST_F(Footer, EditingStaysInsideTheFieldsBox)
{
    open();
    for (int f : {editor::Footer::kNumberField, editor::Footer::kNameField}) {
        SCOPED_TRACE(f);
        const toolkit::Rect box = bar().getField(f)->getRect();
        // A strip 30 pixels wide starting at the field's right edge and reaching 2 pixels above
        // and below it; glyphs that spilled out of the field would land here.
        const toolkit::Rect beside = toolkit::Rect::fromSize(box.right, box.top - 2, 30, box.height() + 4);
        const auto before = footerPixels(beside);
        editField(f);
        // The 24 characters are more than either field holds.
        type(std::string(24, '8'));
        tick();
        EXPECT_EQ(footerPixels(beside), before);
        // The text is capped at the character count that the layout gives the field, so the extra
        // characters are dropped rather than scrolled in.
        EXPECT_EQ(bar().getField(f)->getEngine().getLength(), layout::footer::kFields[static_cast<std::size_t>(f)].characters);
        // Escape abandons the edit, so the next field starts from its committed text.
        pressKey(toolkit::kKeyEscape);
        tick();
    }
}

TEST_F(Footer, SelectedTextShowsInTheLcdsInverseColours)
{
    open();
    const toolkit::Rect box = bar().getField(editor::Footer::kNameField)->getRect();
    // Only the columns covered by the name's glyphs are checked; the part of the field after the
    // text is left out.
    const int textWidth = static_cast<int>(shownName().size()) * layout::proglist::kGlyphWidth;
    const toolkit::Rect text = toolkit::Rect::fromSize(box.left, box.top, textWidth, box.height());
    const auto plain = footerPixels(text);
    // The LCD shades from row to row; every glyph's last column shows it, and the ink is the darkest colour.
    const auto brightness = [](std::uint32_t pixel) { return (pixel & 0xFF) + (pixel >> 8 & 0xFF) + (pixel >> 16 & 0xFF); };
    const std::uint32_t ink = *std::min_element(plain.begin(), plain.end(),
                                                [&](std::uint32_t a, std::uint32_t b) { return brightness(a) < brightness(b); });
    std::vector<std::uint32_t> inverse;
    for (std::size_t row = 0; row < static_cast<std::size_t>(text.height()); ++row) {
        // Takes the last pixel of each row, for example index 49 of row 0 when textWidth is 50.
        // That pixel is always background, so it gives the LCD colour of that row.
        const std::uint32_t lcd = plain[(row + 1) * static_cast<std::size_t>(textWidth) - 1];
        ASSERT_NE(lcd, ink);
        for (std::size_t x = 0; x < static_cast<std::size_t>(textWidth); ++x)
            inverse.push_back(plain[row * static_cast<std::size_t>(textWidth) + x] == ink ? lcd : ink);
    }
    editField(editor::Footer::kNameField); // all selected
    EXPECT_EQ(footerPixels(text), inverse);
}

TEST_F(Footer, TheNameFieldsMenuListsProgramsAndSelectsOne)
{
    open();
    // Menu choices are one more than the item index, so choice 13 picks item 12, program 12.
    platform.queueMenuChoice(13);
    // y = 442 is below kFooterTop (400), so the right click lands inside the footer.
    rightClick(100, 442);
    ASSERT_EQ(platform.shownMenus().size(), 1u);
    const auto& items = platform.shownMenus()[0].items;
    ASSERT_EQ(items.size(), 32u);
    char name[64] = {};
    plugin().getProgramNameIndexed(0, 12, name);
    // Each item is the program number, ": " and at most 22 characters of the name.
    EXPECT_EQ(items[12].text, "12: " + std::string(name).substr(0, 22));
    // The check mark shows the program playing when the menu opened, program 0, because the choice
    // is applied only after the menu closes.
    EXPECT_TRUE(items[0].checked);
    EXPECT_EQ(plugin().getProgram(), 12);
}

// The tip.

TEST_F(Footer, HoveringAKnobShowsItsTipAtTheAnchorAndDraggingUpdatesIt)
{
    open();
    plugin().setParameter(kParamVcfCutoff, 0.25f);
    move(282, 120);
    tick();
    tick();
    editor::ToolTip& tip = *Editor().views().getToolTip();
    // Both the tip state kept by the editor and the tip view must report it as shown.
    ASSERT_EQ(Editor().tip().getShownParameter(), kParamVcfCutoff);
    ASSERT_TRUE(Editor().tip().isVisible());
    ASSERT_TRUE(tip.isVisible());
    // The tip is placed at the cutoff knob's anchor point, not at the pointer position.
    EXPECT_EQ(tip.getRect().left, 273);
    EXPECT_EQ(tip.getRect().top, 81);
    char display[64] = {};
    plugin().getParameterDisplay(kParamVcfCutoff, display);
    EXPECT_NE(tip.getLine(1).find(display), std::string::npos) << tip.getLine(1);

    press(282, 120);
    // Dragging upward by 30 pixels changes the cutoff, and the tip text must follow within the
    // same tick.
    move(282, 90);
    tick();
    plugin().getParameterDisplay(kParamVcfCutoff, display);
    EXPECT_NE(tip.getLine(1).find(display), std::string::npos) << tip.getLine(1);
    release(282, 90);
    nativeOf(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/tip.png").c_str());

    // Moving the pointer from the knob onto the footer hides the tip.
    move(300, 430); // over the footer
    tick();
    tick();
    EXPECT_FALSE(tip.isVisible());
}

TEST_F(Footer, ThePointerLeavingTheWindowFromAKnobHidesItsTipUnlessTheKnobIsBeingDragged)
{
    open();
    editor::ToolTip& tip = *Editor().views().getToolTip();
    toolkit::NativeEvent leave;
    leave.kind = toolkit::EventKind::Leave;
    // The hovering case runs first and leaves the tip hidden, so the dragging case moves onto the
    // knob again to show it.
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "dragging" : "hovering");
        move(282, 120);
        if (dragging)
            press(282, 120);
        tick();
        tick();
        ASSERT_TRUE(tip.isVisible());
        // Sends a native Leave event directly, as if the pointer had left the window.
        nativeOf(Editor()).inject(leave);
        tick();
        EXPECT_EQ(tip.isVisible(), dragging);
        // Releasing ends the drag so that the editor is left idle.
        if (dragging)
            release(282, 120);
    }
}

TEST_F(Footer, ATipIsAsWideAsItsLongerLineWithTheValueRightAligned)
{
    open();
    Editor().tip().show("Resonance!", "12.5");
    tick();
    editor::ToolTip& tip = *Editor().views().getToolTip();
    // The width comes from the longer line: "Resonance!" has 10 characters and "12.5" has 4.
    EXPECT_EQ(tip.getWidthInCharacters(), 10);
    EXPECT_EQ(tip.boxWidth(), 66);
    EXPECT_EQ(tip.boxHeight(), 24);
    // Composed tips pad the value to the name's length.
    Editor().tip().setParameter(kParamVcfResonance);
    tick();
    EXPECT_EQ(tip.getLine(0).size(), tip.getLine(1).size());
    // In a composed tip the value is padded with leading spaces, so it is right-aligned under the
    // name.
    EXPECT_EQ(tip.getLine(1).front(), ' ');
}

TEST_F(Footer, ATipIsOpaqueAndShowsTheValueAsWrittenUnderTheNameInCapitals)
{
    open();
    editor::ToolTip& tip = *Editor().views().getToolTip();
    // Renders a tip with the given lines and returns its pixels without the 1-pixel border.
    auto drawn = [&](const char* name, const char* value) {
        Editor().tip().show(name, value);
        tick();
        const toolkit::Bitmap& layer = tip.getOffscreen()->getBitmap();
        std::vector<std::uint32_t> pixels;
        for (int y = 1; y < tip.boxHeight() - 1; ++y)
            for (int x = 1; x < tip.boxWidth() - 1; ++x)
                pixels.push_back(layer.getPixel(x, y));
        return pixels;
    };
    const std::vector<std::uint32_t> capitals = drawn("GAIN", "3 DB");
    const std::vector<std::uint32_t> asWritten = drawn("gain", "3 dB");
    // Every pixel inside the border must have alpha 0xFF, so nothing behind the tip can show
    // through.
    EXPECT_TRUE(std::all_of(asWritten.begin(), asWritten.end(), [](std::uint32_t p) { return p >> 24 == 0xFF; }))
        << "the panel shows through the tip";
    // The first 9 rows of the interior are the rows compared for the name line; "GAIN" and "gain"
    // must draw the same there.
    const std::size_t nameRows = std::size_t(9 * (tip.boxWidth() - 2));
    EXPECT_TRUE(std::equal(capitals.begin(), capitals.begin() + std::ptrdiff_t(nameRows), asWritten.begin()))
        << "the name is not set in capitals";
    // The whole picture must still differ, because "3 dB" must not be drawn as "3 DB".
    EXPECT_FALSE(std::equal(capitals.begin(), capitals.end(), asWritten.begin())) << "the unit was capitalised";
}

// Controller learn.

class Learn : public Footer {
protected:
    void menuOnVolume(int command)
    {
        // Queues the menu choice before the right click on the Volume knob at (52, 120) opens the
        // context menu; choice 0 closes it without picking anything.
        platform.queueMenuChoice(command);
        rightClick(52, 120);
        tick();
    }
    void sendController(int controller, int value)
    {
        // Status byte 0xB0 is a MIDI control change on channel 1, followed by the controller
        // number and its value.
        VstMidiEvent event{};
        event.type = kVstMidiType;
        event.byteSize = sizeof event;
        event.midiData[0] = static_cast<char>(0xB0);
        event.midiData[1] = static_cast<char>(controller);
        event.midiData[2] = static_cast<char>(value);
        VstEvents events{};
        events.numEvents = 1;
        events.events[0] = reinterpret_cast<VstEvent*>(&event);
        plugin().processEvents(&events);
        float left[64], right[64];
        float* outputs[] = {left, right};
        // Renders one 64-frame block with no inputs after the events are handed over; the tests
        // read the controller map only after this block.
        plugin().processReplacing(nullptr, outputs, 64);
    }
    editor::ControllerNumberDisplay& volumeDisplay() const
    {
        for (int d = 0; d < mainPanel().displayCount(); ++d)
            if (mainPanel().displayParameter(d) == kParamVolume)
                return *mainPanel().displayAt(d);
        // Throws rather than return a null reference, so a layout without a Volume display fails
        // the test.
        throw std::logic_error("no Volume display");
    }
};

TEST_F(Learn, TheNextControllerFromTheHostIsAssignedAndMovesTheKnob)
{
    open();
    menuOnVolume(editor::FrameMenus::kLearn);
    EXPECT_TRUE(volumeDisplay().isVisible()); // blinking although assignments are hidden
    // Index 1 is the display's blinking state while Volume waits for a controller.
    EXPECT_EQ(volumeDisplay().getIndex(), 1);
    EXPECT_EQ(mainPanel().getLearnTarget(), kParamVolume);
    nativeOf(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/learn-blinking.png").c_str());

    // The first controller to arrive, 20, is assigned; learning then ends, with the target back at
    // -1 and the display hidden again.
    sendController(20, 64);
    tick();
    EXPECT_EQ(plugin().instrument().controllers().controllerFor(kParamVolume), 20);
    EXPECT_EQ(mainPanel().getLearnTarget(), -1);
    EXPECT_EQ(volumeDisplay().getIndex(), 0);
    EXPECT_FALSE(volumeDisplay().isVisible());

    sendController(20, 127);
    tick();
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamVolume), 1.0f);
    // Controller value 127 drives Volume to 1.0, which the knob shows as index 1000, its top
    // frame.
    EXPECT_EQ(mainPanel().knob(0)->getIndex(), 1000);

    // Toggling assignments through the window's context menu makes the controller numbers visible.
    platform.queueMenuChoice(editor::FrameMenus::kToggleAssignments);
    Editor().menus().showContextMenu(602, 195);
    tick();
    EXPECT_EQ(volumeDisplay().getText(), "20");
    nativeOf(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/learn-assigned.png").c_str());
}

TEST_F(Learn, TheMenuMarksTheControllerOffersCancelAndNoneRemovesIt)
{
    open();
    plugin().instrument().controllers().assign(kParamVolume, 7);
    menuOnVolume(editor::FrameMenus::kLearn);
    menuOnVolume(0); // looked at only
    const auto& shown = platform.shownMenus().back().items;
    // While learning, the Learn item offers to cancel instead.
    EXPECT_EQ(shown[1].text, "Cancel Learn Controller");
    // Item 0 of the submenu is None, so controller 7 is item 8.
    EXPECT_TRUE(shown[0].submenu[8].checked);
    EXPECT_FALSE(shown[0].submenu[0].checked);
    menuOnVolume(editor::FrameMenus::kLearn); // cancels
    EXPECT_EQ(mainPanel().getLearnTarget(), -1);
    menuOnVolume(editor::FrameMenus::kControllerNone);
    EXPECT_EQ(plugin().instrument().controllers().controllerFor(kParamVolume), -1);
    platform.queueMenuChoice(editor::FrameMenus::kToggleAssignments);
    Editor().menus().showContextMenu(602, 195);
    tick();
    // "--" marks a parameter with no controller.
    EXPECT_EQ(volumeDisplay().getText(), "--");
}

TEST_F(Learn, ClosingTheEditorCancelsLearningAndLeavesTheMapAlone)
{
    open();
    std::vector<int> before;
    // Keeps the map for controllers 0 to 95 so the test can show that nothing changes.
    for (int controller = 0; controller < 96; ++controller)
        before.push_back(plugin().instrument().controllers().parameterFor(controller));
    menuOnVolume(editor::FrameMenus::kLearn);
    Editor().closeWindow();
    // Controller 21 arrives while the window is closed, and 22 after it reopens; neither may be
    // learnt because closing ended learning.
    sendController(21, 10);
    ASSERT_TRUE(Editor().openWindow(7, 792, 452, 1));
    tick();
    sendController(22, 10);
    tick();
    for (int controller = 0; controller < 96; ++controller)
        EXPECT_EQ(plugin().instrument().controllers().parameterFor(controller), before[static_cast<std::size_t>(controller)]);
    EXPECT_EQ(mainPanel().getLearnTarget(), -1);
}

// The about box.

TEST_F(Footer, TheAboutBoxShowsTheVersionsAndAClickClosesIt)
{
    open();
    platform.queueMenuChoice(editor::FrameMenus::kAbout);
    Editor().menus().showContextMenu(602, 195);
    tick();
    editor::AboutBox* about = Editor().views().getAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->pluginText(), "Sorrel Ver. 1.3.0");
    // No installer file is present, so the installer falls back to the unknown name and version
    // 0.0.0.
    EXPECT_EQ(about->installerText(), "Unknown installer... Ver. 0.0.0");
    nativeOf(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/about.png").c_str());
    const int program = plugin().getProgram();
    click(300, 300); // over a program switch of the panel: the panel hears nothing
    tick();
    // The click closes the box without reaching the panel, so the program is unchanged.
    EXPECT_EQ(Editor().views().getAbout(), nullptr);
    EXPECT_EQ(plugin().getProgram(), program);
}

TEST(InstallerInfo, NameAndHexadecimalVersionFromTheFile)
{
    const std::string path = sorrel::test::uniqueTempPath("installer.nfo");
    std::ofstream(path) << "Sorrel Installer \t \n0102030x\n";
    std::string name = plugin::InstallerInfo::kUnknown;
    std::uint32_t version = 7;
    ASSERT_TRUE(plugin::InstallerInfo::parse(path.c_str(), name, version));
    // Trailing spaces and tabs are trimmed from the name line.
    EXPECT_EQ(name, "Sorrel Installer");
    EXPECT_EQ(version, 0x01020300u);
    name = plugin::InstallerInfo::kUnknown;
    // A missing file returns false and leaves the name as it was.
    EXPECT_FALSE(plugin::InstallerInfo::parse((path + ".missing").c_str(), name, version));
    EXPECT_EQ(name, plugin::InstallerInfo::kUnknown);
}

TEST(InstallerInfo, APerUserInstallIsFoundBeforeOneForAllUsers)
{
    DataFolders folders;
    std::filesystem::create_directories(folders.userFolder());
    std::filesystem::create_directories(folders.systemFolder());
    std::ofstream(folders.userFile("Sorrel VST.nfo")) << "Mine\n01020000\n";
    std::ofstream(folders.systemFile("Sorrel VST.nfo")) << "Everyone's\n01010000\n";
    // The first pass sees both files and must pick the user's; the user file is then removed, so
    // the second pass falls back to the one for all users.
    for (const auto& [expected, version] : {std::pair{"Mine", 0x01020000u}, std::pair{"Everyone's", 0x01010000u}}) {
        plugin::InstallerInfo::acquire("VELTA", "Sorrel", false);
        EXPECT_EQ(plugin::InstallerInfo::name(), expected);
        EXPECT_EQ(plugin::InstallerInfo::version(), version);
        // Each acquire is paired with a release before the next pass.
        plugin::InstallerInfo::release();
        std::filesystem::remove(folders.userFile("Sorrel VST.nfo"));
    }
}

} // namespace
} // namespace sorrel::test
