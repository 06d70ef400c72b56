// The program list: browsing, writing the edit buffer into a slot, its file
// buttons and what it shows after renames and writes.
#include "tests/editor/EditorFixture.h"

#include "toolkit/controls/Button.h"
#include "editor/frame/Footer.h"
#include "editor/frame/ProgramList.h"
#include "editor/layout/FrameLayout.h"
#include "plugin/records/ParameterIndices.h"

#include <filesystem>
#include <fstream>

namespace sorrel::test {
namespace {

namespace P = sorrel::layout::proglist;

// Opens the program list view, drives it with clicks at positions computed from the layout's
// cellBox, and reads back the editor's drawn surface and the plugin's program names.
class ProgramList : public EditorTest {
protected:
    // Dereferences without a check, so the list must already be open.
    editor::ProgramList& list() const { return *Editor().views().getProgList(); }
    void openList(int mode)
    {
        // The request takes effect on the next tick; the assertion stops the test if the list did
        // not open.
        Editor().views().openProgList(mode);
        tick();
        ASSERT_NE(Editor().views().getProgList(), nullptr);
    }
    void clickCell(int program)
    {
        const auto box = P::cellBox(program);
        // Clicks 20 pixels right of and 5 pixels below the cell's top-left corner, which is inside
        // the cell.
        click(box.x + 20, box.y + 5);
        tick();
    }
    void doubleClickCell(int program)
    {
        const auto box = P::cellBox(program);
        // Sends a full click, then the double-click event and its release, mirroring the event
        // sequence of a real double click.
        press(box.x + 20, box.y + 5);
        release(box.x + 20, box.y + 5);
        mouse(toolkit::EventKind::ButtonDoubleClick, box.x + 20, box.y + 5);
        release(box.x + 20, box.y + 5);
        tick();
    }
    void clickListButton(int button)
    {
        const toolkit::Rect& r = list().getButton(button)->getRect();
        click(r.left + r.width() / 2, r.top + r.height() / 2);
        tick();
    }
    // Copies the cell's pixels row by row from the surface, so two captures compare equal only
    // when the cell is drawn identically.
    std::vector<std::uint32_t> cellPixels(int program) const
    {
        const toolkit::Bitmap& surface = nativeOf(Editor()).getSurface();
        const auto box = P::cellBox(program);
        std::vector<std::uint32_t> pixels;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                pixels.push_back(surface.row(y)[x]);
        return pixels;
    }
    std::string programName(int program) const
    {
        // The buffer is zeroed, so the name stays terminated when the host call writes nothing.
        char name[64] = {};
        plugin().getProgramNameIndexed(0, program, name);
        return name;
    }
};

TEST_F(ProgramList, CellsMapToProgramsColumnByColumnAndGapsToNone)
{
    open();
    openList(0);
    // Samples the top-left and bottom-right inner corners of cells at column starts and ends,
    // including the first and last programs.
    for (int program : {0, 7, 8, 13, 31}) {
        const auto box = P::cellBox(program);
        EXPECT_EQ(list().programAt(box.x + 1, box.y + 1), program);
        EXPECT_EQ(list().programAt(box.x + box.width - 1, box.y + box.height - 1), program);
    }
    // Points inside kList but outside every cell must map to no program.
    EXPECT_EQ(list().programAt(P::kList.x + P::kList.width - 4, 50), -1);  // right of column 3
    EXPECT_EQ(list().programAt(200, P::kList.y + P::kList.height - 2), -1); // below row 7
    EXPECT_EQ(list().programAt(P::kList.x + 3, 50), -1);
}

TEST_F(ProgramList, BrowsingSelectsProgramsAndADoubleClickCloses)
{
    open();
    openList(0);
    nativeOf(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/program-list.png").c_str());
    clickCell(13);
    EXPECT_EQ(plugin().getProgram(), 13);
    EXPECT_EQ(list().getHighlighted(), 13);
    EXPECT_GE(first().host.updateDisplayCount(), 1);
    const int updates = first().host.updateDisplayCount();
    // The previous update count is kept, so a click on the already-playing program is shown to
    // trigger no display update.
    clickCell(13); // the current program: nothing
    EXPECT_EQ(first().host.updateDisplayCount(), updates);
    // The panel below hears no clicks: Volume stays where it is.
    const float volume = plugin().getParameter(kParamVolume);
    click(52, 120);
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamVolume), volume);
    doubleClickCell(13);
    EXPECT_EQ(Editor().views().getProgList(), nullptr);
}

TEST_F(ProgramList, WriteModeWritesTheEditBufferIntoTheChosenSlot)
{
    open();
    plugin().setParameter(kParamVcfCutoff, 0.123f);
    // The list is opened from the panel's Write switch here, not through openProgList.
    press(707, 122); // the Main panel's Write switch: the list opens in write mode
    release(707, 122);
    tick();
    tick();
    ASSERT_NE(Editor().views().getProgList(), nullptr);
    ASSERT_EQ(list().getMode(), editor::ProgramList::kWrite);
    // In write mode, button 0 is hidden and the OK button, 4, is shown.
    EXPECT_FALSE(list().getButton(0)->isVisible());
    EXPECT_TRUE(list().getButton(4)->isVisible());
    nativeOf(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/program-list-write.png").c_str());

    // In write mode a cell click only marks the destination, so the playing program stays 0.
    clickCell(13); // the destination: nothing plays
    EXPECT_EQ(plugin().getProgram(), 0);
    EXPECT_EQ(list().getHighlighted(), 13);
    clickListButton(4); // OK
    EXPECT_EQ(plugin().getProgram(), 13);
    // The edit buffer's cutoff and program 0's name are both copied into slot 13.
    EXPECT_FLOAT_EQ(plugin().instrument().parameters().storedValue(13, kParamVcfCutoff), 0.123f);
    EXPECT_EQ(programName(13), programName(0));
    tick();
    EXPECT_EQ(Editor().views().getProgList(), nullptr); // opened from the panel: closed again
}

TEST_F(ProgramList, TheListsOwnWriteButtonReturnsToBrowsingAndCancelWritesNothing)
{
    open();
    openList(0);
    tick();
    // Captured before anything is marked, as the cell's plain appearance.
    const auto unmarked = cellPixels(5);
    plugin().setParameter(kParamVcfCutoff, 0.321f);
    clickListButton(6); // Write
    ASSERT_EQ(list().getMode(), editor::ProgramList::kWrite);
    // The list's own Write button reports index 1 while write mode is on.
    EXPECT_EQ(list().getButton(6)->getIndex(), 1);
    clickCell(5);
    clickListButton(5); // Cancel
    EXPECT_EQ(list().getMode(), editor::ProgramList::kBrowse);
    // The abandoned destination loses its outline; the playing program has it.
    EXPECT_EQ(list().getHighlighted(), 0);
    EXPECT_EQ(cellPixels(5), unmarked);
    EXPECT_NE(plugin().instrument().parameters().storedValue(5, kParamVcfCutoff), 0.321f);
    // Because this list was opened from the list rather than from the panel, a double click writes
    // slot 6 and selects it, and the list stays open in browse mode.
    clickListButton(6);
    doubleClickCell(6);
    EXPECT_FLOAT_EQ(plugin().instrument().parameters().storedValue(6, kParamVcfCutoff), 0.321f);
    ASSERT_NE(Editor().views().getProgList(), nullptr);
    EXPECT_EQ(list().getMode(), editor::ProgramList::kBrowse);
    EXPECT_EQ(plugin().getProgram(), 6);
}

TEST_F(ProgramList, ReturnConfirmsAndEscapeCancelsInBothModes)
{
    open();
    plugin().setParameter(kParamVcfCutoff, 0.321f);
    // Only Return in write mode writes. Each case opens the list again because every key closes
    // it.
    const struct {
        const char* what;
        int mode;
        std::uint32_t key;
        bool written;
    } cases[] = {
        {"browse, Escape", editor::ProgramList::kBrowse, toolkit::kKeyEscape, false},
        {"browse, Return", editor::ProgramList::kBrowse, toolkit::kKeyReturn, false},
        {"write, Escape", editor::ProgramList::kWrite, toolkit::kKeyEscape, false},
        {"write, Return", editor::ProgramList::kWrite, toolkit::kKeyReturn, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openList(c.mode);
        if (c.mode == editor::ProgramList::kWrite)
            clickCell(7);
        // Only KeyDown is injected; the tick lets the list act on it.
        toolkit::NativeEvent key;
        key.kind = toolkit::EventKind::KeyDown;
        key.key = c.key;
        nativeOf(Editor()).inject(key);
        tick();
        EXPECT_EQ(Editor().views().getProgList(), nullptr);
        // A write also selects the slot it wrote.
        EXPECT_EQ(plugin().getProgram(), c.written ? 7 : 0);
        // The cases run in table order and the writing case comes last, so slot 7 still lacks
        // 0.321 in every earlier case.
        EXPECT_EQ(plugin().instrument().parameters().storedValue(7, kParamVcfCutoff) == 0.321f, c.written);
    }
}

TEST_F(ProgramList, RenamedAndWrittenProgramsShowAtOnce)
{
    open();
    openList(0);
    const auto before = cellPixels(0);
    char name[] = "Renamed";
    plugin().setProgramName(name);
    tick();
    EXPECT_NE(cellPixels(0), before);
    const auto slot = cellPixels(9);
    // Selects program 0, whose name was just changed, so the write below copies "Renamed" into
    // slot 9.
    plugin().getAeffect()->dispatcher(plugin().getAeffect(), effSetProgram, 0, 0, nullptr, 0.0f);
    clickListButton(6);
    clickCell(9);
    clickListButton(4);
    tick();
    EXPECT_EQ(programName(9), "Renamed");
    EXPECT_NE(cellPixels(9), slot);
}

TEST_F(ProgramList, TheBankButtonOffersOnlyFilesTheCheckAccepts)
{
    open();
    openList(0);
    const std::string folder = folders.base();
    // This file starts with the bank header tag but holds no valid bank, while good.fxb is a real
    // bank saved through stateFiles.
    std::ofstream(folder + "/broken.fxb", std::ios::binary) << "CcnK not a bank";
    ASSERT_TRUE(plugin().instrument().stateFiles().save((folder + "/good.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::No));
    // The dialog answers Cancelled, so nothing is loaded. The folder lists both files, and
    // listedItems records what the dialog offered after filtering.
    platform.queueFileDialog({{toolkit::FileDialogAnswer::Cancelled, "", 0, ""}, folder, {{"broken.fxb"}, {"good.fxb"}}});
    clickListButton(0);
    ASSERT_FALSE(platform.dialogRequests().empty());
    EXPECT_EQ(platform.dialogRequests().back().title, "Load a Sorrel bank file.");
    ASSERT_EQ(platform.listedItems().back().size(), 1u);
    EXPECT_EQ(platform.listedItems().back()[0].name, "good.fxb");
}

} // namespace
} // namespace sorrel::test
