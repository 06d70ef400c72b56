/*
 * Gives the resonance compensation gain and folds the lane sums into one stereo sample,
 * crossfading the sides by the unison spread and scaling by three times the attenuator gain.
 */
#include "env/SorlAmplifier.h"

namespace {

constexpr float kMostCompensation = 2.02f;
constexpr float kAttenuatorScale = 3.0f;

float Flushed(float x)
{
    return (x + 1.0f) - 1.0f;
}

} // namespace

float CSorlAmplifier::ResonanceCompensation(float resonance)
{
    const float q = resonance + 1.0f;
    // Clamps resonance + 1 to the range 1..2.02, so 0.5 gives 1.5 and 3 gives 2.02.
    return q > kMostCompensation ? kMostCompensation : (q > 1.0f ? q : 1.0f);
}

SorlStereo CSorlAmplifier::Mix(const SorlAmplifierSum& sum, float unisonSpread, float attenuatorGain)
{
    float left = 0.0f;
    float right = 0.0f;
    for (int lane = 0; lane < SorlAmplifierLanes::kLanes; ++lane) {
        left += sum.left[lane];
        right += sum.right[lane];
    }
    // At no spread both sums meet in the centre; at full spread they swap sides.
    const float h = (1.0f - unisonSpread) * 0.5f;
    const float w = attenuatorGain * kAttenuatorScale;
    return {Flushed(((1.0f - h) * right + h * left) * w), Flushed((h * right + (1.0f - h) * left) * w)};
}
