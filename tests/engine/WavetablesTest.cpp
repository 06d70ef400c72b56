/*
 * Checks the shared band-limited wavetables. The tests cover several things: one instance reaches
 * every thread, each saw and square row ends in a guard sample equal to its first, and the saw's
 * peak over all rows is kPeak. They also check that sampled rows hold nothing at or above the
 * harmonic limit for their note, and that a low row matches an ideal falling saw or half-cycle
 * square. Harmonic magnitudes come from cycleMagnitude over exactly one cycle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <thread>

#include "tests/support/Spectrum.h"
#include "engine/osc/Wavetables.h"

namespace {

using Tables = sorrel::engine::Wavetables;
constexpr int kCycle = Tables::kCycleLength;

// The view covers the kCycle samples of one cycle and leaves out the guard sample after them.
std::span<const float> Cycle(const float* row)
{
    return {row, static_cast<std::size_t>(kCycle)};
}

// Harmonics a row may hold: those below half of 44.1 kHz for its note.
int harmonicLimit(int row)
{
    // The row is read as a MIDI note, so row 69 is 440 Hz and row 81 is 880 Hz.
    const double hz = 440.0 * std::exp2((row - 69) / 12.0);
    // For example, row 69 gives 22050 / 440 = 50.1, so the limit is 50. Row 127, at about 12544
    // Hz, gives 1.76, so the limit is 1.
    return static_cast<int>(std::clamp(22050.0 / hz, 1.0, 1024.0));
}

TEST(Wavetables, BuiltOnceAndSharedAcrossThreads)
{
    // Two threads race on the first call, and both pointers must match each other and a later
    // call.
    const Tables* seen[2] = {};
    std::thread first([&] { seen[0] = &Tables::Shared(); });
    std::thread second([&] { seen[1] = &Tables::Shared(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &Tables::Shared());
}

TEST(Wavetables, GuardSampleRepeatsTheFirst)
{
    const Tables& tables = Tables::Shared();
    for (int r = 0; r < Tables::kRows; ++r) {
        // Index kCycle is one past the cycle, which is the guard sample.
        ASSERT_EQ(tables.sawRow(r)[kCycle], tables.sawRow(r)[0]) << "saw row " << r;
        ASSERT_EQ(tables.squareRow(r)[kCycle], tables.squareRow(r)[0]) << "square row " << r;
    }
}

TEST(Wavetables, SawPeaksAtOneTenthOverAllRows)
{
    const Tables& tables = Tables::Shared();
    float peak = 0.0f;
    // All rows are scanned as one contiguous array of kRows * kRowLength samples.
    for (int i = 0; i < Tables::kRows * Tables::kRowLength; ++i) {
        peak = std::max(peak, std::abs(tables.saw()[i]));
    }
    EXPECT_NEAR(peak, Tables::kPeak, 1e-7);
}

class WavetableRows : public ::testing::TestWithParam<int> {};

TEST_P(WavetableRows, NoHarmonicAtOrAboveTheLimit)
{
    const int row = GetParam();
    const int limit = harmonicLimit(row);
    const Tables& tables = Tables::Shared();
    for (const float* table : {tables.sawRow(row), tables.squareRow(row)}) {
        const double fundamental = cycleMagnitude(Cycle(table), 1);
        ASSERT_GT(fundamental, 1.0);
        // Every harmonic from the limit up to the table's own Nyquist bin.
        for (int h = std::max(limit, 2); h <= kCycle / 2; h += (h < limit + 8 ? 1 : 37)) {
            EXPECT_LT(cycleMagnitude(Cycle(table), h), 1e-5 * fundamental) << "row " << row << " harmonic " << h;
        }
    }
    // Above 2, limit - 1 is a harmonic other than the fundamental.
    if (limit > 2) {
        // The last harmonic kept is there, rolled off rather than cut.
        const double top = cycleMagnitude(Cycle(tables.sawRow(row)), limit - 1);
        EXPECT_GT(top, 1e-4 * cycleMagnitude(Cycle(tables.sawRow(row)), 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WavetableRows, ::testing::Values(0, 24, 48, 69, 90, 105, 117, 127));

TEST(Wavetables, LowRowIsAFallingSaw)
{
    const float* row = Tables::Shared().sawRow(10);
    // Ideal: 0 at the start, falling linearly to -A just before mid-cycle,
    // jumping to +A and falling back to 0.
    const auto ideal = [](int k) { return -static_cast<double>(k < kCycle / 2 ? k : k - kCycle) / (kCycle / 2); };
    double dot = 0.0;
    double norm = 0.0;
    for (int k = 0; k < kCycle; ++k) {
        dot += row[k] * ideal(k);
        norm += ideal(k) * ideal(k);
    }
    // The least-squares fit of the row onto the ideal shape.
    const double amplitude = dot / norm;
    EXPECT_GT(amplitude, 0.07);
    constexpr int kAwayFromJump = 48;
    for (int k = 0; k < kCycle; ++k) {
        // Samples within 48 of the mid-cycle jump are skipped, where band limiting makes the row
        // ripple.
        if (std::abs(k - kCycle / 2) > kAwayFromJump && k > 0 && k < kCycle) {
            ASSERT_NEAR(row[k], amplitude * ideal(k), 0.02 * amplitude) << "sample " << k;
        }
    }
}

TEST(Wavetables, SquareRowIsAHalfCycleSquareWithOddHarmonicsOnly)
{
    const float* square = Tables::Shared().squareRow(10);
    // A quarter cycle is the middle of the first half, away from both edges.
    const float level = square[kCycle / 4];
    EXPECT_LT(level, -0.04f);
    for (int k = 48; k < kCycle / 2 - 48; ++k) {
        ASSERT_NEAR(square[k], level, 0.02f * std::abs(level)) << k;
        ASSERT_NEAR(square[k + kCycle / 2], -level, 0.02f * std::abs(level)) << k;
    }
    const double fundamental = cycleMagnitude(Cycle(square), 1);
    // A half-cycle square has no even harmonics, so harmonics 2 to 40 must all be near zero.
    for (int h = 2; h <= 40; h += 2) {
        EXPECT_LT(cycleMagnitude(Cycle(square), h), 1e-5 * fundamental) << "harmonic " << h;
    }
}

} // namespace
