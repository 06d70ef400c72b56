/*
 * Turns per-lane cutoff positions into filter coefficients by table lookup, and puts a group's
 * lanes back to their start values. SetCoefficients interpolates the coefficient, compensation and
 * resonance-limit tables at each lane's position. It then records the position, resonance and
 * Build it used, which Tune compares so that it can skip the lookup next time.
 */
#include "engine/filter/SorlFilter.h"

#include <algorithm>

#include "engine/core/SorlLaneVector.h"

namespace {

constexpr float kInitialCharge = 0.1f;
constexpr float kLowestPosition = 0.00001f;
constexpr float kLeastFeedback = 0.00001f;
} // namespace

void CSorlFilter::SetCoefficients(SorlFilterLanes& lanes, SorlLaneFloats x, float resonance,
                                  const CSorlFilterTables& tables)
{
    constexpr int kLast = CSorlFilterTables::kLastPosition;
    const SorlLaneFloats zero{};
    // A NaN position counts as below the table.
    const SorlLaneInts below = ~(x > SorlSplat(kLowestPosition));
    // For example, x = 3.25 reads entry 3 with fraction 0.25, while a lane at or past kLast takes
    // table[kLast] whole.
    const SorlLaneInts above = x >= SorlSplat(static_cast<float>(kLast));
    // Lanes off either end read entry 0 with no fraction; the top entry is put in afterwards.
    const SorlLaneFloats inside = (below | above) ? zero : x;
    const SorlLaneInts i = __builtin_convertvector(inside, SorlLaneInts);
    const SorlLaneFloats fraction = inside - __builtin_convertvector(i, SorlLaneFloats);
    const auto read = [&](const float* table) {
        return above ? SorlSplat(table[kLast]) : SorlInterpolateLanes(table, i, fraction);
    };
    const SorlLaneFloats limit = read(tables.ResonanceLimits());
    // Feedback is the resonance, raised to at least kLeastFeedback, then held down to the
    // position's limit.
    const SorlLaneFloats feedbackWanted = SorlSplat(std::max(resonance, kLeastFeedback));
    SorlStoreLanes(lanes.coefficient, read(tables.Coefficients()));
    SorlStoreLanes(lanes.compensation, read(tables.Compensations()));
    SorlStoreLanes(lanes.feedback, limit < feedbackWanted ? limit : feedbackWanted);
    // A NaN position is stored as it is and never compares equal, so such a lane is looked up
    // again on every Tune.
    SorlStoreLanes(lanes.tunedPosition, x);
    lanes.tunedResonance = resonance;
    lanes.tunedWith = tables.Build();
}

void CSorlFilter::Reset(SorlFilterLanes& lanes, const CSorlFilterTables& tables)
{
    lanes.coefficient.fill(tables.Coefficient(0));
    lanes.compensation.fill(tables.Compensation(0));
    lanes.feedback.fill(0.0f);
    for (Floats& pole : lanes.pole) {
        pole.fill(0.0f);
    }
    lanes.pole[0].fill(kInitialCharge);
    lanes.allPass.fill(0.0f);
    lanes.tunedWith = 0; // the next Tune sets the coefficients whatever the position
}
