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

class ProgramList : public EditorTest {
protected:
    editor::ProgramList& List() const { return *Editor().getProgList(); }
    void OpenList(int mode)
    {
        Editor().openProgList(mode);
        tick();
        ASSERT_NE(Editor().getProgList(), nullptr);
    }
    void ClickCell(int program)
    {
        const auto box = P::cellBox(program);
        click(box.x + 20, box.y + 5);
        tick();
    }
    void DoubleClickCell(int program)
    {
        const auto box = P::cellBox(program);
        Press(box.x + 20, box.y + 5);
        release(box.x + 20, box.y + 5);
        Mouse(toolkit::EventKind::ButtonDoubleClick, box.x + 20, box.y + 5);
        release(box.x + 20, box.y + 5);
        tick();
    }
    void ClickListButton(int button)
    {
        const toolkit::Rect& r = List().getButton(button)->getRect();
        click(r.left + r.width() / 2, r.top + r.height() / 2);
        tick();
    }
    std::string ProgramName(int program) const
    {
        char name[64] = {};
        plugin().getProgramNameIndexed(0, program, name);
        return name;
    }
};

TEST_F(ProgramList, CellsMapToProgramsColumnByColumnAndGapsToNone)
{
    open();
    OpenList(0);
    for (int program : {0, 7, 8, 13, 31}) {
        const auto box = P::cellBox(program);
        EXPECT_EQ(List().programAt(box.x + 1, box.y + 1), program);
        EXPECT_EQ(List().programAt(box.x + box.width - 1, box.y + box.height - 1), program);
    }
    EXPECT_EQ(List().programAt(P::kList.x + P::kList.width - 4, 50), -1);  // right of column 3
    EXPECT_EQ(List().programAt(200, P::kList.y + P::kList.height - 2), -1); // below row 7
    EXPECT_EQ(List().programAt(P::kList.x + 3, 50), -1);
}

TEST_F(ProgramList, BrowsingSelectsProgramsAndADoubleClickCloses)
{
    open();
    OpenList(0);
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/program-list.png").c_str());
    ClickCell(13);
    EXPECT_EQ(plugin().getProgram(), 13);
    EXPECT_EQ(List().getHighlighted(), 13);
    EXPECT_GE(First().host.updateDisplayCount(), 1);
    const int updates = First().host.updateDisplayCount();
    ClickCell(13); // the current program: nothing
    EXPECT_EQ(First().host.updateDisplayCount(), updates);
    // The panel below hears no clicks: Volume stays where it is.
    const float volume = plugin().getParameter(kParamVolume);
    click(52, 120);
    EXPECT_FLOAT_EQ(plugin().getParameter(kParamVolume), volume);
    DoubleClickCell(13);
    EXPECT_EQ(Editor().getProgList(), nullptr);
}

TEST_F(ProgramList, WriteModeWritesTheEditBufferIntoTheChosenSlot)
{
    open();
    plugin().setParameter(kParamVcfCutoff, 0.123f);
    Press(707, 122); // the Main panel's Write switch: the list opens in write mode
    release(707, 122);
    tick();
    tick();
    ASSERT_NE(Editor().getProgList(), nullptr);
    ASSERT_EQ(List().getMode(), editor::ProgramList::kWrite);
    EXPECT_FALSE(List().getButton(0)->isVisible());
    EXPECT_TRUE(List().getButton(4)->isVisible());
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/program-list-write.png").c_str());

    ClickCell(13); // the destination: nothing plays
    EXPECT_EQ(plugin().getProgram(), 0);
    EXPECT_EQ(List().getHighlighted(), 13);
    ClickListButton(4); // OK
    EXPECT_EQ(plugin().getProgram(), 13);
    EXPECT_FLOAT_EQ(plugin().getProgramParameter(13, kParamVcfCutoff), 0.123f);
    EXPECT_EQ(ProgramName(13), ProgramName(0));
    tick();
    EXPECT_EQ(Editor().getProgList(), nullptr); // opened from the panel: closed again
}

TEST_F(ProgramList, TheListsOwnWriteButtonReturnsToBrowsingAndCancelWritesNothing)
{
    open();
    OpenList(0);
    plugin().setParameter(kParamVcfCutoff, 0.321f);
    ClickListButton(6); // Write
    ASSERT_EQ(List().getMode(), editor::ProgramList::kWrite);
    EXPECT_EQ(List().getButton(6)->getIndex(), 1);
    ClickCell(5);
    ClickListButton(5); // Cancel
    EXPECT_EQ(List().getMode(), editor::ProgramList::kBrowse);
    EXPECT_NE(plugin().getProgramParameter(5, kParamVcfCutoff), 0.321f);
    ClickListButton(6);
    DoubleClickCell(6);
    EXPECT_FLOAT_EQ(plugin().getProgramParameter(6, kParamVcfCutoff), 0.321f);
    ASSERT_NE(Editor().getProgList(), nullptr);
    EXPECT_EQ(List().getMode(), editor::ProgramList::kBrowse);
    EXPECT_EQ(plugin().getProgram(), 6);
}

TEST_F(ProgramList, RenamedAndWrittenProgramsShowAtOnce)
{
    open();
    OpenList(0);
    const auto cellPixels = [this](int program) {
        const toolkit::Bitmap& surface = Native(Editor()).getSurface();
        const auto box = P::cellBox(program);
        std::vector<std::uint32_t> pixels;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x; x < box.x + box.width; ++x)
                pixels.push_back(surface.row(y)[x]);
        return pixels;
    };
    const auto before = cellPixels(0);
    char name[] = "Renamed";
    plugin().setProgramName(name);
    tick();
    EXPECT_NE(cellPixels(0), before);
    const auto slot = cellPixels(9);
    plugin().getAeffect()->dispatcher(plugin().getAeffect(), effSetProgram, 0, 0, nullptr, 0.0f);
    ClickListButton(6);
    ClickCell(9);
    ClickListButton(4);
    tick();
    EXPECT_EQ(ProgramName(9), "Renamed");
    EXPECT_NE(cellPixels(9), slot);
}

TEST_F(ProgramList, TheBankButtonOffersOnlyFilesTheCheckAccepts)
{
    open();
    OpenList(0);
    const std::string folder = folders.base();
    std::ofstream(folder + "/broken.fxb", std::ios::binary) << "CcnK not a bank";
    ASSERT_TRUE(plugin().saveStateFile((folder + "/good.fxb").c_str(), false, false));
    platform.queueFileDialog({{toolkit::FileDialogAnswer::Cancelled, "", 0, ""}, folder, {{"broken.fxb"}, {"good.fxb"}}});
    ClickListButton(0);
    ASSERT_FALSE(platform.dialogRequests().empty());
    EXPECT_EQ(platform.dialogRequests().back().title, "Load a Sorrel bank file.");
    ASSERT_EQ(platform.listedItems().back().size(), 1u);
    EXPECT_EQ(platform.listedItems().back()[0].name, "good.fxb");
}

} // namespace
} // namespace sorrel::test
