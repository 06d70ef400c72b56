/*
 * Checks the KnobTable type. knobCurve is a fixed taper over positions 0 to 128, and built fills
 * one entry per position from a function of the index. lookup maps a knob value in 0 to 1 onto
 * those positions and interpolates between neighbouring entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/KnobTable.h"

namespace {

struct CurvePoint {
    int k;
    double value;
};

TEST(KnobCurve, FollowsTheTaper)
{
    const sorrel::engine::KnobTable curve = sorrel::engine::KnobTable::knobCurve();
    const CurvePoint points[] = {{0, 0.00001},       {1, 0.0027150306}, {32, 0.0979903017},
                                 {64, 0.2426406871}, {96, 0.4993592039}, {127, 0.9785720612}, {128, 1.0}};
    for (const CurvePoint& p : points) {
        EXPECT_FLOAT_EQ(curve[p.k], static_cast<float>(p.value)) << "k = " << p.k;
    }
}

TEST(KnobCurve, RisesStrictly)
{
    const sorrel::engine::KnobTable curve = sorrel::engine::KnobTable::knobCurve();
    for (int k = 1; k < sorrel::engine::KnobTable::kSize; ++k) {
        EXPECT_GT(curve[k], curve[k - 1]) << "k = " << k;
    }
}

TEST(KnobTableLookup, InterpolatesBetweenPositions)
{
    const sorrel::engine::KnobTable table = sorrel::engine::KnobTable::built([](int k) { return k * k; });
    struct Case {
        float x;
        float expected;
    };
    // Knob 0.5 lands on position 64 (64² = 4096), and 64.5/128 falls halfway between 4096 and
    // 4225. The value just below 1 sits a hair under position 128, so it interpolates to within
    // 0.002 of 16384.
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.5f, 4096.0f},
        {64.5f / 128.0f, (4096.0f + 4225.0f) / 2.0f},
        {0.25f + 0.25f / 128.0f, 1024.0f + 0.25f * (1089.0f - 1024.0f)},
        {1.0f, 16384.0f},
        {std::nextafter(1.0f, 0.0f), 16384.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(table.lookup(c.x), c.expected, 0.01f) << "x = " << c.x;
    }
}

TEST(KnobTableLookup, ValuesOutsideTheKnobReadTheEnds)
{
    const sorrel::engine::KnobTable table = sorrel::engine::KnobTable::built([](int k) { return k + 1; });
    // Out-of-range values read the end entries: -0.5 reads entry 0 (value 1), while 2 and infinity
    // read entry 128 (value 129). NaN also reads entry 0.
    EXPECT_EQ(table.lookup(-0.5f), 1.0f);
    EXPECT_EQ(table.lookup(2.0f), 129.0f);
    EXPECT_EQ(table.lookup(std::numeric_limits<float>::infinity()), 129.0f);
    EXPECT_EQ(table.lookup(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

} // namespace
