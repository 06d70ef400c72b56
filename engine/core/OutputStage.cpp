/*
 * Computes the gains that render applies to every sample: the Output Switch level, the pan-law
 * channel gains and the ramp step used for muting.
 */
#include "engine/core/OutputStage.h"

#include <algorithm>
#include <array>

#include "engine/core/SwitchPosition.h"

namespace sorrel::engine {

namespace {

constexpr float kRampSeconds = 0.02f;

constexpr std::array<float, 2> kSwitchThresholds{0.25f, 0.75f};
constexpr std::array<float, 3> kSwitchLevels{0.0f, 0.090909f, 1.0f};

float panGain(float distance)
{
    // Pan 0..2 enters as distance; the centre, 1, gives full gain on both sides, and pan 0 gives
    // left 4 clamped to 1 and right 0.
    return std::min(distance * distance, 1.0f);
}

} // namespace

void OutputStage::setSampleRate(float sampleRate)
{
    // At 48000 Hz a full ramp takes 960 samples; until this is called the step is 0 and the ramp
    // stays where it is.
    rampStep_ = 1.0f / (kRampSeconds * sampleRate);
}

void OutputStage::setOutputSwitch(float value)
{
    // Three positions: silent, about -21 dB, and full level.
    level_ = kSwitchLevels[switchPosition(value, kSwitchThresholds)];
}

void OutputStage::setMute(bool flag)
{
    muted_ = flag;
}

void OutputStage::setRampGain(float gain)
{
    rampGain_ = gain;
}

void OutputStage::setLevels(float volume, float pan)
{
    // The bank stores volume + 1, so subtracting 1 recovers the volume before the switch level
    // scales it.
    const float v = (volume - 1.0f) * level_;
    leftGain_ = v * panGain(2.0f - pan);
    rightGain_ = v * panGain(pan);
}

} // namespace sorrel::engine
