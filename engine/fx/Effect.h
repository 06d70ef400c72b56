// The stereo effect after the voice mix: Off, Chorus, Phase or Ensemble on
// two modulated delay lines, each mode ending in a cubic soft limiter. A
// mode change fades the old mode out and the new one in, 20 ms each way.
// Each mode is its own instantiation of process, so the engine keeps the
// active mode's processor and runs no mode test per sample.
#pragma once

#include <array>
#include <utility>

#include "engine/core/KernelSet.h"
#include "engine/core/LaneVector.h"
#include "engine/fx/DelayLine.h"
#include "engine/core/Stereo.h"

namespace sorrel::engine {

struct RateTables;

// Values read from the controls each sample.
struct EffectControls {
    float rate = 0.0f;          // chorus and phase modulator, cycles per sample
    float ensembleDepth = 0.0f; // ensemble modulation depth in samples
    float spread = 0.0f;        // FX Spread squared, 0..1
};

class Effect {
public:
    enum Mode : int { kOff, kChorus, kPhase, kEnsemble, kModeCount };

    // The rate-dependent constants are read from rates as they are when
    // each sample runs.
    explicit Effect(const RateTables& rates);

    // Empty lines, modulators at their start, mode Off at full level.
    void reset();

    // Starts the change to mode; a change still pending is replaced, and a
    // fade already under way continues from its present level.
    void select(int mode);

    // One sample of mode Active. Returns true when the fade has reached
    // silence and the pending mode takes over from the next sample.
    template <int Active>
    bool process(Stereo in, const EffectControls& controls, Stereo& out);

    // process of a mode, built for a kernel set; every set gives the same output.
    using Processor = bool (*)(Effect&, Stereo, const EffectControls&, Stereo&);
    static Processor processorFor(int mode, KernelSet kernels);

    int activeMode() const { return active_; }
    int pendingMode() const { return pending_; }
    // -1..1; the gain is its square, and the old mode runs while it is negative.
    float fadePosition() const { return fade_; }

private:
    template <int Active>
    static SORL_KERNEL_BODY bool run(Effect& effect, Stereo in, const EffectControls& controls,
                                     Stereo& out);
    template <KernelSet Kernels, int... Modes>
    static constexpr std::array<Processor, kModeCount> processors(std::integer_sequence<int, Modes...>);

    // Lanes 0 and 1 carry the left and right channel, or the three taps of
    // one side; the spare lanes compute alongside and are never heard.
    using Lanes = LaneFloats;

    Lanes off(Lanes in) const;
    Lanes chorus(Lanes in, const EffectControls& controls);
    Lanes phase(Lanes in, const EffectControls& controls);
    Lanes ensemble(const EffectControls& controls);

    // The modulator's left and right phases after one step.
    Lanes stepModulator(const EffectControls& controls);
    // Left line in lane 0, right line in lane 1.
    Lanes modulatedRead(Lanes phase, float centre, float depth);
    Lanes readChannels(Lanes delay) const;
    bool stepFade(Stereo& out);

    const RateTables& rates_;
    DelayLine left_;
    DelayLine right_;
    int writeIndex_ = DelayLine::kLength - 1;

    float modulatorPhase_ = 0.0f;
    // Per channel: the smoothed triangle, and the dry and wet high-passes'
    // last inputs and outputs.
    Lanes smoothedTriangle_{};
    Lanes dryInput_{};
    Lanes dryOutput_{};
    Lanes wetInput_{};
    Lanes wetOutput_{};
    // Per tap, on the left side.
    Lanes slowPhases_{};
    Lanes fastPhases_{};

    float fade_ = 1.0f;
    int active_ = kOff;
    int pending_ = kOff;
    bool switchPending_ = false;
};

} // namespace sorrel::engine
