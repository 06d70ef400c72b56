/*
 * Builds the shared knob taper and reads any knob table back by linear interpolation between
 * neighbouring positions.
 */
#include "engine/core/KnobTable.h"

#include <algorithm>
#include <cmath>

namespace sorrel::engine {

namespace {

// Keeps rates derived from C(0) finite and non-zero.
constexpr double kCurveFloor = 0.00001;

} // namespace

KnobTable KnobTable::knobCurve()
{
    return built([](int k) {
        // d rises from 0 at k = 0 to 1 at k = 128.
        const double d = std::exp2(k / static_cast<double>(kLastPosition)) - 1.0;
        // (d³ + d) / 2 also runs from 0 to 1; the floor replaces only the 0 at k = 0.
        return std::max((d * d * d + d) / 2.0, kCurveFloor);
    });
}

float KnobTable::lookup(float x) const
{
    if (x >= 1.0f) {
        return values_[kLastPosition];
    }
    // Written as a negated test so that a NaN also reads entry 0.
    if (!(x > 0.0f)) {
        return values_[0];
    }
    const float position = x * kLastPosition;
    // Because x is below 1 here, i is at most 127 and i + 1 stays inside the table; for example x
    // = 0.5 gives i = 64 with no fraction.
    const int i = static_cast<int>(position);
    return values_[i] + (values_[i + 1] - values_[i]) * (position - static_cast<float>(i));
}

} // namespace sorrel::engine
