// The on-screen keyboard: 36 white and 25 black keys over 672 x 118 pixels, cut into 35
// vertical slices (key images). A slice is drawn from one of 8 rows of the key strip,
// chosen by the state bits of the keys in it: even white keys, odd white keys, black keys.
#pragma once

#include "editor/layout/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sorrel::layout::keyboard {

inline constexpr int kWidth = 672;
inline constexpr int kHeight = 118;
inline constexpr int kWhiteKeys = 36;
inline constexpr int kKeys = 61;
inline constexpr int kSlices = 35;
inline constexpr std::uint8_t kNoKey = 255;

// Rows 1 to 76 hold the black keys, rows 1 to 114 the white keys; row 0 and rows 115 to
// 117 belong to no key.
inline constexpr int kKeyTop = 1;
inline constexpr int kBlackKeyBottom = 77;
inline constexpr int kWhiteKeyBottom = 115;
inline constexpr int kBlackKeyWidth = 11;

inline constexpr int kEvenWhiteBit = 1;
inline constexpr int kOddWhiteBit = 2;
inline constexpr int kBlackBit = 4;

struct Slice {
    int left;
    int right;
};

inline constexpr std::array<Slice, kSlices> kSliceEdges = {{
    {0, 32},    {32, 54},   {54, 66},   {66, 86},   {86, 108},  {108, 130}, {130, 140},
    {140, 162}, {162, 184}, {184, 196}, {196, 216}, {216, 236}, {236, 258}, {258, 270},
    {270, 290}, {290, 312}, {312, 324}, {324, 346}, {346, 366}, {366, 386}, {386, 398},
    {398, 420}, {420, 442}, {442, 454}, {454, 474}, {474, 494}, {494, 516}, {516, 528},
    {528, 548}, {548, 570}, {570, 582}, {582, 604}, {604, 624}, {624, 644}, {644, 672},
}};

// One entry of the key table: the key's slices (second -1 for the end keys) and its state bit.
struct Key {
    int firstSlice;
    int secondSlice;
    int stateBit;
    bool black;
    Rect rect; // the key's upper outline; white keys are full width below the black keys
};

// The 61 keys from the lowest note up.
const std::array<Key, kKeys>& keys();

// The key under a pixel of the control, kNoKey outside every key.
std::uint8_t keyAt(int x, int y);

// keyAt for every pixel, row-major: the hit map the keyboard control is set up with.
std::vector<std::uint8_t> hitMap();

} // namespace sorrel::layout::keyboard
