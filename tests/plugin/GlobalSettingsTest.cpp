// The 32 global settings: storage, text, tuning sent to the engine, and the rule that
// a controller feeds one assignable slot at most.
#include "tests/plugin/InstrumentFixture.h"

#include "plugin/records/GlobalSettings.h"
#include "plugin/records/ParameterConversions.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace sorrel;
using sorrel::test::InstrumentTest;

namespace {

// Setting indices: 0 is master tune, 1 the scale, 2 to 13 the twelve pitch-class offsets, and 22
// onward the assignable controller slots.
constexpr int kMasterTune = 0;
constexpr int kScale = 1;
constexpr int kFirstOffset = 2;
constexpr int kFirstSlot = 22;
// Scale choices, as steps of the 16-step scale setting.
constexpr int kPureMajor = 1;
constexpr int kUser1 = 3;

// Offsets span -99 to +99 cents in 199 steps.
float offsetValue(int cents) { return fromStep(cents, 199, -99); }

class GlobalSettingsTest : public InstrumentTest {
protected:
    // The buffer starts with text, so the expected empty strings show format writing an empty
    // string rather than leaving the buffer alone; length is the room format may use.
    std::string text(int index, int length = 32)
    {
        char buffer[64] = "untouched";
        instrument->instrument().globals().format(index, buffer, length);
        return buffer;
    }
    void selectScale(int scale) { instrument->instrument().globals().set(kScale, fromStep(scale, 16, 0)); }
    const sorrel::engine::Settings& engine() { return instrument->instrument().engine()->settings(); }
};

TEST_F(GlobalSettingsTest, MasterTuneShowsHertzAndRetunesTheEngine)
{
    const struct {
        float value;
        const char* shown;
        float ratio;
    } cases[] = {{0.5f, "440.00", 1.0f}, {1.0f, "460.00", 460.0f / 440.0f}, {0.0f, "420.00", 420.0f / 440.0f},
                 {7.0f, "460.00", 460.0f / 440.0f}};
    // The setting runs 0 to 1 over 420 to 460 Hz, and the engine gets the ratio to 440. A value of
    // 7.0 is clamped to 1.0 and shows 460.00.
    for (const auto& c : cases) {
        instrument->instrument().globals().set(kMasterTune, c.value);
        EXPECT_EQ(text(kMasterTune), c.shown);
        EXPECT_NEAR(engine().masterTune, c.ratio, 1e-6f);
    }
    EXPECT_FLOAT_EQ(instrument->instrument().globals().value(kMasterTune), 1.0f); // clamped
}

TEST_F(GlobalSettingsTest, TextsFollowTheSettingsTable)
{
    // Index 14 at 1.0 shows DIS, 27 at 0.0 shows "+ ", and 30 at step 6 of 12 shows F#.
    instrument->instrument().globals().set(14, 1.0f);
    instrument->instrument().globals().set(27, 0.0f);
    instrument->instrument().globals().set(30, fromStep(6, 12, 0));
    selectScale(kPureMajor);
    const struct {
        int index;
        const char* shown;
    } cases[] = {
        {1, "Pure Major"}, {2, "+00"},  {3, "-30"},  {5, "+15"},      {14, "DIS"}, {15, "ENA"}, {21, "ENA"},
        {22, "CC 1:Modulation"}, {24, "CC16"}, {26, "+ "}, {28, "+-"}, {27, "+ "}, {30, "F#"},  {31, ""},
        {32, ""}, {33, ""}, {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.index), c.shown) << c.index;
    // With under 16 characters of room a slot shows the short controller name. The scale name is
    // cut to fit 5 characters of room, the terminator included.
    EXPECT_EQ(text(22, 15), "Modulation"); // short names below 16 characters of room
    EXPECT_EQ(text(1, 5), "Pure");
    EXPECT_EQ(instrument->instrument().globals().count(), 33);
    EXPECT_FLOAT_EQ(instrument->instrument().globals().value(33), 0.0f);
    EXPECT_FLOAT_EQ(instrument->instrument().globals().value(3), offsetValue(-30));
    // A slot stores its controller over 127, so controller 16 reads 16/127.
    EXPECT_FLOAT_EQ(instrument->instrument().globals().value(24), 16.0f / 127.0f);
    EXPECT_FLOAT_EQ(instrument->instrument().globals().value(28), 1.0f);
}

TEST_F(GlobalSettingsTest, SelectingAUserScaleSendsItsOffsets)
{
    selectScale(kUser1);
    for (int note = 0; note < 12; ++note)
        instrument->instrument().globals().set(kFirstOffset + note, offsetValue(note * 5 - 30));
    // Back on scale 0 the engine's offsets are zero, as the last pitch class shows.
    selectScale(0);
    EXPECT_FLOAT_EQ(engine().pitchClassOffset[11], 0.0f);

    // Edits are flushed first, so the log then holds only what reselecting User 1 sends: 13
    // updates, the twelve offsets in order and then the scale.
    editorTick();
    editor.globals.clear();
    selectScale(kUser1);
    editorTick();
    ASSERT_EQ(editor.globals.size(), 13u);
    for (int note = 0; note < 12; ++note) {
        // Offsets reach the engine in semitones: note 0 at -30 cents becomes -0.30.
        EXPECT_NEAR(engine().pitchClassOffset[note], (note * 5 - 30) / 100.0f, 1e-5f) << note;
        EXPECT_EQ(editor.globals[note].first, kFirstOffset + note);
        EXPECT_FLOAT_EQ(editor.globals[note].second, offsetValue(note * 5 - 30));
    }
    EXPECT_EQ(editor.globals.back().first, kScale);
    EXPECT_EQ(text(kScale), "User 1");
}

TEST_F(GlobalSettingsTest, FixedScalesRefuseOffsetChanges)
{
    selectScale(kPureMajor);
    const GlobalBlock before = instrument->instrument().programs().globalBlock();
    const auto tuning = engine().pitchClassOffset;
    editorTick();
    editor.globals.clear();
    // Under a fixed scale an offset write is dropped whole: block, engine tuning and editor
    // updates all stay unchanged.
    instrument->instrument().globals().set(kFirstOffset + 4, offsetValue(50));
    EXPECT_EQ(std::memcmp(&instrument->instrument().programs().globalBlock(), &before, sizeof before), 0);
    EXPECT_EQ(engine().pitchClassOffset, tuning);
    editorTick();
    EXPECT_TRUE(editor.globals.empty());
}

TEST_F(GlobalSettingsTest, PureMajorPutsEFourteenCentsFlat)
{
    selectScale(kPureMajor);
    EXPECT_NEAR(engine().pitchClassOffset[4], -0.14f, 1e-5f); // semitones
    // The shown offset follows the scale, -14 cents, though no offset was written.
    EXPECT_EQ(text(kFirstOffset + 4), "-14");
}

TEST_F(GlobalSettingsTest, AControllerFeedsOneSlotAtMost)
{
    editorTick();
    editor.globals.clear();
    instrument->instrument().globals().set(kFirstSlot, fromStep(16, 128, 0)); // slot 3 held controller 16
    // Slot 0 takes controller 16, and slot index 2, which held it, falls to 127 (No Assign).
    EXPECT_EQ(instrument->instrument().programs().globalBlock().assignable[0].controller, 16);
    EXPECT_EQ(instrument->instrument().programs().globalBlock().assignable[2].controller, 127);
    EXPECT_EQ(text(kFirstSlot + 2), "No Assign");
    editorTick();
    // The editor gets the freed slot first, as 1.0 (127 over 127), then slot 0 as 16/127.
    ASSERT_EQ(editor.globals.size(), 2u);
    EXPECT_EQ(editor.globals[0], std::make_pair(kFirstSlot + 2, 1.0f));
    EXPECT_EQ(editor.globals[1], std::make_pair(kFirstSlot, 16.0f / 127.0f));

    instrument->instrument().globals().set(kFirstSlot + 1, fromStep(100, 128, 0));
    // Controller 100 is not kept here: the slot ends at 127 and shows No Assign.
    EXPECT_EQ(instrument->instrument().programs().globalBlock().assignable[1].controller, 127);
    EXPECT_EQ(text(kFirstSlot + 1), "No Assign");
    // "No Assign" in two slots is no conflict.
    instrument->instrument().globals().set(kFirstSlot + 3, 1.0f);
    // Setting a second slot to 127 leaves the first slot's 127 untouched.
    EXPECT_EQ(instrument->instrument().programs().globalBlock().assignable[1].controller, 127);
    EXPECT_EQ(instrument->instrument().programs().globalBlock().assignable[3].controller, 127);
}

TEST_F(GlobalSettingsTest, ReceptionSwitchesFilterMidi)
{
    // Index 14 at 1.0 blocks controller messages, so CC 7 keeps its last value of 0. At 0.0 the
    // value 5 is recorded.
    instrument->instrument().globals().set(14, 1.0f);
    midi({{0, 0xB0, 7, 5}});
    EXPECT_EQ(instrument->instrument().midi().lastControllerValue(7), 0);
    instrument->instrument().globals().set(14, 0.0f);
    midi({{0, 0xB0, 7, 5}});
    EXPECT_EQ(instrument->instrument().midi().lastControllerValue(7), 5);
}

TEST_F(GlobalSettingsTest, TheEditorsChoicesAreKeptInTheBlockAndShownByName)
{
    // kept points at the GlobalBlock byte that holds the choice. It stores choice + 1, so 0 means
    // never chosen and choiceOfSetting returns -1.
    struct Choice {
        int setting;
        int choices;
        std::uint8_t GlobalBlock::*kept;
        std::vector<std::string> names;
    };
    const Choice table[] = {
        {kGlobalKnobMode, kKnobModes, &GlobalBlock::knobMode, {"Circular", "Relative Circular", "Linear"}},
        {kGlobalZoom, kZooms, &GlobalBlock::zoom, {"100 %", "150 %", "200 %"}},
    };
    plugin::Globals& globals = instrument->instrument().globals();
    const GlobalBlock& block = instrument->instrument().programs().globalBlock();
    for (const Choice& c : table) {
        SCOPED_TRACE(c.setting);
        EXPECT_EQ(block.*c.kept, 0) << "never chosen";
        EXPECT_EQ(choiceOfSetting(globals.value(c.setting), c.choices), -1);
        for (int choice = 0; choice < c.choices; ++choice) {
            globals.set(c.setting, choiceSetting(choice, c.choices));
            EXPECT_EQ(block.*c.kept, choice + 1);
            EXPECT_EQ(choiceOfSetting(globals.value(c.setting), c.choices), choice);
            EXPECT_EQ(text(c.setting), c.names[std::size_t(choice)]);
        }
    }
}

TEST_F(GlobalSettingsTest, NanAndOutOfRangeIndicesChangeNothing)
{
    // NaN, index 33 and index -1 must all leave the block byte-identical.
    const GlobalBlock before = instrument->instrument().programs().globalBlock();
    instrument->instrument().globals().set(0, std::nanf(""));
    instrument->instrument().globals().set(33, 1.0f);
    instrument->instrument().globals().set(-1, 1.0f);
    EXPECT_EQ(std::memcmp(&instrument->instrument().programs().globalBlock(), &before, sizeof before), 0);
}

} // namespace
