// The stereo effect after the voice mix: Off, Chorus, Phase or Ensemble on
// two modulated delay lines, each mode ending in a cubic soft limiter. A
// mode change fades the old mode out and the new one in, 20 ms each way.
// Each mode is its own instantiation of Process, so the engine keeps the
// active mode's processor and runs no mode test per sample.
#pragma once

#include <array>
#include <utility>

#include "engine/core/SorlKernelSet.h"
#include "engine/core/SorlLaneVector.h"
#include "engine/fx/SorlDelayLine.h"
#include "engine/core/SorlStereo.h"

struct CSorlRateTables;

// Values read from the controls each sample.
struct SorlEffectControls {
    float rate = 0.0f;          // chorus and phase modulator, cycles per sample
    float ensembleDepth = 0.0f; // ensemble modulation depth in samples
    float spread = 0.0f;        // FX Spread squared, 0..1
};

class CSorlEffect {
public:
    enum Mode : int { kOff, kChorus, kPhase, kEnsemble, kModeCount };

    // The rate-dependent constants are read from rates as they are when
    // each sample runs.
    explicit CSorlEffect(const CSorlRateTables& rates);

    // Empty lines, modulators at their start, mode Off at full level.
    void Reset();

    // Starts the change to mode; a change still pending is replaced, and a
    // fade already under way continues from its present level.
    void Select(int mode);

    // One sample of mode Active. Returns true when the fade has reached
    // silence and the pending mode takes over from the next sample.
    template <int Active>
    bool Process(SorlStereo in, const SorlEffectControls& controls, SorlStereo& out);

    // Process of a mode, built for a kernel set; every set gives the same output.
    using Processor = bool (*)(CSorlEffect&, SorlStereo, const SorlEffectControls&, SorlStereo&);
    static Processor ProcessorFor(int mode, SorlKernelSet kernels);

    int ActiveMode() const { return active_; }
    int PendingMode() const { return pending_; }
    // -1..1; the gain is its square, and the old mode runs while it is negative.
    float FadePosition() const { return fade_; }

private:
    template <int Active>
    static SORL_KERNEL_BODY bool Run(CSorlEffect& effect, SorlStereo in, const SorlEffectControls& controls,
                                     SorlStereo& out);
    template <SorlKernelSet Kernels, int... Modes>
    static constexpr std::array<Processor, kModeCount> Processors(std::integer_sequence<int, Modes...>);

    // Lanes 0 and 1 carry the left and right channel, or the three taps of
    // one side; the spare lanes compute alongside and are never heard.
    using Lanes = SorlLaneFloats;

    Lanes Off(Lanes in) const;
    Lanes Chorus(Lanes in, const SorlEffectControls& controls);
    Lanes Phase(Lanes in, const SorlEffectControls& controls);
    Lanes Ensemble(const SorlEffectControls& controls);

    // The modulator's left and right phases after one step.
    Lanes StepModulator(const SorlEffectControls& controls);
    // Left line in lane 0, right line in lane 1.
    Lanes ModulatedRead(Lanes phase, float centre, float depth);
    Lanes ReadChannels(Lanes delay) const;
    bool StepFade(SorlStereo& out);

    const CSorlRateTables& rates_;
    CSorlDelayLine left_;
    CSorlDelayLine right_;
    int writeIndex_ = CSorlDelayLine::kLength - 1;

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
