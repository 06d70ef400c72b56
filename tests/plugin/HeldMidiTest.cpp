// The messages that wait for a program's mute: kept in order, and whatever the
// table holds or refuses, no note is left sounding after a note-ending message.
#include "plugin/instrument/HeldMidi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Message = sorrel::plugin::HeldMidi::Message;

// Runs release over everything held and returns the keys (data1) of the messages whose upper
// status nibble equals kind, so the channel is ignored and a 0x93 counts as 0x90. As the first
// test shows, release also empties the table.
std::vector<int> releasedKeys(sorrel::plugin::HeldMidi& held, std::uint8_t kind)
{
    std::vector<int> keys;
    held.release([&](const Message& m) {
        if ((m.status & 0xF0) == kind)
            keys.push_back(m.data1);
    });
    return keys;
}

// Holds exactly kCapacity note-ons, with keys cycling through i % 128 so each stays a 7-bit data
// byte. ASSERT_TRUE in a void helper returns only from the helper, so the calling test goes on
// after a refusal.
void fillWithNotes(sorrel::plugin::HeldMidi& held)
{
    for (int i = 0; i < sorrel::plugin::HeldMidi::kCapacity; ++i)
        ASSERT_TRUE(held.hold({0x90, static_cast<std::uint8_t>(i % 128), 100}));
}

TEST(HeldMidi, KeepsMessagesInTheOrderTheyCame)
{
    sorrel::plugin::HeldMidi held;
    EXPECT_TRUE(held.hold({0x90, 60, 100}));
    EXPECT_TRUE(held.hold({0xB0, 64, 127}));
    EXPECT_TRUE(held.hold({0x80, 60, 0}));
    std::vector<int> order;
    held.release([&](const Message& m) { order.push_back(m.status); });
    EXPECT_EQ(order, (std::vector<int>{0x90, 0xB0, 0x80}));
    // Releasing hands every message to the callback and leaves the table with nothing held.
    EXPECT_EQ(held.count(), 0);
}

// The last three messages left are the pedal, the note-ending controller and the later note 67.
// Notes 60 and 64, which came before the controller, are gone. Data1 64 in the first entry is the
// pedal's controller number, not note 64, since only three entries remain.
TEST(HeldMidi, NoteEndingMessagesDropTheNotesBeforeThemButKeepThePedal)
{
    for (const std::uint8_t controller : {120, 123, 124, 127}) {
        sorrel::plugin::HeldMidi held;
        held.hold({0x90, 60, 100});
        held.hold({0xB0, 64, 127});
        held.hold({0x90, 64, 100});
        held.hold({0xB0, controller, 0});
        held.hold({0x90, 67, 100});
        std::vector<Message> left;
        held.release([&](const Message& m) { left.push_back(m); });
        // int() makes gtest print the controller as a number rather than as a character.
        ASSERT_EQ(left.size(), 3u) << int(controller);
        EXPECT_EQ(left[0].data1, 64);
        EXPECT_EQ(left[1].data1, controller);
        EXPECT_EQ(left[2].data1, 67);
    }
}

TEST(HeldMidi, AFullTableStillLetsTheNextAllNotesOffEndEverything)
{
    sorrel::plugin::HeldMidi held;
    fillWithNotes(held);
    // The full table still takes the all-notes-off, and afterwards no note-on is released.
    EXPECT_TRUE(held.hold({0xB0, 123, 0}));
    EXPECT_TRUE(releasedKeys(held, 0x90).empty());
}

TEST(HeldMidi, AFullTableDropsNewNotesAndCancelsTheirNoteOffs)
{
    sorrel::plugin::HeldMidi held;
    fillWithNotes(held);
    EXPECT_TRUE(held.hold({0x90, 100, 90})) << "a note that cannot wait is dropped";
    EXPECT_TRUE(held.hold({0x80, 5, 0})) << "its waiting note-on is cancelled";
    EXPECT_TRUE(held.hold({0x90, 5, 0})) << "a running-status note-off has room again";
    // False is the one refusal in this test. Each other message reports true, whether it was kept,
    // dropped or used to cancel.
    EXPECT_FALSE(held.hold({0xB0, 64, 0})) << "the pedal is taken at once";
    const std::vector<int> ons = releasedKeys(held, 0x90);
    // The count is kCapacity: the cancelled key-5 note-on left one slot, and the velocity-0
    // note-on filled it again. releasedKeys counts that velocity-0 note-on because its status is
    // 0x90.
    EXPECT_EQ(ons.size(), static_cast<std::size_t>(sorrel::plugin::HeldMidi::kCapacity));
}

} // namespace
