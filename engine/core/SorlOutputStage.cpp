/*
 * Sets the gains the per-sample render applies: a ramp step from the sample rate, the Output
 * Switch level from one of three steps, and left and right gains from the volume, the switch level
 * and a squared pan law.
 */
#include "engine/core/SorlOutputStage.h"

#include <algorithm>
#include <array>

#include "engine/core/SorlSwitchPosition.h"

namespace {

constexpr float kRampSeconds = 0.02f;

constexpr std::array<float, 2> kSwitchThresholds{0.25f, 0.75f};
constexpr std::array<float, 3> kSwitchLevels{0.0f, 0.090909f, 1.0f};

float PanGain(float distance)
{
    return std::min(distance * distance, 1.0f);
}

} // namespace

void CSorlOutputStage::SetSampleRate(float sampleRate)
{
    // At 44100 Hz the step is 1/882, so a full ramp from 0 to 1 takes 882 samples.
    rampStep_ = 1.0f / (kRampSeconds * sampleRate);
}

void CSorlOutputStage::SetOutputSwitch(float value)
{
    level_ = kSwitchLevels[SorlSwitchPosition(value, kSwitchThresholds)];
}

void CSorlOutputStage::SetMute(bool flag)
{
    muted_ = flag;
}

void CSorlOutputStage::SetRampGain(float gain)
{
    rampGain_ = gain;
}

void CSorlOutputStage::SetLevels(float volume, float pan)
{
    // With pan at centre (1.0), both sides get PanGain(1) = 1. With pan at 0, the left side gets
    // min(4, 1) = 1 and the right side gets 0.
    const float v = (volume - 1.0f) * level_;
    leftGain_ = v * PanGain(2.0f - pan);
    rightGain_ = v * PanGain(pan);
}
