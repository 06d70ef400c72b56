/*
 * Produces the stereo effect one sample per Process call. Run stores both inputs in the delay
 * lines at writeIndex_, lets the mode fixed at compile time read them back, limits the result and,
 * while a mode change is under way, scales it by the fade before stepping writeIndex_ down. Select
 * only records the pending mode and turns the fade towards silence. The mode changes inside
 * StepFade, and Run's true result is the caller's cue to take the new mode's processor from
 * ProcessorFor. Chorus and Phase share modulatorPhase_ and smoothedTriangle_.
 */
#include "engine/fx/SorlEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SorlRateTables.h"

namespace {

using Lanes = SorlLaneFloats;

// Every mode meets the limiter at two thirds, where the cubic curve's
// slope is 1.5, so small signals keep unity gain.
constexpr float kHeadroom = 0.66666f;
constexpr float kWetDryMix = 0.75f;
constexpr float kEnsembleSpreadShare = 0.666667f;
// Ensemble phases run in -2..2; one cycle is 4. The fourth lane is spare.
constexpr float kPhaseTop = 2.0f;
constexpr float kPhaseCycle = 4.0f;
// The taps are spaced by 4/3, a third of the cycle, and the spare fourth lane starts at 0.
constexpr Lanes kEnsembleStartPhases{0.6666667f, -0.6666667f, -2.0f, 0.0f};
constexpr float kSlowTapDepth = 0.499966f;
constexpr float kFastTapDepth = 0.041663814f;

Lanes Flushed(Lanes x)
{
    // Rounding through 1 turns any lane smaller than about 3e-8 in size into exactly 0, so
    // decaying states stop instead of sinking into denormals.
    return (x + 1.0f) - 1.0f;
}

// Clamped as std::clamp does, so a NaN passes through.
Lanes Limited(Lanes y)
{
    const Lanes low = SorlSplat(-1.0f);
    const Lanes high = SorlSplat(1.0f);
    const Lanes clamped = y < low ? low : (high < y ? high : y);
    // The result is unity at ±1 and flat there; for example, y = 0.5 gives 0.6875, and y = 2 is
    // clamped to 1 and gives 1.
    return 1.5f * clamped - 0.5f * clamped * clamped * clamped;
}

// 0 at phase 0, 1 at phase 0.5, 0 at phase 1.
Lanes Triangle(Lanes phase)
{
    // By the code, phase 0 gives 1, 0.25 gives 0.5, 0.5 gives 0 and 0.75 gives 0.5.
    return phase >= SorlSplat(0.5f) ? 2.0f * phase - 1.0f : 1.0f - 2.0f * phase;
}

// Close to 1 + sin(pi x / 2) for x := |p| - 1, 0..2 over a cycle.
Lanes Shaper(Lanes p)
{
    const Lanes x = (p < Lanes{} ? -p : p) - 1.0f;
    const Lanes x2 = x * x;
    // Traced values: p = 0 gives about 0, p = ±1 about 1, and p = ±2 about 2, with x running
    // -1..1.
    return 1.0000676f + x * (1.5703204f + x2 * (-0.6421143f + x2 * 0.07186159f));
}

Lanes Wrapped(Lanes phase)
{
    // Only one cycle is removed, so phases stay in -2..2 only for additions between 0 and 4.
    return phase > SorlSplat(kPhaseTop) ? phase - kPhaseCycle : phase;
}

Lanes HighPassed(Lanes in, float pole, Lanes& previousInput, Lanes& output)
{
    // At DC the output decays to 0, because x - previousInput is 0; at Nyquist the (pole+1)/2
    // input scale makes the gain exactly 1.
    const Lanes x = in * (pole + 1.0f) * 0.5f;
    output = Flushed(pole * output + x - previousInput);
    previousInput = x;
    return output;
}

} // namespace

CSorlEffect::CSorlEffect(const CSorlRateTables& rates) : rates_(rates)
{
    Reset();
}

void CSorlEffect::Reset()
{
    left_.Clear();
    right_.Clear();
    // This is the top index, because Run writes first and then counts down, wrapping 0 back to
    // 4095.
    writeIndex_ = CSorlDelayLine::kLength - 1;
    modulatorPhase_ = 0.0f;
    smoothedTriangle_ = Lanes{};
    dryInput_ = Lanes{};
    dryOutput_ = Lanes{};
    wetInput_ = Lanes{};
    wetOutput_ = Lanes{};
    slowPhases_ = kEnsembleStartPhases;
    fastPhases_ = kEnsembleStartPhases;
    fade_ = 1.0f;
    active_ = kOff;
    pending_ = kOff;
    switchPending_ = false;
}

void CSorlEffect::Select(int mode)
{
    // An out-of-range mode is clamped, so 9 selects kEnsemble; selecting the mode already active
    // still fades out and back in.
    pending_ = std::clamp(mode, 0, kModeCount - 1);
    // A fade-in under way turns round at its present level; a fade-out
    // carries on towards the switch.
    if (fade_ > 0.0f) {
        // A fade-in at 0.4 becomes -0.4, and its gain of 0.16 keeps falling rather than jumping.
        fade_ = -fade_;
    }
    switchPending_ = true;
}

template <int Active>
bool CSorlEffect::Run(CSorlEffect& effect, SorlStereo in, const SorlEffectControls& controls, SorlStereo& out)
{
    const Lanes x = Flushed(Lanes{in.left, in.right, 0.0f, 0.0f});
    effect.left_.Write(effect.writeIndex_, x[0]);
    effect.right_.Write(effect.writeIndex_, x[1]);

    Lanes y;
    if constexpr (Active == kOff) {
        y = effect.Off(x);
    } else if constexpr (Active == kChorus) {
        y = effect.Chorus(x, controls);
    } else if constexpr (Active == kPhase) {
        y = effect.Phase(x, controls);
    } else {
        static_assert(Active == kEnsemble);
        y = effect.Ensemble(controls);
    }
    const Lanes limited = Limited(y);
    out = {limited[0], limited[1]};

    // StepFade runs only while fade_ differs from 1; clamping in StepFade returns fade_ to exactly
    // 1 once a fade-in ends.
    const bool switched = effect.fade_ != 1.0f && effect.StepFade(out);
    // The index moves only after the mode has read, so every read this sample is measured from the
    // sample just written.
    effect.writeIndex_ = effect.writeIndex_ == 0 ? CSorlDelayLine::kLength - 1 : effect.writeIndex_ - 1;
    return switched;
}

template <int Active>
bool CSorlEffect::Process(SorlStereo in, const SorlEffectControls& controls, SorlStereo& out)
{
    return Run<Active>(*this, in, controls, out);
}

template bool CSorlEffect::Process<CSorlEffect::kOff>(SorlStereo, const SorlEffectControls&, SorlStereo&);
template bool CSorlEffect::Process<CSorlEffect::kChorus>(SorlStereo, const SorlEffectControls&, SorlStereo&);
template bool CSorlEffect::Process<CSorlEffect::kPhase>(SorlStereo, const SorlEffectControls&, SorlStereo&);
template bool CSorlEffect::Process<CSorlEffect::kEnsemble>(SorlStereo, const SorlEffectControls&, SorlStereo&);

template <SorlKernelSet Kernels, int... Modes>
constexpr std::array<CSorlEffect::Processor, CSorlEffect::kModeCount> CSorlEffect::Processors(
    std::integer_sequence<int, Modes...>)
{
    // The pack expands to one entry per mode in Mode order, so the array index equals the mode
    // number.
    return {SorlKernel<Kernels, &Run<Modes>, CSorlEffect&, SorlStereo, const SorlEffectControls&, SorlStereo&>...};
}

CSorlEffect::Processor CSorlEffect::ProcessorFor(int mode, SorlKernelSet kernels)
{
    constexpr auto kModes = std::make_integer_sequence<int, kModeCount>();
    static constexpr std::array<Processor, kModeCount> kProcessors[kKernelSetCount] = {
        Processors<kKernelsBaseline>(kModes), Processors<kKernelsAvx2>(kModes)};
    return kProcessors[std::clamp(static_cast<int>(kernels), 0, kKernelSetCount - 1)]
                      [std::clamp(mode, 0, kModeCount - 1)];
}

bool CSorlEffect::StepFade(SorlStereo& out)
{
    // The gain comes from fade_ before it steps, so the sample that triggers the switch is still
    // scaled by the old fade.
    const float gain = fade_ * fade_;
    out.left *= gain;
    out.right *= gain;
    fade_ = std::min(fade_ + rates_.effectFadeStep, 1.0f);
    // A fade-out ends on the first sample at which fade_ is no longer negative; the new mode then
    // rises from a gain near 0 to 1.
    if (fade_ >= 0.0f && switchPending_) {
        active_ = pending_;
        switchPending_ = false;
        return true;
    }
    return false;
}

CSorlEffect::Lanes CSorlEffect::Off(Lanes in) const
{
    // Two thirds times the limiter's slope of 1.5 leaves small signals at about unity.
    return kHeadroom * in;
}

CSorlEffect::Lanes CSorlEffect::StepModulator(const SorlEffectControls& controls)
{
    modulatorPhase_ -= controls.rate;
    // One wrap keeps the phase in 0..1 only while the rate is below 1 cycle per sample.
    if (modulatorPhase_ < 0.0f) {
        modulatorPhase_ += 1.0f;
    }
    // Spread holds the right channel up to half a cycle behind.
    float right = modulatorPhase_ - 0.5f * controls.spread;
    // For example, phase 0.1 with spread 0.5 gives -0.15, which wraps to 0.85.
    if (right < 0.0f) {
        right += 1.0f;
    }
    return Lanes{modulatorPhase_, right, 0.0f, 0.0f};
}

CSorlEffect::Lanes CSorlEffect::ReadChannels(Lanes delay) const
{
    const CSorlDelayLine::Positions at = CSorlDelayLine::ReadPositions(writeIndex_, delay);
    // The positions are worked out for all four lanes, but only the left line's lane 0 and the
    // right line's lane 1 are used.
    const std::array<float, 2> left = left_.Pair(at, 0);
    const std::array<float, 2> right = right_.Pair(at, 1);
    const Lanes here{left[0], right[0], 0.0f, 0.0f};
    const Lanes next{left[1], right[1], 0.0f, 0.0f};
    return here + (next - here) * at.fraction;
}

CSorlEffect::Lanes CSorlEffect::ModulatedRead(Lanes phase, float centre, float depth)
{
    const Lanes target = Triangle(phase);
    // Each lane eases towards its triangle by the rate table's pole; the delay is then smoothed
    // value times depth plus centre, held inside the line.
    smoothedTriangle_ = target + (smoothedTriangle_ - target) * rates_.effectSmoothingPole;
    return ReadChannels(smoothedTriangle_ * depth + centre);
}

CSorlEffect::Lanes CSorlEffect::Chorus(Lanes in, const SorlEffectControls& controls)
{
    const Lanes wet = ModulatedRead(StepModulator(controls), rates_.chorusCentre, rates_.chorusDepth);
    const Lanes dry = HighPassed(in, rates_.effectDryHighPass, dryInput_, dryOutput_);
    const Lanes wetHigh = HighPassed(wet, rates_.effectWetHighPass, wetInput_, wetOutput_);
    // About half the dry signal and a third of the wet.
    return kHeadroom * Flushed(kWetDryMix * (kHeadroom * wetHigh + dry));
}

CSorlEffect::Lanes CSorlEffect::Phase(Lanes in, const SorlEffectControls& controls)
{
    // After the limiter's slope, small signals leave as 0.75 of the dry input plus 0.75 of the
    // delayed signal.
    const Lanes wet = ModulatedRead(StepModulator(controls), rates_.phaseCentre, rates_.phaseDepth);
    // Equal parts dry and delayed: notches that sweep with the delay.
    return kHeadroom * Flushed(kWetDryMix * (wet + in));
}

CSorlEffect::Lanes CSorlEffect::Ensemble(const SorlEffectControls& controls)
{
    // Three taps 120 degrees apart, each swept by a slow and a fast
    // modulator; the right taps run ahead by two thirds of the spread.
    const float offset = controls.spread * kEnsembleSpreadShare;
    slowPhases_ = Wrapped(slowPhases_ + rates_.ensembleSlowIncrement);
    fastPhases_ = Wrapped(fastPhases_ + rates_.ensembleFastIncrement);
    const Lanes slowRight = Wrapped(slowPhases_ + offset);
    const Lanes fastRight = Wrapped(fastPhases_ + offset);
    const float depth = controls.ensembleDepth;
    // Both terms lie in about 0..2, so a tap's delay runs from about 0 up to about 1.08 times
    // depth samples.
    const Lanes delayLeft = (kSlowTapDepth * Shaper(slowPhases_) + kFastTapDepth * Shaper(fastPhases_)) * depth;
    const Lanes delayRight = (kSlowTapDepth * Shaper(slowRight) + kFastTapDepth * Shaper(fastRight)) * depth;
    const Lanes left = left_.Read(CSorlDelayLine::ReadPositions(writeIndex_, delayLeft));
    const Lanes right = right_.Read(CSorlDelayLine::ReadPositions(writeIndex_, delayRight));
    // Each side's taps summed in order, from 0.
    const Lanes sum = ((Lanes{} + Lanes{left[0], right[0]}) + Lanes{left[1], right[1]}) + Lanes{left[2], right[2]};
    // Each tap reaches the output at two thirds after the limiter's slope of 1.5, and lanes 2 and
    // 3 of the sum stay 0.
    return kHeadroom * Flushed(kHeadroom * sum);
}
