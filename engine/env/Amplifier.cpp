#include "engine/env/Amplifier.h"

namespace sorrel::engine {

namespace {

constexpr float kMostCompensation = 2.02f;
constexpr float kAttenuatorScale = 3.0f;

} // namespace

float Amplifier::resonanceCompensation(float resonance)
{
    const float q = resonance + 1.0f;
    return q > kMostCompensation ? kMostCompensation : (q > 1.0f ? q : 1.0f);
}

MixGains Amplifier::mixGains(float unisonSpread, float attenuatorGain)
{
    // At no spread both sums meet in the centre; at full spread they swap sides.
    const float h = (1.0f - unisonSpread) * 0.5f;
    return {1.0f - h, h, attenuatorGain * kAttenuatorScale};
}

} // namespace sorrel::engine
