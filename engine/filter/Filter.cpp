#include "engine/filter/Filter.h"

#include <algorithm>

#include "engine/core/LaneVector.h"

namespace sorrel::engine {

namespace {

constexpr float kInitialCharge = 0.1f;
constexpr float kLowestPosition = 0.00001f;
constexpr float kLeastFeedback = 0.00001f;
} // namespace

void Filter::setCoefficients(FilterLanes& lanes, LaneFloats x, float resonance,
                                  const FilterTables& tables)
{
    constexpr int kLast = FilterTables::kLastPosition;
    const LaneFloats zero{};
    // A NaN position counts as below the table.
    const LaneInts below = ~(x > splat(kLowestPosition));
    const LaneInts above = x >= splat(static_cast<float>(kLast));
    // Lanes off either end read entry 0 with no fraction; the top entry is put in afterwards.
    const LaneFloats inside = (below | above) ? zero : x;
    const LaneInts i = __builtin_convertvector(inside, LaneInts);
    const LaneFloats fraction = inside - __builtin_convertvector(i, LaneFloats);
    const auto read = [&](const float* table) {
        return above ? splat(table[kLast]) : interpolateLanes(table, i, fraction);
    };
    const LaneFloats limit = read(tables.resonanceLimits());
    const LaneFloats feedbackWanted = splat(std::max(resonance, kLeastFeedback));
    storeLanes(lanes.coefficient, read(tables.coefficients()));
    storeLanes(lanes.compensation, read(tables.compensations()));
    storeLanes(lanes.feedback, limit < feedbackWanted ? limit : feedbackWanted);
    storeLanes(lanes.tunedPosition, x);
    lanes.tunedResonance = resonance;
    lanes.tunedWith = tables.build();
}

void Filter::reset(FilterLanes& lanes, const FilterTables& tables)
{
    lanes.coefficient.fill(tables.coefficient(0));
    lanes.compensation.fill(tables.compensation(0));
    lanes.feedback.fill(0.0f);
    for (Floats& pole : lanes.pole) {
        pole.fill(0.0f);
    }
    lanes.pole[0].fill(kInitialCharge);
    lanes.allPass.fill(0.0f);
    lanes.tunedWith = 0; // the next tune sets the coefficients whatever the position
}

} // namespace sorrel::engine
