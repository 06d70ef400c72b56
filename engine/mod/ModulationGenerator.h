// The modulation generator: one triangle LFO shared by all voices, with a
// delay after which it fades in. Its phase counts down, so a restart at
// phase 0 begins at the triangle's positive peak.
#pragma once

#include "engine/mod/MgOutputs.h"

namespace sorrel::engine {

// Per-sample coefficients the generator steps with.
struct MgRates {
    float increment = 0.0f;     // cycles per sample, free or tempo-synced
    float delayLength = 0.0f;   // samples before the fade-in starts
    float fadePole = 0.0f;      // 48.4 ms fade-in
    float smoothingPole = 0.0f; // 1 ms smoothing of the triangle and the fade
};

class ModulationGenerator {
public:
    // Inline: it runs every sample.
    void step(const MgRates& rates)
    {
        phase_ -= rates.increment;
        if (phase_ < 0.0) {
            phase_ += 1.0;
        } else if (phase_ >= 1.0) {
            phase_ -= 1.0; // a negative synced rate runs the phase upwards
        }

        const int delay = static_cast<int>(rates.delayLength);
        if (++delayCounter_ >= delay) {
            delayCounter_ = delay;
            fade_ = rates.fadePole * fade_ + (1.0f - rates.fadePole);
        }
        outputs_.smoothedFade = smoothed(outputs_.smoothedFade, fade_, rates.smoothingPole);

        const auto phase = static_cast<float>(phase_);
        outputs_.triangle = phase >= 0.5f ? 4.0f * phase - 3.0f : 1.0f - 4.0f * phase;
        outputs_.smoothedTriangle = smoothed(outputs_.smoothedTriangle, outputs_.triangle, rates.smoothingPole);
    }

    // Silences the generator until its delay has passed again; the phase
    // runs on.
    void restartDelay();
    void setPhase(float phase) { phase_ = phase; }

    const MgOutputs& outputs() const { return outputs_; }
    // 0..1, for the editor's lamp.
    float lamp() const { return 0.5f * outputs_.triangle + 0.5f; }
    float phase() const { return static_cast<float>(phase_); }
    float fade() const { return fade_; }

private:
    static float smoothed(float previous, float input, float pole)
    {
        // Adding and taking away 1 flushes what would decay into denormals.
        return ((pole * previous + (1.0f - pole) * input) + 1.0f) - 1.0f;
    }

    // Double precision keeps the slowest rates (0.05 Hz at high sample
    // rates) exact to well within a percent.
    double phase_ = 0.0;
    int delayCounter_ = 0;
    float fade_ = 0.0f;
    MgOutputs outputs_;
};

} // namespace sorrel::engine
