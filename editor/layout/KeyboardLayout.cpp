/*
 * Builds the on-screen keyboard's key table once and answers pixel hit tests from it. makeKeys
 * walks the 36 white keys from the left and stores each at the note index its octave and semitone
 * give. Where the octave pattern has one, it also adds the black key that follows, and it records
 * the one or two key-image slices each key falls in. keyAt tests a pixel against the table's
 * rectangles, and hitMap runs keyAt over every pixel.
 */
#include "editor/layout/KeyboardLayout.h"

#include <algorithm>
#include <cmath>

namespace sorrel::layout::keyboard {
namespace {

constexpr int kSemitoneOfWhite[7] = {0, 2, 4, 5, 7, 9, 11};
// Black keys sit off the white-key edge the way they do on a real keyboard.
constexpr double kBlackOffsetAfterWhite[7] = {-1.5, 1.5, 0.0, -2.0, 0.0, 2.0, 0.0};
constexpr bool kBlackAfterWhite[7] = {true, true, false, true, true, true, false};

int whiteEdge(int white)
{
    // Edges are rounded from 672 / 36 = 18.67 pixels per key, so white 1 starts at 19 and white 2
    // at 37.
    return int(std::lround(double(white) * kWidth / kWhiteKeys));
}

int noteOfWhite(int white)
{
    // White 9 gives 9 / 7 = 1 octave, so the note is 12 + semitone 4 = 16.
    return white / 7 * 12 + kSemitoneOfWhite[white % 7];
}

Rect blackKeyRect(int white)
{
    const double centre = whiteEdge(white + 1) + kBlackOffsetAfterWhite[white % 7];
    const Slice slice = kSliceEdges[white];
    // For white 0 the centre is 19 - 1.5 = 17.5 and the left edge 12, which lies inside slice 0's
    // clamp range of 1 to 20.
    const int left = std::clamp(int(std::lround(centre - kBlackKeyWidth / 2.0)), slice.left + 1,
                                slice.right - 1 - kBlackKeyWidth);
    return {left, kKeyTop, kBlackKeyWidth, kBlackKeyBottom - kKeyTop};
}

std::array<Key, kKeys> makeKeys()
{
    std::array<Key, kKeys> table{};
    for (int white = 0; white < kWhiteKeys; ++white) {
        const int first = std::max(white - 1, 0);
        const int second = std::min(white, kSlices - 1);
        const Rect rect{whiteEdge(white), kKeyTop, whiteEdge(white + 1) - whiteEdge(white),
                        kWhiteKeyBottom - kKeyTop};
        table[noteOfWhite(white)] = {first, second == first ? -1 : second,
                                     white % 2 == 0 ? kEvenWhiteBit : kOddWhiteBit, false, rect};
        if (white < kSlices && kBlackAfterWhite[white % 7])
            table[noteOfWhite(white) + 1] = {white, -1, kBlackBit, true, blackKeyRect(white)};
    }
    return table;
}

} // namespace

const std::array<Key, kKeys>& keys()
{
    static const std::array<Key, kKeys> table = makeKeys();
    return table;
}

std::uint8_t keyAt(int x, int y)
{
    if (x < 0 || x >= kWidth || y < kKeyTop || y >= kWhiteKeyBottom)
        return kNoKey;
    const auto& table = keys();
    std::uint8_t white = kNoKey;
    for (int key = 0; key < kKeys; ++key) {
        const Rect& r = table[key].rect;
        // Black rects end at row 76, so lower pixels match only white rects; a black hit returns
        // at once, ahead of the white key under it.
        if (x < r.x || x >= r.right() || y >= r.bottom())
            continue;
        if (table[key].black)
            return std::uint8_t(key);
        white = std::uint8_t(key);
    }
    return white;
}

std::vector<std::uint8_t> hitMap()
{
    std::vector<std::uint8_t> map(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            map[std::size_t(y) * kWidth + x] = keyAt(x, y);
    return map;
}

} // namespace sorrel::layout::keyboard
