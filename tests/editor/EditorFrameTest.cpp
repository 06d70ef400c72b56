// The editor frame: the window it opens, views, the menus, the program clipboard
// between instances, the file dialogs and confirmations, and the idle tick's cost.
#include "tests/editor/EditorFixture.h"

#include "toolkit/controls/Knob.h"
#include "editor/frame/ProgramList.h"
#include "editor/frame/SharedEditorState.h"
#include "toolkit/graphics/Bitmap.h"
#include "editor/layout/ImageTable.h"
#include "editor/layout/MainPanelLayout.h"
#include "toolkit/platform/Clipboard.h"
#include "plugin/records/ParameterIndices.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace sorrel::test {
namespace {

namespace L = sorrel::layout;
namespace M = sorrel::layout::mainpanel;

using Answer = toolkit::FileDialogAnswer;

// Whether the window shows rectangle r of the picture at (x, y).
bool shows(const toolkit::Bitmap& surface, const toolkit::Bitmap& picture, const toolkit::Rect& r, int sx, int sy)
{
    // Both sides are compared in device pixels: r is mapped through the surface's scale and (sx,
    // sy) through the picture's. Alpha is forced opaque on both sides, and the first mismatch
    // returns false.
    const toolkit::Rect device = surface.deviceRect(r);
    const int left = picture.deviceX(sx);
    const int top = picture.deviceY(sy);
    for (int y = 0; y < device.height(); ++y)
        for (int x = 0; x < device.width(); ++x)
            if ((surface.row(device.top + y)[device.left + x] | 0xFF000000u) !=
                (picture.row(top + y)[left + x] | 0xFF000000u))
                return false;
    return true;
}

class EditorFrame : public EditorTest {};

class EditorOpen : public EditorTest, public ::testing::WithParamInterface<double> {};

// At each scale the window must be 792 by 452 scaled (1188 by 678 at 1.5). Two panel regions must
// match the panel image, and knobs 0, 4 and 17 must match frame index × 18 of their strip.
TEST_P(EditorOpen, TheWindowShowsTheMainPanelWithItsControlsAtTheirValues)
{
    const toolkit::Scale scale = GetParam();
    open(scale);
    const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
    ASSERT_EQ(surface.getDeviceWidth(), scale.deviceSize(792));
    ASSERT_EQ(surface.getDeviceHeight(), scale.deviceSize(452));
    nativeOf(Editor()).writePng(
        (std::string(SORREL_TEST_OUTPUT) + "/main-panel-" + std::to_string(scale.percent()) + ".png").c_str());

    const toolkit::Bitmap& panel = *editor::SharedEditorState::imageAt(L::kImgPanelMain, scale);
    EXPECT_TRUE(shows(surface, panel, toolkit::Rect::fromSize(0, 0, 30, 60), 0, 0));
    EXPECT_TRUE(shows(surface, panel, toolkit::Rect::fromSize(300, 350, 40, 40), 300, 350));
    for (int k : {0, 4, 17}) {
        const toolkit::Knob& knob = *mainPanel().knob(k);
        const toolkit::Bitmap& strip = *editor::SharedEditorState::imageAt(M::kKnobs[static_cast<std::size_t>(k)].image, scale);
        EXPECT_TRUE(shows(surface, strip, knob.getRect(), 0, knob.frameOfIndex() * 18)) << "knob " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorOpen, ::testing::Values(1.0, 1.5, 2.0));

TEST_F(EditorFrame, TheViewRequestedLastComesBackAfterReopening)
{
    open();
    editor::EditorLayer* main = Editor().views().getPanel();
    // Requesting the view already shown keeps the same panel object.
    Editor().views().requestView(editor::FrameViews::kViewMain);
    tick();
    EXPECT_EQ(Editor().views().getPanel(), main); // the shown view is not rebuilt
    Editor().views().requestView(editor::FrameViews::kViewGlobal);
    tick();
    EXPECT_EQ(Editor().views().getCurrentView(), editor::FrameViews::kViewGlobal);
    // Closing forgets the panel and reports view -1, yet reopening restores the last view
    // requested.
    Editor().closeWindow();
    EXPECT_EQ(Editor().views().getCurrentView(), -1);
    EXPECT_EQ(Editor().views().getPanel(), nullptr);
    ASSERT_TRUE(Editor().openWindow(7, 792, 452, 1));
    EXPECT_EQ(Editor().views().getCurrentView(), editor::FrameViews::kViewGlobal);

    // 7 is not a view: the frame shows "Illegal View" and keeps the current one.
    Editor().views().requestView(7);
    tick();
    ASSERT_FALSE(platform.shownMessages().empty());
    EXPECT_EQ(platform.shownMessages().back().text, "Illegal View");
    EXPECT_EQ(Editor().views().getCurrentView(), editor::FrameViews::kViewGlobal);
}

TEST_F(EditorFrame, ParameterChangesWhileClosedAreShownWhenItOpens)
{
    open();
    Editor().closeWindow();
    // A value set while the window is closed, 0.75, appears as index 750 on resonance knob 5 after
    // reopening and a tick.
    plugin().setParameter(kParamVcfResonance, 0.75f);
    tick();
    ASSERT_TRUE(Editor().openWindow(7, 792, 452, 1));
    tick();
    EXPECT_EQ(mainPanel().knob(5)->getIndex(), 750);
}

class EditorLayers : public EditorTest, public ::testing::WithParamInterface<double> {};

TEST_P(EditorLayers, AClosedAboutBoxOrProgramListLeavesThePanelAsItWasAfterTheNextPaint)
{
    open(GetParam());
    // Copies the device rows of the surface in order, so two captures can be compared pixel by
    // pixel.
    const auto pixels = [this] {
        const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
        std::vector<std::uint32_t> all;
        for (int y = 0; y < surface.getDeviceHeight(); ++y)
            all.insert(all.end(), surface.row(y), surface.row(y) + surface.getDeviceWidth());
        return all;
    };
    const std::vector<std::uint32_t> panel = pixels();
    for (const std::uint32_t pixel : panel)
        ASSERT_EQ(pixel >> 24, 0xFFu); // no pixel left unpainted
    const auto changedPixels = [&] {
        const std::vector<std::uint32_t> now = pixels();
        std::size_t changed = 0;
        for (std::size_t i = 0; i < now.size(); ++i)
            changed += now[i] != panel[i] ? 1 : 0;
        return changed;
    };
    editor::FrameViews& views = Editor().views();
    // Each layer must change some pixel once opened and ticked, then leave none changed once
    // closed and ticked, so the panel beneath is fully repainted.
    const struct {
        const char* name;
        std::function<void()> openIt;
        std::function<void()> closeIt;
    } layers[] = {
        {"about box", [&] { views.openAbout(); }, [&] { views.closeAbout(); }},
        {"program list", [&] { views.openProgList(editor::ProgramList::kBrowse); }, [&] { views.closeProgList(); }},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.name);
        layer.openIt();
        tick();
        ASSERT_GT(changedPixels(), 0u);
        layer.closeIt();
        tick();
        EXPECT_EQ(changedPixels(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, EditorLayers, ::testing::Values(1.0, 1.5));

TEST_F(EditorFrame, TheContextMenuHasItsItemsAndThePasteItemFollowsTheClipboard)
{
    open();
    // The menu opens at the logos' point and has 16 items, with separators at 5, 8, 12 and 14.
    // Paste starts disabled because nothing has been copied.
    Editor().menus().showContextMenu(602, 195);
    ASSERT_EQ(platform.shownMenus().size(), 1u);
    const auto& items = platform.shownMenus()[0].items;
    ASSERT_EQ(items.size(), 16u);
    const char* texts[] = {"Copy Sorrel Program", "Paste Sorrel Program", "Load Controller Map...",
                           "Save Controller Map...", "Show Controller Assign", "", "Make Current Bank default",
                           "Make Current Controller Map Default", "", "Knobs: Circular", "Knobs: Relative Circular",
                           "Knobs: Linear", "", "Zoom", "", "About Sorrel"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, texts[i]);
        EXPECT_EQ(items[i].separator, i == 5 || i == 8 || i == 12 || i == 14);
    }
    EXPECT_TRUE(items[1].disabled);

    // Each queued choice is answered when the next menu is shown. After Copy and the assignment
    // toggle, Paste is enabled, item 4 reads Hide, and the main panel's first display is visible.
    platform.queueMenuChoice(editor::FrameMenus::kCopyProgram);
    Editor().menus().showContextMenu(602, 195);
    platform.queueMenuChoice(editor::FrameMenus::kToggleAssignments);
    Editor().menus().showContextMenu(602, 195);
    EXPECT_TRUE(plugin().instrument().controllers().assignmentsShown() == plugin::Visibility::Shown);
    EXPECT_TRUE(mainPanel().displayAt(0)->isVisible());
    Editor().menus().showContextMenu(602, 195);
    const auto& later = platform.shownMenus().back().items;
    EXPECT_FALSE(later[1].disabled);
    EXPECT_EQ(later[4].text, "Hide Controller Assign");
}

TEST_F(EditorFrame, TheKnobModeChosenInTheMenuIsKeptWithTheGlobalSettingsUnlessTheHostSetOne)
{
    open();
    // Reads the check marks of knob-mode items 9 to 11 in the last menu shown.
    const auto checked = [&] {
        std::vector<bool> marks;
        for (std::size_t i = 9; i < 12; ++i)
            marks.push_back(platform.shownMenus().back().items[i].checked);
        return marks;
    };
    Editor().menus().showContextMenu(602, 195);
    EXPECT_EQ(checked(), (std::vector<bool>{false, false, true})); // never chosen: linear

    // Choosing Circular changes the editor's mode and stores 1 as the global block's knob mode.
    platform.queueMenuChoice(editor::FrameMenus::kKnobsCircular);
    Editor().menus().showContextMenu(602, 195);
    EXPECT_EQ(Editor().knobModes().current(), toolkit::kAbsoluteRotary);
    EXPECT_EQ(plugin().instrument().programs().globalBlock().knobMode, 1);
    Editor().menus().showContextMenu(602, 195);
    EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));

    // The choice travels with the bank, as the host keeps it, to a new instance's editor.
    AEffect* effect = plugin().getAeffect();
    // The bank chunk from effGetChunk is handed to a fresh instance with effSetChunk, which must
    // answer 1. Its editor then opens in circular mode.
    void* chunk = nullptr;
    const auto size = static_cast<VstInt32>(effect->dispatcher(effect, effGetChunk, 0, 0, &chunk, 0.0f));
    ASSERT_GT(size, 0);
    instances.push_back(std::make_unique<Instance>());
    Instance& second = *instances.back();
    AEffect* other = second.plugin->getAeffect();
    ASSERT_EQ(other->dispatcher(other, effSetChunk, 0, size, chunk, 0.0f), 1);
    ASSERT_TRUE(second.editor().openWindow(7, 792, 452, 1));
    EXPECT_EQ(second.editor().knobModes().current(), toolkit::kAbsoluteRotary);

    // Once the host sets a mode, the menu shows it and cannot change it.
    plugin().getAeffect()->dispatcher(plugin().getAeffect(), effSetEditKnobMode, 0, toolkit::kRelativeRotary, nullptr, 0.0f);
    Editor().menus().showContextMenu(602, 195);
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false}));
    // Item 9, Circular, is disabled once the host has set the mode.
    EXPECT_TRUE(platform.shownMenus().back().items[9].disabled);
}

TEST_F(EditorFrame, AZoomChosenInTheMenuResizesThroughTheHostAndIsKeptWithTheGlobalSettings)
{
    open();
    AEffect* effect = plugin().getAeffect();
    // The size the plug-in reports to the host through effEditGetRect, as width and height.
    const auto hostRect = [](AEffect* of) {
        ERect* rect = nullptr;
        EXPECT_EQ(of->dispatcher(of, effEditGetRect, 0, 0, &rect, 0.0f), 1);
        return std::make_pair(rect->right - rect->left, rect->bottom - rect->top);
    };
    const auto zoomItems = [&] {
        Editor().menus().showContextMenu(602, 195);
        return platform.shownMenus().back().items[13].submenu;
    };
    std::vector<toolkit::PopupMenuItem> zooms = zoomItems();
    ASSERT_EQ(zooms.size(), 3u);
    EXPECT_EQ(zooms[1].text, "150 %");
    EXPECT_TRUE(zooms[0].checked); // a display that does not say: 100 %
    EXPECT_EQ(hostRect(effect), std::make_pair(792, 452));

    // Choosing 150 % asks the host for 792 × 1.5 by 452 × 1.5, that is 1188 by 678, and the
    // reported rectangle follows. The window is rebuilt at the next tick, and the global block
    // then holds 2.
    platform.queueMenuChoice(editor::FrameMenus::kFirstZoom + 1);
    Editor().menus().showContextMenu(602, 195);
    const std::vector<host::HostCall> calls = first().host.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (host::HostCall{audioMasterSizeWindow, 1188, 678, 0.0f}));
    EXPECT_EQ(hostRect(effect), std::make_pair(1188, 678));
    tick(); // the window opens again at the new scale
    EXPECT_EQ(Editor().getScale(), toolkit::Scale(1.5));
    EXPECT_EQ(nativeOf(Editor()).getSurface().getDeviceWidth(), 1188);
    EXPECT_EQ(plugin().instrument().programs().globalBlock().zoom, 2);
    EXPECT_TRUE(zoomItems()[1].checked);

    // A host that refuses leaves the window, the setting and the size as they were, and says so.
    first().host.setGrantsSizeWindow(false);
    // With resizing refused, the request for 200 % (1584 by 904) still reaches the host, but
    // nothing else changes.
    platform.queueMenuChoice(editor::FrameMenus::kFirstZoom + 2);
    Editor().menus().showContextMenu(602, 195);
    tick();
    EXPECT_EQ(first().host.calls().back(), (host::HostCall{audioMasterSizeWindow, 1584, 904, 0.0f}));
    EXPECT_EQ(Editor().getScale(), toolkit::Scale(1.5));
    EXPECT_EQ(hostRect(effect), std::make_pair(1188, 678));
    EXPECT_EQ(plugin().instrument().programs().globalBlock().zoom, 2);
    ASSERT_FALSE(platform.shownMessages().empty());
    EXPECT_EQ(platform.shownMessages().back().text, "The host did not resize the editor: it stays at 150 %.");

    // The choice travels with the bank to a new instance, whose editor opens at it.
    void* chunk = nullptr;
    // A fresh instance reports 792 by 452 until the chunk carrying the zoom is set, and then
    // reports 1188 by 678.
    const auto size = static_cast<VstInt32>(effect->dispatcher(effect, effGetChunk, 0, 0, &chunk, 0.0f));
    ASSERT_GT(size, 0);
    instances.push_back(std::make_unique<Instance>());
    AEffect* other = instances.back()->plugin->getAeffect();
    EXPECT_EQ(hostRect(other), std::make_pair(792, 452));
    ASSERT_EQ(other->dispatcher(other, effSetChunk, 0, size, chunk, 0.0f), 1);
    EXPECT_EQ(hostRect(other), std::make_pair(1188, 678));
}

TEST_F(EditorFrame, TheLogosOpenTheContextMenuAtItsPlace)
{
    open();
    // A click at (610, 200) on the logos opens the menu at the fixed point (602, 195), not at the
    // pointer.
    click(610, 200);
    ASSERT_EQ(platform.shownMenus().size(), 1u);
    EXPECT_EQ(platform.shownMenus()[0].screen, Editor().clientToScreen({602, 195}));
}

TEST_F(EditorFrame, TheControllerMenuHasThreeColumnsUnderControlChange)
{
    open();
    // None plus 96 controllers whose commands count up from 256. Breaks at items 33 and 65 make
    // three columns of 32 controllers.
    const auto& items = Editor().menus().getControllerMenu()->items();
    ASSERT_EQ(items.size(), 97u);
    EXPECT_EQ(items[0].text, "None");
    EXPECT_EQ(items[0].command, editor::FrameMenus::kControllerNone);
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(items[i].command, 256 + static_cast<int>(i) - 1);
        EXPECT_EQ(items[i].columnBreak, i == 33 || i == 65) << i;
    }
    const auto& controlChange = Editor().menus().getControlChangeMenu()->items();
    ASSERT_EQ(controlChange.size(), 2u);
    EXPECT_EQ(controlChange[0].text, "Control Change");
    EXPECT_EQ(controlChange[0].submenu.size(), 97u);
    EXPECT_EQ(controlChange[1].command, editor::FrameMenus::kLearn);

    // Right-click on Cutoff: the menu opens where the pointer is; controller 74 from the submenu.
    platform.queueMenuChoice(256 + 74);
    // The queued command 256 + 74 picks controller 74, which is then assigned to cutoff.
    rightClick(280, 118);
    EXPECT_EQ(platform.shownMenus().back().screen, Editor().clientToScreen({280, 118}));
    EXPECT_EQ(plugin().instrument().controllers().controllerFor(kParamVcfCutoff), 74);
}

TEST_F(EditorFrame, AProgramCopiedInOneInstancePastesIntoAnother)
{
    // The program copied from the first instance is pasted into the second. That asks the host to
    // update its display and, after a tick, shows attack 0.8 on knob 13 as index 800.
    Instance& source = open();
    Instance& target = open();
    source.plugin->setParameter(kParamVcfCutoff, 0.123f);
    source.plugin->setParameter(kParamEgAttack, 0.8f);
    ASSERT_TRUE(source.editor().clipboard().copyProgram());
    ASSERT_TRUE(target.editor().clipboard().pasteProgram());
    EXPECT_FLOAT_EQ(target.plugin->getParameter(kParamVcfCutoff), source.plugin->getParameter(kParamVcfCutoff));
    EXPECT_FLOAT_EQ(target.plugin->getParameter(kParamEgAttack), 0.8f);
    EXPECT_GE(target.host.updateDisplayCount(), 1);
    tick();
    auto* main = dynamic_cast<editor::MainPanel*>(target.editor().views().getPanel());
    EXPECT_EQ(main->knob(13)->getIndex(), 800);
}

TEST_F(EditorFrame, ForeignOrShortClipboardDataChangesNothing)
{
    open();
    const float before = plugin().getParameter(kParamVcfCutoff);
    // Data is placed under a registered format in two sizes, 100 and 2048 bytes of filler. Both
    // pastes must fail and leave cutoff unchanged.
    const unsigned format = toolkit::Clipboard::registerFormat("QTRN");
    const std::vector<std::uint8_t> shortData(100, 0x55);
    const std::vector<std::uint8_t> foreign(2048, 0x55);
    for (const auto* data : {&shortData, &foreign}) {
        // The clipboard is emptied before each setData, so only this format is offered.
        toolkit::Clipboard clipboard;
        ASSERT_TRUE(clipboard.open(nullptr));
        clipboard.empty();
        clipboard.setData(format, data->data(), data->size());
        clipboard.close();
        EXPECT_FALSE(Editor().clipboard().pasteProgram());
        EXPECT_FLOAT_EQ(plugin().getParameter(kParamVcfCutoff), before);
    }
}

// Answering No to the default-bank question writes no file, while Yes to the controller-map
// question writes Sorrel.cmap in the user folder.
TEST_F(EditorFrame, TheDefaultBankIsOnlyOverwrittenAfterYes)
{
    open();
    const std::string bank = folders.userFile("Sorrel.fxb");
    platform.queueMenuChoice(editor::FrameMenus::kMakeDefaultBank);
    platform.queueMessageAnswer(toolkit::Platform::kAnswerNo);
    Editor().menus().showContextMenu(602, 195);
    EXPECT_EQ(platform.shownMessages().back().text, "Are you sure to overwrite the default bank?");
    EXPECT_EQ(platform.shownMessages().back().buttons, toolkit::Platform::kYesNo);
    EXPECT_EQ(platform.shownMessages().back().icon, toolkit::Platform::kInformation);
    EXPECT_FALSE(std::filesystem::exists(bank));
    platform.queueMenuChoice(editor::FrameMenus::kMakeDefaultControllerMap);
    platform.queueMessageAnswer(toolkit::Platform::kAnswerYes);
    Editor().menus().showContextMenu(602, 195);
    EXPECT_TRUE(std::filesystem::exists(folders.userFile("Sorrel.cmap")));
}

TEST_F(EditorFrame, SaveDialogsProposeTheirNames)
{
    open();
    // The four dialogs are recorded in call order, with their titles, proposed names, filters and
    // save flag.
    Editor().fileDialogs().saveBankDialog();
    Editor().fileDialogs().saveControllerMapDialog();
    Editor().fileDialogs().saveProgramDialog();
    Editor().fileDialogs().loadBankDialog();
    const auto& requests = platform.dialogRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].title, "Save a Sorrel bank file.");
    EXPECT_EQ(requests[0].fileName, "Untitled Bank");
    EXPECT_EQ(requests[0].filters, (std::vector<std::string>{"Sorrel Bank (*.fxb)", "*.fxb"}));
    EXPECT_EQ(requests[1].fileName, "Untitled Controller Map");
    char name[32] = {};
    plugin().getProgramName(name);
    EXPECT_EQ(requests[2].fileName.rfind("Sorrel_", 0), 0u);
    EXPECT_EQ(requests[3].title, "Load a Sorrel bank file.");
    EXPECT_FALSE(requests[3].save);
}

TEST_F(EditorFrame, ACorruptBankIsRefusedByTheCheckAndByTheLoaderWithItsMessage)
{
    open();
    // A file that starts with the bank tag but holds nothing valid after it. checkFile refuses it
    // when passed false and accepts it when passed true.
    const std::string path = folders.base() + "/corrupt.fxb";
    std::ofstream(path, std::ios::binary) << "CcnK this is not a bank at all";
    EXPECT_FALSE(Editor().fileDialogs().checkFile(path.c_str(), false, editor::FileDialogs::kLoadBank));
    EXPECT_TRUE(Editor().fileDialogs().checkFile(path.c_str(), true, editor::FileDialogs::kLoadBank));

    // The dialog's listing hides it; forced through the dialog anyway, the load refuses it.
    platform.queueFileDialog({{Answer::Chosen, path, 0, ""}, folders.base(), {{"corrupt.fxb"}}});
    // The loader must refuse the file with its message and leave cutoff as it was.
    const float before = plugin().getParameter(kParamVcfCutoff);
    Editor().fileDialogs().loadBankDialog();
    EXPECT_TRUE(platform.listedItems().back().empty());
    ASSERT_FALSE(platform.shownMessages().empty());
    EXPECT_EQ(platform.shownMessages().back().text, "Failed to load a bank file.");
    EXPECT_EQ(platform.shownMessages().back().caption, "Sorrel");
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamVcfCutoff), before);
}

TEST_F(EditorFrame, ABankSavedAndLoadedComesBack)
{
    open();
    const std::string path = folders.base() + "/mine.fxb";
    plugin().setParameter(kParamVcfCutoff, 0.3f);
    plugin().getAeffect()->dispatcher(plugin().getAeffect(), effSetProgram, 0, 0, nullptr, 0.0f);
    platform.queueFileDialog({{Answer::Chosen, path, 0, ""}, folders.base(), {}});
    Editor().fileDialogs().saveBankDialog();
    ASSERT_TRUE(std::filesystem::exists(path));
    // A second save proposes the path just saved to as its file name.
    Editor().fileDialogs().saveBankDialog();
    EXPECT_EQ(platform.dialogRequests().back().fileName, path);
    // The load's listing shows the saved bank, and no error message appears.
    platform.queueFileDialog({{Answer::Chosen, path, 0, ""}, folders.base(), {{"mine.fxb"}}});
    Editor().fileDialogs().loadBankDialog();
    EXPECT_EQ(platform.listedItems().back().size(), 1u);
    EXPECT_TRUE(platform.shownMessages().empty());
}

TEST_F(EditorFrame, FailedSavesSaySo)
{
    open();
    // A path inside a folder that does not exist makes each of the three saves fail.
    const std::string nowhere = folders.base() + "/missing-folder/x";
    struct Case {
        bool (editor::FileDialogs::*dialog)();
        const char* message;
    };
    const Case cases[] = {
        {&editor::FileDialogs::saveBankDialog, "Failed to save a bank file."},
        {&editor::FileDialogs::saveProgramDialog, "Failed to save a program file."},
        {&editor::FileDialogs::saveControllerMapDialog, "Failed to save a controller file."},
    };
    for (const Case& c : cases) {
        platform.queueFileDialog({{Answer::Chosen, nowhere, 0, ""}, folders.base(), {}});
        (Editor().fileDialogs().*c.dialog)();
        ASSERT_FALSE(platform.shownMessages().empty());
        EXPECT_EQ(platform.shownMessages().back().text, c.message);
    }
}

TEST_F(EditorFrame, AnIdleEditorCopiesNothingAndAKnobRedrawsOnlyItsRectangle)
{
    open();
    // The program is edited already: its first change also marks the footer.
    plugin().setParameter(kParamVcfResonance, 0.3f);
    // Five ticks let the first-edit changes settle. After that, sixty idle ticks must present
    // nothing.
    for (int i = 0; i < 5; ++i)
        tick();
    toolkit::headless::NativeWindow& native = nativeOf(Editor());
    native.resetPresentCounters();
    for (int i = 0; i < 60; ++i)
        tick();
    EXPECT_EQ(native.presentCount(), 0);

    // One changed knob presents once, and only its 18 by 18 rectangle.
    plugin().setParameter(kParamVcfResonance, 0.42f);
    tick();
    EXPECT_EQ(native.presentCount(), 1);
    EXPECT_EQ(native.presentedPixels(), 18 * 18);
}

TEST_F(EditorFrame, TheImagesLiveFromTheFirstInstanceToTheLast)
{
    // Instances are counted, and the shared images exist while any instance lives. Their release
    // can only be checked when no instance existed before this test.
    const int before = editor::SharedEditorState::instanceCount();
    {
        Instance one;
        Instance two;
        EXPECT_EQ(editor::SharedEditorState::instanceCount(), before + 2);
        EXPECT_NE(editor::SharedEditorState::imageAt(L::kImgKeyboard, 1), nullptr);
    }
    EXPECT_EQ(editor::SharedEditorState::instanceCount(), before);
    if (before == 0) {
        EXPECT_EQ(editor::SharedEditorState::imageAt(L::kImgKeyboard, 1), nullptr);
    }
}

} // namespace
} // namespace sorrel::test
