// The edit engine (keys, selection, click and drag, caret, growing buffer) and
// the edit text control: drags in both variants, editing through the window's
// key focus, commit and cancel.
#include "tests/toolkit/support/ControlFixture.h"
#include "toolkit/controls/EditText.h"
#include "toolkit/controls/EditTextEngine.h"
#include "toolkit/controls/EditTextEngineListener.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

using Calls = std::vector<std::string>;

constexpr int kGlyph = 8;

struct KeyStep {
    std::uint32_t code; // a key code, or a character to insert when insert is set
    sorrel::toolkit::Modifiers modifiers = 0;
    bool insert = false;
};

KeyStep ch(char c) { return {static_cast<std::uint32_t>(static_cast<unsigned char>(c)), 0, true}; }

TEST(EditTextEngine, EditingKeysAndSelection)
{
    struct Case {
        const char* what;
        std::vector<KeyStep> steps;
        const char* text;
        int cursor;
        int selectionStart;
        int selectionEnd;
    };
    const Case cases[] = {
        {"backspace", {{8}}, "ab", 2, 0, 0},
        {"delete at the cursor", {{28}, {28}, {127}}, "ac", 1, 0, 0},
        {"delete at the end does nothing", {{127}}, "abc", 3, 0, 0},
        {"backspace at the start does nothing", {{30}, {8}}, "abc", 0, 0, 0},
        {"select to the end and type over it", {{30}, {31, sorrel::toolkit::kShift}, ch('x')}, "x", 1, 0, 0},
        {"select back and delete", {{28, sorrel::toolkit::kShift}, {28, sorrel::toolkit::kShift}, {8}}, "a", 1, 0, 0},
        {"selection then left collapses to its start", {{28, sorrel::toolkit::kShift}, {28}}, "abc", 2, 0, 0},
        {"insert in the middle", {{28}, ch('-')}, "ab-c", 3, 0, 0},
        {"shift right from the start", {{30}, {29, sorrel::toolkit::kShift}, {29, sorrel::toolkit::kShift}}, "abc", 2, 0, 2},
        {"control codes are not text", {ch('\t')}, "abc", 3, 0, 0},
    };
    for (const Case& c : cases) {
        sorrel::toolkit::EditTextEngine engine;
        engine.setText("abc");
        for (const KeyStep& step : c.steps) {
            if (step.insert)
                engine.insertChar(step.code);
            else
                EXPECT_TRUE(engine.keyDown(step.code, step.modifiers)) << c.what;
        }
        EXPECT_STREQ(engine.getText(), c.text) << c.what;
        EXPECT_EQ(engine.getCursor(), c.cursor) << c.what;
        EXPECT_EQ(engine.getSelectionStart(), c.selectionStart) << c.what;
        EXPECT_EQ(engine.getSelectionEnd(), c.selectionEnd) << c.what;
    }
}

TEST(EditTextEngine, LimitsAndGrowth)
{
    sorrel::toolkit::EditTextEngine engine;
    engine.setAllowedChars("0123456789.");
    EXPECT_TRUE(engine.insertChar('4'));
    EXPECT_FALSE(engine.insertChar('a'));
    engine.setMaxLength(3);
    EXPECT_TRUE(engine.insertChar('.'));
    EXPECT_TRUE(engine.insertChar('5'));
    EXPECT_FALSE(engine.insertChar('5'));
    EXPECT_STREQ(engine.getText(), "4.5");

    sorrel::toolkit::EditTextEngine large;
    EXPECT_EQ(large.getCapacity(), sorrel::toolkit::EditTextEngine::kInitialCapacity);
    for (int i = 0; i < 1100; ++i)
        ASSERT_TRUE(large.insertChar('a' + i % 26));
    EXPECT_EQ(large.getLength(), 1100);
    EXPECT_EQ(large.getCapacity(), 2 * sorrel::toolkit::EditTextEngine::kInitialCapacity); // doubled once
    EXPECT_EQ(large.getText()[1099], 'a' + 1099 % 26);
}

// One row of an engine drawn on a 14-pixel strip into an area 8 wide from x = 2,
// with 2-pixel glyphs: '.' untouched, 'g' glyph, 's' selected glyph, 'c' caret.
std::string drawnRow(const char* text, const std::vector<KeyStep>& keys)
{
    constexpr std::uint32_t kGlyphInk = 0xFF00FF00u;
    constexpr std::uint32_t kSelectedInk = 0xFFFF0000u;
    constexpr std::uint32_t kCaret = 0xFFFFFFFFu;
    sorrel::toolkit::Bitmap font;
    sorrel::toolkit::Bitmap selected;
    fill(font, 2, 128 * 3, [](int, int) { return kGlyphInk; });
    fill(selected, 2, 128 * 3, [](int, int) { return kSelectedInk; });
    sorrel::toolkit::EditTextEngine engine;
    engine.setFont(&font, 2, 3, nullptr);
    engine.setSelectionFont(&selected);
    engine.setColours(0xFF3F3F7Fu, kCaret);
    engine.setText(text);
    for (const KeyStep& key : keys)
        engine.keyDown(key.code, key.modifiers);
    sorrel::toolkit::OffscreenContext context(14, 3);
    engine.draw(context, sorrel::toolkit::Rect::fromSize(2, 0, 8, 3));
    std::string row;
    for (int x = 0; x < 14; ++x) {
        const std::uint32_t pixel = context.getBitmap().getPixel(x, 1);
        row += pixel == kGlyphInk ? 'g' : pixel == kSelectedInk ? 's' : pixel == kCaret ? 'c' : pixel == 0 ? '.' : '?';
    }
    return row;
}

TEST(EditTextEngine, DrawsOnlyInsideItsAreaAndSelectedGlyphsFromTheSelectionFont)
{
    ToolkitFixture toolkit;
    const struct {
        const char* text;
        std::vector<KeyStep> keys;
        const char* row;
    } cases[] = {
        {"abc", {}, "..ggggggc....."}, // caret after the text
        {"abcd", {}, "..gggggggc...."}, // a full area keeps its caret inside
        {"abcdefgh", {}, "..gggggggc...."}, // longer text is cut at the area
        {"abc", {{30}, {29, 1}}, "..ssgggg......"}, // first character selected
        {"abcdefgh", {{30}, {31, 1}}, "..ssssssss...."}, // all selected: no caret
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawnRow(c.text, c.keys), c.row) << c.text;
}

class EngineProbe : public sorrel::toolkit::EditTextEngineListener {
public:
    void onEngineRedraw(sorrel::toolkit::EditTextEngine*) override { ++redraws; }
    void onEngineEnter(sorrel::toolkit::EditTextEngine*, sorrel::toolkit::Modifiers) override { calls.push_back("enter"); }
    void onEngineEscape(sorrel::toolkit::EditTextEngine*, sorrel::toolkit::Modifiers) override { calls.push_back("escape"); }
    int redraws = 0;
    Calls calls;
};

TEST(EditTextEngine, ClickDragCaretAndListener)
{
    EngineProbe probe;
    sorrel::toolkit::EditTextEngine engine(&probe);
    sorrel::toolkit::Bitmap font;
    fill(font, kGlyph, 128 * 10, [](int, int) { return 0xFFFFFFFFu; });
    engine.setFont(&font, kGlyph, 10, nullptr);
    engine.setText("abc");
    // The character under x: (x + width / 2) / width, at most the length.
    const std::pair<int, int> clicks[] = {{0, 0}, {3, 0}, {4, 1}, {12, 2}, {100, 3}, {-20, 0}};
    for (const auto& [x, position] : clicks) {
        engine.click(x);
        EXPECT_EQ(engine.getCursor(), position) << x;
    }
    engine.click(4);
    engine.drag(20);
    EXPECT_EQ(engine.getSelectionStart(), 1);
    EXPECT_EQ(engine.getSelectionEnd(), 3);
    engine.drag(0); // back past the anchor
    EXPECT_EQ(engine.getSelectionStart(), 0);
    EXPECT_EQ(engine.getSelectionEnd(), 1);
    engine.endDrag();
    engine.drag(20); // without an anchor nothing happens
    EXPECT_EQ(engine.getSelectionEnd(), 1);

    // The caret shows while the counter is 250 or more and nothing is selected.
    engine.keyDown(31, 0);
    EXPECT_TRUE(engine.isCaretShown());
    probe.redraws = 0;
    int ticks = 0;
    while (engine.isCaretShown()) {
        engine.tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 13); // 500 - 13 x 20 < 250
    EXPECT_EQ(probe.redraws, 1);
    for (int i = 0; i < 12; ++i)
        engine.tick();
    EXPECT_FALSE(engine.isCaretShown()); // down to 0
    engine.tick();
    EXPECT_TRUE(engine.isCaretShown()); // below 0 it wraps by 500
    engine.selectAll();
    engine.tick();
    EXPECT_FALSE(engine.isCaretShown());

    engine.keyDown(13, 0);
    engine.keyDown(27, 0);
    EXPECT_FALSE(engine.keyDown('A', 0));
    EXPECT_EQ(probe.calls, (Calls{"enter", "escape"}));
}

class EditTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fill(font, kGlyph, 128 * 10, [](int, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y / 10); });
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
    sorrel::toolkit::Bitmap font;
    sorrel::toolkit::EditTextSetup setup;
};

TEST_F(EditTextTest, PlainDragsLikeAWheel)
{
    sorrel::toolkit::EditText text;
    ASSERT_TRUE(text.setup(&setup, 0, 0));
    EXPECT_EQ(text.getRect(), (sorrel::toolkit::Rect{40, 40, 88, 50}));
    fixture.place(text);
    text.setIndex(10, sorrel::toolkit::Dirty::Mark);
    fixture.press(50, 45);
    fixture.move(50, 40);            // 5 pixels up, step 2
    fixture.move(50, 39, sorrel::toolkit::kShift); // step 1
    fixture.release(50, 39);
    EXPECT_EQ(fixture.listener.take(), (Calls{"begin 10", "value 20", "value 21", "end"}));
    EXPECT_FALSE(fixture.native().hasKeyboardFocus());
    fixture.doubleClick(50, 45); // the plain variant does not edit
    EXPECT_FALSE(text.isEditing());
}

TEST_F(EditTextTest, FramedDragGoesFinerWhenSlow)
{
    sorrel::toolkit::EditText text;
    ASSERT_TRUE(text.setupFramed(&setup, 0, 0));
    EXPECT_EQ(text.getOuterRect(), (sorrel::toolkit::Rect{37, 37, 91, 53}));
    fixture.place(text);
    fixture.platform.setTickCount(1000);
    fixture.press(50, 45);
    EXPECT_TRUE(text.hasKeyFocus());                   // focus index 0
    EXPECT_FALSE(fixture.native().hasKeyboardFocus()); // the keyboard stays with the host
    fixture.platform.advanceTicks(50);
    fixture.move(50, 35); // quick: 10 x 2
    fixture.platform.advanceTicks(400);
    fixture.move(50, 25); // slow: 10 x 2 x 50 / 400
    fixture.platform.advanceTicks(5000);
    fixture.move(50, 15); // slower than 1600 ms counts as 1600: 10 x 2 x 50 / 1600
    fixture.release(50, 15);
    EXPECT_EQ(fixture.listener.take(), (Calls{"focus", "begin 0", "value 20", "value 22", "value 23", "end"}));

    // Arrow keys step the value while the control has the focus.
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyUp);
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyLeft);
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyLeft);
    EXPECT_EQ(fixture.listener.take(), (Calls{"value 25", "value 23", "value 21"}));
}

TEST_F(EditTextTest, EditingCommitsOnEnterOrFocusLossAndCancelsOnEscape)
{
    sorrel::toolkit::EditText text;
    ASSERT_TRUE(text.setupFramed(&setup, 0, 0));
    fixture.place(text);
    text.setText("120", sorrel::toolkit::Dirty::Mark);
    EXPECT_EQ(text.getTextLength(), 3);

    fixture.doubleClick(50, 45);
    ASSERT_TRUE(text.isEditing());
    EXPECT_TRUE(fixture.native().hasKeyboardFocus());
    EXPECT_EQ(text.getEngine().getSelectionEnd(), 3); // all selected
    fixture.type("4%2");
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyLeft);
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyBack);
    EXPECT_STREQ(text.getEngine().getText(), "42");
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyReturn);
    EXPECT_FALSE(text.isEditing());
    EXPECT_FALSE(fixture.native().hasKeyboardFocus());
    Calls calls = fixture.listener.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "text 42"), 1);

    fixture.doubleClick(50, 45);
    fixture.type("99");
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyEscape);
    EXPECT_FALSE(text.isEditing());
    calls = fixture.listener.take();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("text"); }), 0);

    // Another holder taking the focus ends editing with a commit.
    fixture.doubleClick(50, 45);
    fixture.type("7");
    sorrel::toolkit::EditText other;
    ASSERT_TRUE(other.setupFramed(&setup, 0, 0));
    fixture.window.setKeyFocus(&other);
    EXPECT_FALSE(text.isEditing());
    calls = fixture.listener.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "text 7"), 1);
    fixture.window.releaseKeyFocus(nullptr);
}

// As in any text field: a press elsewhere ends the edit with the text kept and gives
// the keyboard back to the host; Tab keeps the text and goes on to the next field
// that edits, Shift+Tab to the one before.
TEST_F(EditTextTest, APressElsewhereOrTabCommitsAndTabMovesOn)
{
    sorrel::toolkit::EditText first, plain, second;
    ASSERT_TRUE(first.setupFramed(&setup, 0, 0));
    sorrel::toolkit::EditTextSetup below = setup;
    below.head.y = 60;
    ASSERT_TRUE(plain.setup(&below, 0, 0)); // does not edit: Tab passes over it
    below.head.y = 80;
    ASSERT_TRUE(second.setupFramed(&below, 0, 0));
    for (sorrel::toolkit::EditText* field : {&first, &plain, &second})
        fixture.place(*field);

    fixture.doubleClick(50, 45);
    fixture.type("12");
    fixture.press(150, 100); // nothing there
    fixture.release(150, 100);
    EXPECT_FALSE(first.isEditing());
    EXPECT_FALSE(fixture.native().hasKeyboardFocus());
    EXPECT_EQ(fixture.listener.take().back(), "text 12");

    fixture.doubleClick(50, 45);
    fixture.press(50, 45); // inside the field: the caret moves, the edit goes on
    fixture.release(50, 45);
    EXPECT_TRUE(first.isEditing());
    fixture.type("3");
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyTab);
    EXPECT_FALSE(first.isEditing());
    EXPECT_TRUE(second.isEditing());
    EXPECT_TRUE(fixture.native().hasKeyboardFocus());
    Calls calls = fixture.listener.take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "text 3"), 1);

    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyTab, sorrel::toolkit::kShift);
    EXPECT_TRUE(first.isEditing());
    EXPECT_FALSE(second.isEditing());
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyEscape);
}

TEST_F(EditTextTest, SetupNeedsAFontAndAtLeastOneCell)
{
    sorrel::toolkit::EditText text;
    EXPECT_FALSE(text.setup(nullptr, 0, 0));
    sorrel::toolkit::EditTextSetup broken = setup;
    broken.rows = 0;
    EXPECT_FALSE(text.setup(&broken, 0, 0));
    broken = setup;
    broken.head.strip = nullptr;
    EXPECT_FALSE(text.setupFramed(&broken, 0, 0));
    EXPECT_FALSE(text.isCreated());
    EXPECT_TRUE(fixture.logged("CMoxCtrlCharEditText::Setup() - "));

    // Two rows of six: a line break or a full row starts the next one.
    setup.rows = 2;
    ASSERT_TRUE(text.setup(&setup, 0, 0));
    text.setText("abcdefgh", sorrel::toolkit::Dirty::Leave);
    EXPECT_STREQ(text.getText(), "abcdef");
    EXPECT_EQ(text.getTextLength(), 8);
    text.setText("ab\ncd", sorrel::toolkit::Dirty::Leave);
    EXPECT_EQ(text.getTextLength(), 4);
}

} // namespace
