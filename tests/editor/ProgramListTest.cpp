// The program list: browsing, writing the edit buffer into a slot, its file
// buttons and what it shows after renames and writes.
#include "tests/editor/EditorFixture.h"

#include "toolkit/controls/Button.h"
#include "editor/frame/M4417FooterLayer.h"
#include "editor/frame/M4417ProgListLayer.h"
#include "editor/layout/FrameLayout.h"
#include "plugin/records/ParameterIndices.h"

#include <filesystem>
#include <fstream>

namespace sorrel::test {
namespace {

namespace P = sorrel::layout::proglist;

class ProgramList : public EditorTest {
protected:
    CM4417ProgListLayer& List() const { return *Editor().GetProgList(); }
    void OpenList(int mode)
    {
        Editor().OpenProgList(mode);
        tick();
        ASSERT_NE(Editor().GetProgList(), nullptr);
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
        const toolkit::Rect& r = List().GetButton(button)->getRect();
        click(r.left + r.width() / 2, r.top + r.height() / 2);
        tick();
    }
    std::string ProgramName(int program) const
    {
        char name[64] = {};
        Plugin().getProgramNameIndexed(0, program, name);
        return name;
    }
};

TEST_F(ProgramList, CellsMapToProgramsColumnByColumnAndGapsToNone)
{
    open();
    OpenList(0);
    for (int program : {0, 7, 8, 13, 31}) {
        const auto box = P::cellBox(program);
        EXPECT_EQ(List().ProgramAt(box.x + 1, box.y + 1), program);
        EXPECT_EQ(List().ProgramAt(box.x + box.width - 1, box.y + box.height - 1), program);
    }
    EXPECT_EQ(List().ProgramAt(P::kList.x + P::kList.width - 4, 50), -1);  // right of column 3
    EXPECT_EQ(List().ProgramAt(200, P::kList.y + P::kList.height - 2), -1); // below row 7
    EXPECT_EQ(List().ProgramAt(P::kList.x + 3, 50), -1);
}

TEST_F(ProgramList, BrowsingSelectsProgramsAndADoubleClickCloses)
{
    open();
    OpenList(0);
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/program-list.png").c_str());
    ClickCell(13);
    EXPECT_EQ(Plugin().getProgram(), 13);
    EXPECT_EQ(List().GetHighlighted(), 13);
    EXPECT_GE(First().host.updateDisplayCount(), 1);
    const int updates = First().host.updateDisplayCount();
    ClickCell(13); // the current program: nothing
    EXPECT_EQ(First().host.updateDisplayCount(), updates);
    // The panel below hears no clicks: Volume stays where it is.
    const float volume = Plugin().getParameter(kParamVolume);
    click(52, 120);
    EXPECT_FLOAT_EQ(Plugin().getParameter(kParamVolume), volume);
    DoubleClickCell(13);
    EXPECT_EQ(Editor().GetProgList(), nullptr);
}

TEST_F(ProgramList, WriteModeWritesTheEditBufferIntoTheChosenSlot)
{
    open();
    Plugin().setParameter(kParamVcfCutoff, 0.123f);
    Press(707, 122); // the Main panel's Write switch: the list opens in write mode
    release(707, 122);
    tick();
    tick();
    ASSERT_NE(Editor().GetProgList(), nullptr);
    ASSERT_EQ(List().GetMode(), CM4417ProgListLayer::kWrite);
    EXPECT_FALSE(List().GetButton(0)->isVisible());
    EXPECT_TRUE(List().GetButton(4)->isVisible());
    Native(Editor()).writePng((std::string(SORREL_TEST_OUTPUT) + "/program-list-write.png").c_str());

    ClickCell(13); // the destination: nothing plays
    EXPECT_EQ(Plugin().getProgram(), 0);
    EXPECT_EQ(List().GetHighlighted(), 13);
    ClickListButton(4); // OK
    EXPECT_EQ(Plugin().getProgram(), 13);
    EXPECT_FLOAT_EQ(Plugin().getProgramParameter(13, kParamVcfCutoff), 0.123f);
    EXPECT_EQ(ProgramName(13), ProgramName(0));
    tick();
    EXPECT_EQ(Editor().GetProgList(), nullptr); // opened from the panel: closed again
}

TEST_F(ProgramList, TheListsOwnWriteButtonReturnsToBrowsingAndCancelWritesNothing)
{
    open();
    OpenList(0);
    Plugin().setParameter(kParamVcfCutoff, 0.321f);
    ClickListButton(6); // Write
    ASSERT_EQ(List().GetMode(), CM4417ProgListLayer::kWrite);
    EXPECT_EQ(List().GetButton(6)->getIndex(), 1);
    ClickCell(5);
    ClickListButton(5); // Cancel
    EXPECT_EQ(List().GetMode(), CM4417ProgListLayer::kBrowse);
    EXPECT_NE(Plugin().getProgramParameter(5, kParamVcfCutoff), 0.321f);
    ClickListButton(6);
    DoubleClickCell(6);
    EXPECT_FLOAT_EQ(Plugin().getProgramParameter(6, kParamVcfCutoff), 0.321f);
    ASSERT_NE(Editor().GetProgList(), nullptr);
    EXPECT_EQ(List().GetMode(), CM4417ProgListLayer::kBrowse);
    EXPECT_EQ(Plugin().getProgram(), 6);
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
    Plugin().setProgramName(name);
    tick();
    EXPECT_NE(cellPixels(0), before);
    const auto slot = cellPixels(9);
    Plugin().getAeffect()->dispatcher(Plugin().getAeffect(), effSetProgram, 0, 0, nullptr, 0.0f);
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
    ASSERT_TRUE(Plugin().saveStateFile((folder + "/good.fxb").c_str(), false, false));
    platform.queueFileDialog({{toolkit::FileDialogAnswer::Cancelled, "", 0, ""}, folder, {{"broken.fxb"}, {"good.fxb"}}});
    ClickListButton(0);
    ASSERT_FALSE(platform.dialogRequests().empty());
    EXPECT_EQ(platform.dialogRequests().back().title, "Load a Sorrel bank file.");
    ASSERT_EQ(platform.listedItems().back().size(), 1u);
    EXPECT_EQ(platform.listedItems().back()[0].name, "good.fxb");
}

} // namespace
} // namespace sorrel::test
