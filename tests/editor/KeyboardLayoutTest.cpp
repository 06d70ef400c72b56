/*
 * Checks the keyboard layout tables against one another: the slice edges that cut the keyboard
 * bitmap into columns, the per-key table that gives each key its slices and state bit, and the
 * pixel map behind keyAt and hitMap. The tests depend on each other in order. The ownership test
 * walks each slice's column range, so it only means something once the edges are shown to tile the
 * width. The hit-map test then checks that the same map leaves the border rows empty and reaches
 * every key.
 */
#include "editor/layout/KeyboardLayout.h"

#include <gtest/gtest.h>

#include <set>

namespace kb = sorrel::layout::keyboard;

TEST(KeyboardLayout, SlicesTileTheKeyboard)
{
    // The edges cover the whole width with no gap or overlap. The first slice starts at 0, the
    // last ends at kWidth, and each left edge equals the previous slice's right edge.
    EXPECT_EQ(kb::kSliceEdges.front().left, 0);
    EXPECT_EQ(kb::kSliceEdges.back().right, kb::kWidth);
    for (int s = 1; s < kb::kSlices; ++s)
        EXPECT_EQ(kb::kSliceEdges[s].left, kb::kSliceEdges[s - 1].right) << "slice " << s;
}

TEST(KeyboardLayout, KeyTableFollowsWhiteAndBlackKeys)
{
    const auto& keys = kb::keys();
    // C2, C#2, D2, E2 and the top C7.
    EXPECT_EQ(keys[0].firstSlice, 0);
    // A secondSlice of -1 marks a key drawn by a single slice. The lowest C and the top C at index
    // 60 are such keys.
    EXPECT_EQ(keys[0].secondSlice, -1);
    EXPECT_EQ(keys[0].stateBit, kb::kEvenWhiteBit);
    EXPECT_EQ(keys[1].firstSlice, 0);
    EXPECT_EQ(keys[1].stateBit, kb::kBlackBit);
    EXPECT_EQ(keys[2].firstSlice, 0);
    EXPECT_EQ(keys[2].secondSlice, 1);
    EXPECT_EQ(keys[2].stateBit, kb::kOddWhiteBit);
    EXPECT_EQ(keys[4].firstSlice, 1);
    EXPECT_EQ(keys[4].secondSlice, 2);
    EXPECT_EQ(keys[60].firstSlice, 34);
    EXPECT_EQ(keys[60].secondSlice, -1);
    // The table runs to index 60, so it has 61 keys, and 25 of them are black.
    int black = 0;
    for (const auto& key : keys)
        black += key.black;
    EXPECT_EQ(black, 25);
}

// Every pixel of a slice must belong to a key that draws that slice, or the slice would
// show a key from the wrong state row.
TEST(KeyboardLayout, EverySlicePixelBelongsToAKeyOfThatSlice)
{
    const auto& keys = kb::keys();
    for (int s = 0; s < kb::kSlices; ++s) {
        std::set<int> owners;
        for (int k = 0; k < kb::kKeys; ++k)
            if (keys[k].firstSlice == s || keys[k].secondSlice == s)
                owners.insert(k);
        for (int x = kb::kSliceEdges[s].left; x < kb::kSliceEdges[s].right; ++x)
            for (int y = 0; y < kb::kHeight; ++y) {
                const int key = kb::keyAt(x, y);
                if (key != kb::kNoKey) {
                    // A pixel of key k inside slice s is only correct if k names s as its first or
                    // second slice. Pixels where keyAt returns kNoKey are skipped.
                    ASSERT_TRUE(owners.count(key)) << "slice " << s << " pixel " << x << "," << y << " key " << key;
                }
            }
    }
}

TEST(KeyboardLayout, HitMapRowsAndKeys)
{
    const auto map = kb::hitMap();
    ASSERT_EQ(map.size(), std::size_t(kb::kWidth * kb::kHeight));
    std::set<int> seen;
    for (int y = 0; y < kb::kHeight; ++y)
        for (int x = 0; x < kb::kWidth; ++x) {
            const int key = map[std::size_t(y) * kb::kWidth + x];
            // Row 0 and every row from 115 down belong to no key. Black keys reach no lower than
            // row 76, so only white keys fill the rows between 77 and 114.
            if (y == 0 || y >= 115) {
                ASSERT_EQ(key, kb::kNoKey) << x << "," << y;
            } else if (key != kb::kNoKey && kb::keys()[key].black) {
                ASSERT_LE(y, 76);
            }
            seen.insert(key);
        }
    seen.erase(kb::kNoKey);
    // Once kNoKey is dropped, every key index must appear somewhere in the map, so no key is fully
    // hidden.
    EXPECT_EQ(seen.size(), std::size_t(kb::kKeys));
    // Below the black keys every column is a white key.
    for (int x = 0; x < kb::kWidth; ++x)
        EXPECT_FALSE(kb::keys()[kb::keyAt(x, 100)].black);
}
