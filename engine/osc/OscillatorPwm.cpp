/*
 * Steps a phase downward once per call, wrapping below 0, and reads it as a 0..1 triangle.
 */
#include "engine/osc/OscillatorPwm.h"

namespace sorrel::engine {

void OscillatorPwm::advance(float rate)
{
    phase_ -= rate;
    if (phase_ < 0.0f) {
        phase_ += 1.0f;
    }
}

float OscillatorPwm::triangle() const
{
    return phase_ >= 0.5f ? 2.0f * phase_ - 1.0f : 1.0f - 2.0f * phase_;
}

} // namespace sorrel::engine
