// The edit engine (keys, selection, click and drag, caret, growing buffer) and
// the edit text control: drags in both variants, editing through the window's
// key focus, commit and cancel.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/MoxCtrlCharEditText.h"
#include "toolkit/controls/MoxEditTextEngine.h"
#include "toolkit/controls/MoxEditTextEngineListener.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

using Calls = std::vector<std::string>;

// Width in pixels of each glyph cell in the test fonts; click positions below are computed from
// it.
constexpr int kGlyph = 8;

// One step of a scripted key sequence: a keyDown call unless insert is set, in which case code is
// passed to InsertChar.
struct KeyStep {
    std::uint32_t code; // a key code, or a character to insert when insert is set
    MoxModifiers modifiers = 0;
    bool insert = false;
};

// Goes through unsigned char so that characters above 127 are not sign-extended into huge code
// points.
KeyStep ch(char c) { return {static_cast<std::uint32_t>(static_cast<unsigned char>(c)), 0, true}; }

TEST(MoxEditTextEngine, EditingKeysAndSelection)
{
    struct Case {
        const char* what;
        std::vector<KeyStep> steps;
        const char* text;
        int cursor;
        int selectionStart;
        int selectionEnd;
    };
    // Every case starts from "abc" with the cursor at the end. In these cases 28 moves left, 29
    // right, 30 to the start and 31 to the end, 8 deletes before the cursor and 127 after it, and
    // a selection of 0,0 means none.
    const Case cases[] = {
        {"backspace", {{8}}, "ab", 2, 0, 0},
        {"delete at the cursor", {{28}, {28}, {127}}, "ac", 1, 0, 0},
        {"delete at the end does nothing", {{127}}, "abc", 3, 0, 0},
        {"backspace at the start does nothing", {{30}, {8}}, "abc", 0, 0, 0},
        {"select to the end and type over it", {{30}, {31, kMoxShift}, ch('x')}, "x", 1, 0, 0},
        {"select back and delete", {{28, kMoxShift}, {28, kMoxShift}, {8}}, "a", 1, 0, 0},
        {"selection then left collapses to its start", {{28, kMoxShift}, {28}}, "abc", 2, 0, 0},
        {"insert in the middle", {{28}, ch('-')}, "ab-c", 3, 0, 0},
        {"shift right from the start", {{30}, {29, kMoxShift}, {29, kMoxShift}}, "abc", 2, 0, 2},
        {"control codes are not text", {ch('\t')}, "abc", 3, 0, 0},
    };
    for (const Case& c : cases) {
        CMoxEditTextEngine engine;
        engine.SetText("abc");
        for (const KeyStep& step : c.steps) {
            // The result of InsertChar is not checked here; the tab case shows a rejected control
            // character leaving the text unchanged.
            if (step.insert)
                engine.InsertChar(step.code);
            else
                EXPECT_TRUE(engine.keyDown(step.code, step.modifiers)) << c.what;
        }
        EXPECT_STREQ(engine.GetText(), c.text) << c.what;
        EXPECT_EQ(engine.GetCursor(), c.cursor) << c.what;
        EXPECT_EQ(engine.GetSelectionStart(), c.selectionStart) << c.what;
        EXPECT_EQ(engine.GetSelectionEnd(), c.selectionEnd) << c.what;
    }
}

TEST(MoxEditTextEngine, LimitsAndGrowth)
{
    CMoxEditTextEngine engine;
    // With an allowed set, any character outside it is refused; the maximum length of 3 then stops
    // the fourth character.
    engine.SetAllowedChars("0123456789.");
    EXPECT_TRUE(engine.InsertChar('4'));
    EXPECT_FALSE(engine.InsertChar('a'));
    engine.SetMaxLength(3);
    EXPECT_TRUE(engine.InsertChar('.'));
    EXPECT_TRUE(engine.InsertChar('5'));
    EXPECT_FALSE(engine.InsertChar('5'));
    EXPECT_STREQ(engine.GetText(), "4.5");

    CMoxEditTextEngine large;
    EXPECT_EQ(large.GetCapacity(), CMoxEditTextEngine::kInitialCapacity);
    // 1100 characters go past the initial capacity, and the check below expects exactly one
    // doubling, with nothing lost across the reallocation.
    for (int i = 0; i < 1100; ++i)
        ASSERT_TRUE(large.InsertChar('a' + i % 26));
    EXPECT_EQ(large.GetLength(), 1100);
    EXPECT_EQ(large.GetCapacity(), 2 * CMoxEditTextEngine::kInitialCapacity); // doubled once
    EXPECT_EQ(large.GetText()[1099], 'a' + 1099 % 26);
}

class EngineProbe : public CMoxEditTextEngineListener {
public:
    void OnEngineRedraw(CMoxEditTextEngine*) override { ++redraws; }
    void OnEngineEnter(CMoxEditTextEngine*, MoxModifiers) override { calls.push_back("enter"); }
    void OnEngineEscape(CMoxEditTextEngine*, MoxModifiers) override { calls.push_back("escape"); }
    int redraws = 0;
    Calls calls;
};

TEST(MoxEditTextEngine, ClickDragCaretAndListener)
{
    EngineProbe probe;
    // The listener passed at construction receives the redraw, Enter and Escape callbacks counted
    // below.
    CMoxEditTextEngine engine(&probe);
    CMoxBmp font;
    // A 128-glyph font of 10-pixel rows, all opaque white, so only the glyph widths matter for
    // clicks.
    Fill(font, kGlyph, 128 * 10, [](int, int) { return 0xFFFFFFFFu; });
    engine.SetFont(&font, kGlyph, 10, nullptr);
    engine.SetText("abc");
    // The character under x: (x + width / 2) / width, at most the length.
    const std::pair<int, int> clicks[] = {{0, 0}, {3, 0}, {4, 1}, {12, 2}, {100, 3}, {-20, 0}};
    // Worked: x 3 gives (3 + 4) / 8 = 0, x 4 gives 1, x 12 gives 2, x 100 gives 13, which is
    // capped at 3, and x -20 ends up at 0.
    for (const auto& [x, position] : clicks) {
        engine.Click(x);
        EXPECT_EQ(engine.GetCursor(), position) << x;
    }
    // Click at x 4 puts the anchor at 1; a drag to x 20 gives (20 + 4) / 8 = 3, so 1 to 3 is
    // selected.
    engine.Click(4);
    engine.Drag(20);
    EXPECT_EQ(engine.GetSelectionStart(), 1);
    EXPECT_EQ(engine.GetSelectionEnd(), 3);
    // Dragging to the left of the anchor gives the selection 0 to 1, with start and end in order.
    engine.Drag(0); // back past the anchor
    EXPECT_EQ(engine.GetSelectionStart(), 0);
    EXPECT_EQ(engine.GetSelectionEnd(), 1);
    engine.EndDrag();
    // EndDrag drops the anchor, so a later Drag leaves the selection alone.
    engine.Drag(20); // without an anchor nothing happens
    EXPECT_EQ(engine.GetSelectionEnd(), 1);

    // The caret shows while the counter is 250 or more and nothing is selected.
    engine.keyDown(31, 0);
    EXPECT_TRUE(engine.IsCaretShown());
    probe.redraws = 0;
    int ticks = 0;
    while (engine.IsCaretShown()) {
        engine.tick();
        ++ticks;
    }
    // Each tick takes 20 off the counter: after 12 ticks it is 260, still at least 250, and after
    // 13 ticks it is 240, so the caret hides. The single redraw comes at that switch.
    EXPECT_EQ(ticks, 13); // 500 - 13 x 20 < 250
    EXPECT_EQ(probe.redraws, 1);
    // Twelve more ticks take 240 down to 0, where the caret is still hidden. The next tick would
    // go to -20, which wraps to 480, so the caret shows again.
    for (int i = 0; i < 12; ++i)
        engine.tick();
    EXPECT_FALSE(engine.IsCaretShown()); // down to 0
    engine.tick();
    EXPECT_TRUE(engine.IsCaretShown()); // below 0 it wraps by 500
    // With a selection, the caret stays hidden whatever the counter is.
    engine.SelectAll();
    engine.tick();
    EXPECT_FALSE(engine.IsCaretShown());

    // 13 and 27 reach the listener as Enter and Escape, while 'A' is not handled by keyDown and
    // returns false.
    engine.keyDown(13, 0);
    engine.keyDown(27, 0);
    EXPECT_FALSE(engine.keyDown('A', 0));
    EXPECT_EQ(probe.calls, (Calls{"enter", "escape"}));
}

// Each glyph row has the colour 0xFF000000 plus y / 10, so the low byte of a drawn pixel gives the
// glyph index.
class EditTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(font, kGlyph, 128 * 10, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 10); });
        setup.head = {40, 40, 0, 0, &font, nullptr, 0, 0};
        setup.glyphHeight = 10;
        setup.rows = 1;
        setup.characters = 6;
        setup.indexMin = 0;
        setup.indexMax = 100;
        setup.dragStep = 2;
        setup.backgroundColour = 0xFF202020;
    }
    ControlFixture fixture;
    CMoxBmp font;
    MoxEditTextSetup setup;
};

TEST_F(EditTextTest, PlainDragsLikeAWheel)
{
    CMoxCtrlCharEditText text;
    ASSERT_TRUE(text.Setup(&setup, 0, 0));
    // Six characters of 8 pixels by one row of 10 pixels give a rectangle 48 wide and 10 high at
    // 40,40.
    EXPECT_EQ(text.GetRect(), (CMoxRect{40, 40, 88, 50}));
    fixture.Place(text);
    text.SetIndex(10, true);
    // Worked: 5 pixels up at step 2 take 10 to 20, then 1 pixel with Shift adds 1, giving 21.
    fixture.Press(50, 45);
    fixture.Move(50, 40);            // 5 pixels up, step 2
    fixture.Move(50, 39, kMoxShift); // step 1
    fixture.release(50, 39);
    EXPECT_EQ(fixture.listener.Take(), (Calls{"begin 10", "value 20", "value 21", "end"}));
    // A drag on the plain variant never moves the native keyboard focus.
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus());
    fixture.DoubleClick(50, 45); // the plain variant does not edit
    EXPECT_FALSE(text.IsEditing());
}

TEST_F(EditTextTest, FramedDragGoesFinerWhenSlow)
{
    CMoxCtrlCharEditText text;
    ASSERT_TRUE(text.SetupFramed(&setup, 0, 0));
    // The framed variant's outer rectangle is 3 pixels larger on each side: 37,37 to 91,53.
    EXPECT_EQ(text.GetOuterRect(), (CMoxRect{37, 37, 91, 53}));
    fixture.Place(text);
    fixture.platform.SetTickCount(1000);
    fixture.Press(50, 45);
    EXPECT_TRUE(text.HasKeyFocus());                   // focus index 0
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus()); // the keyboard stays with the host
    fixture.platform.AdvanceTicks(50);
    // Each move is 10 pixels up. The listener log shows the value going from 0 to 20, then 22,
    // then 23 as the time between moves grows.
    fixture.Move(50, 35); // quick: 10 x 2
    fixture.platform.AdvanceTicks(400);
    fixture.Move(50, 25); // slow: 10 x 2 x 50 / 400
    fixture.platform.AdvanceTicks(5000);
    fixture.Move(50, 15); // slower than 1600 ms counts as 1600: 10 x 2 x 50 / 1600
    fixture.release(50, 15);
    EXPECT_EQ(fixture.listener.Take(), (Calls{"focus", "begin 0", "value 20", "value 22", "value 23", "end"}));

    // Arrow keys step the value while the control has the focus.
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyUp);
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyLeft);
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyLeft);
    EXPECT_EQ(fixture.listener.Take(), (Calls{"value 25", "value 23", "value 21"}));
}

TEST_F(EditTextTest, EditingCommitsOnEnterOrFocusLossAndCancelsOnEscape)
{
    CMoxCtrlCharEditText text;
    ASSERT_TRUE(text.SetupFramed(&setup, 0, 0));
    fixture.Place(text);
    text.SetText("120", true);
    EXPECT_EQ(text.GetTextLength(), 3);

    // Double-click starts editing, takes the native keyboard focus and selects the whole text, so
    // typing replaces it.
    fixture.DoubleClick(50, 45);
    ASSERT_TRUE(text.IsEditing());
    EXPECT_TRUE(fixture.Native().HasKeyboardFocus());
    EXPECT_EQ(text.GetEngine().GetSelectionEnd(), 3); // all selected
    // '%' is accepted as typed; Left puts the cursor just after it and Back deletes it, leaving
    // "42".
    fixture.Type("4%2");
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyLeft);
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyBack);
    EXPECT_STREQ(text.GetEngine().GetText(), "42");
    // Return ends editing and gives the native keyboard focus back, and the commit reports "text
    // 42" exactly once.
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyReturn);
    EXPECT_FALSE(text.IsEditing());
    EXPECT_FALSE(fixture.Native().HasKeyboardFocus());
    Calls calls = fixture.listener.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "text 42"), 1);

    fixture.DoubleClick(50, 45);
    fixture.Type("99");
    // Escape ends editing with no text report, so the typed "99" is dropped.
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyEscape);
    EXPECT_FALSE(text.IsEditing());
    calls = fixture.listener.Take();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("text"); }), 0);

    // Another holder taking the focus ends editing with a commit.
    fixture.DoubleClick(50, 45);
    fixture.Type("7");
    CMoxCtrlCharEditText other;
    ASSERT_TRUE(other.SetupFramed(&setup, 0, 0));
    // Giving the window's key focus to another control commits the pending edit. ReleaseKeyFocus
    // afterwards leaves the window with no focus holder.
    fixture.window.SetKeyFocus(&other);
    EXPECT_FALSE(text.IsEditing());
    calls = fixture.listener.Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "text 7"), 1);
    fixture.window.ReleaseKeyFocus(nullptr);
}

TEST_F(EditTextTest, SetupNeedsAFontAndAtLeastOneCell)
{
    CMoxCtrlCharEditText text;
    // A null descriptor, zero rows and a missing font strip each make Setup fail, and the failure
    // leaves the control not created and writes a log line.
    EXPECT_FALSE(text.Setup(nullptr, 0, 0));
    MoxEditTextSetup broken = setup;
    broken.rows = 0;
    EXPECT_FALSE(text.Setup(&broken, 0, 0));
    broken = setup;
    broken.head.strip = nullptr;
    EXPECT_FALSE(text.SetupFramed(&broken, 0, 0));
    EXPECT_FALSE(text.IsCreated());
    EXPECT_TRUE(fixture.Logged("CMoxCtrlCharEditText::Setup() - "));

    // Two rows of six: a line break or a full row starts the next one.
    setup.rows = 2;
    ASSERT_TRUE(text.Setup(&setup, 0, 0));
    text.SetText("abcdefgh", false);
    EXPECT_STREQ(text.GetText(), "abcdef");
    EXPECT_EQ(text.GetTextLength(), 8);
    text.SetText("ab\ncd", false);
    EXPECT_EQ(text.GetTextLength(), 4);
}

} // namespace
