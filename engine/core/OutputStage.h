// Last stage before the host's buffers: volume, the Output Switch level, the
// pan law, a hard clamp and a 20 ms gain ramp for muting and resuming.
#pragma once

#include <algorithm>

#include "engine/core/Stereo.h"

namespace sorrel::engine {

class OutputStage {
public:
    void setSampleRate(float sampleRate);
    void setOutputSwitch(float value);
    void setMute(bool flag);
    void setRampGain(float gain);

    float level() const { return level_; }
    bool muted() const { return muted_; }
    float rampGain() const { return rampGain_; }

    // volume and pan are the control bank's current values (volume + 1 and
    // pan 0..2); they hold until the next call. The Output Switch level
    // counts from then, too.
    void setLevels(float volume, float pan);
    // Advances the ramp by one sample. Inline: it runs every sample.
    Stereo render(Stereo effect)
    {
        const float left = std::clamp(leftGain_ * effect.left, -1.0f, 1.0f);
        const float right = std::clamp(rightGain_ * effect.right, -1.0f, 1.0f);
        advanceRamp();
        const float gain = rampGain_ * rampGain_;
        return {gain * left, gain * right};
    }

private:
    // Below this the ramp is exactly 0, so a muted output is true silence.
    static constexpr float kRampFloor = 0.00001f;

    void advanceRamp()
    {
        if (muted_) {
            rampGain_ -= rampStep_;
            if (rampGain_ < kRampFloor) {
                rampGain_ = 0.0f;
            }
        } else {
            rampGain_ += rampStep_;
            if (rampGain_ > 1.0f) {
                rampGain_ = 1.0f;
            }
        }
    }

    float leftGain_ = 0.0f;
    float rightGain_ = 0.0f;

    float level_ = 1.0f;
    float rampGain_ = 0.0f;
    float rampStep_ = 0.0f;
    bool muted_ = false;
};

} // namespace sorrel::engine
