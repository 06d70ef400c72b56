/*
 * Runs the stereo effect one sample at a time. Each process<Mode> writes the input into both delay
 * lines at the shared write index, computes the mode, passes it through the cubic limiter, applies
 * any mode-change fade and then moves the write index down one. select only records a pending mode
 * and turns the fade; the switch happens inside a later process call, whose true result tells the
 * caller to take the new mode's processor from processorFor. Chorus and phase share one modulator
 * and triangle smoother, while ensemble keeps its own tap phases.
 */
#include "engine/fx/Effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RateTables.h"

namespace sorrel::engine {

namespace {

using Lanes = LaneFloats;

// Every mode meets the limiter at two thirds, where the cubic curve's
// slope is 1.5, so small signals keep unity gain.
constexpr float kHeadroom = 0.66666f;
constexpr float kWetDryMix = 0.75f;
// At full spread the right taps lead by 0.666667 of the phase cycle of 4, which is one sixth of a
// cycle.
constexpr float kEnsembleSpreadShare = 0.666667f;
// Ensemble phases run in -2..2; one cycle is 4. The fourth lane is spare.
constexpr float kPhaseTop = 2.0f;
constexpr float kPhaseCycle = 4.0f;
// Successive taps sit 4/3 apart, a third of the cycle of 4: 0.667, -0.667 and -2, which is the
// same point as 2.
constexpr Lanes kEnsembleStartPhases{0.6666667f, -0.6666667f, -2.0f, 0.0f};
constexpr float kSlowTapDepth = 0.499966f;
constexpr float kFastTapDepth = 0.041663814f;

// Adding and removing 1 rounds each lane to the precision of numbers near 1, so a value smaller
// than about 3e-8 in size, denormals included, comes out as exactly 0.
Lanes flushed(Lanes x)
{
    return (x + 1.0f) - 1.0f;
}

// Clamped as std::clamp does, so a NaN passes through.
Lanes limited(Lanes y)
{
    const Lanes low = splat(-1.0f);
    const Lanes high = splat(1.0f);
    const Lanes clamped = y < low ? low : (high < y ? high : y);
    // An odd cubic with slope 1.5 at 0 and slope 0 at ±1, where it reaches ±1; for example, 0.5
    // gives 0.75 - 0.0625 = 0.6875, and anything beyond ±1 gives ±1.
    return 1.5f * clamped - 0.5f * clamped * clamped * clamped;
}

// 0 at phase 0, 1 at phase 0.5, 0 at phase 1.
Lanes triangle(Lanes phase)
{
    // Traced through the code: phases 0 and 1 give 1, 0.25 gives 0.5 and 0.5 gives 0, so the
    // result stays in 0..1 for phases in 0..1.
    return phase >= splat(0.5f) ? 2.0f * phase - 1.0f : 1.0f - 2.0f * phase;
}

// Close to 1 + sin(pi x / 2) for x := |p| - 1, 0..2 over a cycle.
Lanes shaper(Lanes p)
{
    const Lanes x = (p < Lanes{} ? -p : p) - 1.0f;
    const Lanes x2 = x * x;
    // p = 0 gives about 0, p = ±1 about 1.00007 and p = ±2 about 2.0001, so a phase in -2..2
    // yields a factor of about 0..2.
    return 1.0000676f + x * (1.5703204f + x2 * (-0.6421143f + x2 * 0.07186159f));
}

Lanes wrapped(Lanes phase)
{
    return phase > splat(kPhaseTop) ? phase - kPhaseCycle : phase;
}

Lanes highPassed(Lanes in, float pole, Lanes& previousInput, Lanes& output)
{
    // This is a one-pole high-pass: a constant input settles to 0, while at the Nyquist rate the
    // input scale (pole+1)/2 times 2/(1+pole) gives a gain of exactly 1.
    const Lanes x = in * (pole + 1.0f) * 0.5f;
    output = flushed(pole * output + x - previousInput);
    previousInput = x;
    return output;
}

} // namespace

Effect::Effect(const RateTables& rates) : rates_(rates)
{
    reset();
}

void Effect::reset()
{
    left_.clear();
    right_.clear();
    // The index counts down from the top; run writes there before reading, so a delay of 0 reads
    // the current sample.
    writeIndex_ = DelayLine::kLength - 1;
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

void Effect::select(int mode)
{
    pending_ = std::clamp(mode, 0, kModeCount - 1);
    // A fade-in under way turns round at its present level; a fade-out
    // carries on towards the switch.
    if (fade_ > 0.0f) {
        // From full level, 1 becomes -1, so the gain (fade_ squared) starts at 1 and falls as
        // stepFade raises fade_ towards 0.
        fade_ = -fade_;
    }
    switchPending_ = true;
}

template <int Active>
bool Effect::run(Effect& effect, Stereo in, const EffectControls& controls, Stereo& out)
{
    const Lanes x = flushed(Lanes{in.left, in.right, 0.0f, 0.0f});
    effect.left_.write(effect.writeIndex_, x[0]);
    effect.right_.write(effect.writeIndex_, x[1]);

    Lanes y;
    if constexpr (Active == kOff) {
        y = effect.off(x);
    } else if constexpr (Active == kChorus) {
        y = effect.chorus(x, controls);
    } else if constexpr (Active == kPhase) {
        y = effect.phase(x, controls);
    } else {
        static_assert(Active == kEnsemble);
        y = effect.ensemble(controls);
    }
    const Lanes bounded = limited(y);
    out = {bounded[0], bounded[1]};

    // The short-circuit skips stepFade at steady full level; after a fade-in, std::min leaves
    // fade_ at exactly 1, so this test turns off again.
    const bool switched = effect.fade_ != 1.0f && effect.stepFade(out);
    effect.writeIndex_ = effect.writeIndex_ == 0 ? DelayLine::kLength - 1 : effect.writeIndex_ - 1;
    return switched;
}

template <int Active>
bool Effect::process(Stereo in, const EffectControls& controls, Stereo& out)
{
    return run<Active>(*this, in, controls, out);
}

template bool Effect::process<Effect::kOff>(Stereo, const EffectControls&, Stereo&);
template bool Effect::process<Effect::kChorus>(Stereo, const EffectControls&, Stereo&);
template bool Effect::process<Effect::kPhase>(Stereo, const EffectControls&, Stereo&);
template bool Effect::process<Effect::kEnsemble>(Stereo, const EffectControls&, Stereo&);

template <KernelSet Kernels, int... Modes>
constexpr std::array<Effect::Processor, Effect::kModeCount> Effect::processors(
    std::integer_sequence<int, Modes...>)
{
    return {kernel<Kernels, &run<Modes>, Effect&, Stereo, const EffectControls&, Stereo&>...};
}

Effect::Processor Effect::processorFor(int mode, KernelSet kernels)
{
    constexpr auto kModes = std::make_integer_sequence<int, kModeCount>();
    // Built once, with one row per listed kernel set, indexed by kernel set and then by mode, both
    // clamped into range.
    static constexpr std::array<Processor, kModeCount> kProcessors[kKernelSetCount] = {
        processors<kKernelsBaseline>(kModes), processors<kKernelsAvx2>(kModes)};
    return kProcessors[std::clamp(static_cast<int>(kernels), 0, kKernelSetCount - 1)]
                      [std::clamp(mode, 0, kModeCount - 1)];
}

bool Effect::stepFade(Stereo& out)
{
    // The gain is taken before the step; with a step of 0.01, a fade from -1 takes 100 samples to
    // reach 0 and 100 more to reach 1.
    const float gain = fade_ * fade_;
    out.left *= gain;
    out.right *= gain;
    fade_ = std::min(fade_ + rates_.effectFadeStep, 1.0f);
    if (fade_ >= 0.0f && switchPending_) {
        active_ = pending_;
        switchPending_ = false;
        return true;
    }
    return false;
}

Effect::Lanes Effect::off(Lanes in) const
{
    // Through the limiter's small-signal slope of 1.5 this gives a gain of about 0.99999.
    return kHeadroom * in;
}

Effect::Lanes Effect::stepModulator(const EffectControls& controls)
{
    modulatorPhase_ -= controls.rate;
    if (modulatorPhase_ < 0.0f) {
        modulatorPhase_ += 1.0f;
    }
    // Spread holds the right channel up to half a cycle behind.
    float right = modulatorPhase_ - 0.5f * controls.spread;
    // For example, phase 0.2 with spread 1 gives -0.3, which wraps to 0.7.
    if (right < 0.0f) {
        right += 1.0f;
    }
    return Lanes{modulatorPhase_, right, 0.0f, 0.0f};
}

Effect::Lanes Effect::readChannels(Lanes delay) const
{
    const DelayLine::Positions at = DelayLine::readPositions(writeIndex_, delay);
    // Each line is needed at one lane only, so the left line is read at lane 0 and the right line
    // at lane 1.
    const std::array<float, 2> left = left_.Pair(at, 0);
    const std::array<float, 2> right = right_.Pair(at, 1);
    const Lanes here{left[0], right[0], 0.0f, 0.0f};
    const Lanes next{left[1], right[1], 0.0f, 0.0f};
    return here + (next - here) * at.fraction;
}

Effect::Lanes Effect::modulatedRead(Lanes phase, float centre, float depth)
{
    const Lanes target = triangle(phase);
    // One-pole smoothing of the triangle per lane; the delay in samples is the smoothed value
    // times depth plus centre, held by readPositions in 0..4095.
    smoothedTriangle_ = target + (smoothedTriangle_ - target) * rates_.effectSmoothingPole;
    return readChannels(smoothedTriangle_ * depth + centre);
}

Effect::Lanes Effect::chorus(Lanes in, const EffectControls& controls)
{
    const Lanes wet = modulatedRead(stepModulator(controls), rates_.chorusCentre, rates_.chorusDepth);
    const Lanes dry = highPassed(in, rates_.effectDryHighPass, dryInput_, dryOutput_);
    const Lanes wetHigh = highPassed(wet, rates_.effectWetHighPass, wetInput_, wetOutput_);
    // About half the dry signal and a third of the wet.
    return kHeadroom * flushed(kWetDryMix * (kHeadroom * wetHigh + dry));
}

Effect::Lanes Effect::phase(Lanes in, const EffectControls& controls)
{
    const Lanes wet = modulatedRead(stepModulator(controls), rates_.phaseCentre, rates_.phaseDepth);
    // Equal parts dry and delayed: notches that sweep with the delay.
    return kHeadroom * flushed(kWetDryMix * (wet + in));
}

Effect::Lanes Effect::ensemble(const EffectControls& controls)
{
    // Three taps 120 degrees apart, each swept by a slow and a fast
    // modulator; the right taps run ahead by two thirds of the spread.
    const float offset = controls.spread * kEnsembleSpreadShare;
    slowPhases_ = wrapped(slowPhases_ + rates_.ensembleSlowIncrement);
    fastPhases_ = wrapped(fastPhases_ + rates_.ensembleFastIncrement);
    const Lanes slowRight = wrapped(slowPhases_ + offset);
    const Lanes fastRight = wrapped(fastPhases_ + offset);
    const float depth = controls.ensembleDepth;
    // Delays span about 0 to 1.08 times depth samples: each shaper term lies in about 0..2,
    // weighted by the slow and fast tap depths.
    const Lanes delayLeft = (kSlowTapDepth * shaper(slowPhases_) + kFastTapDepth * shaper(fastPhases_)) * depth;
    const Lanes delayRight = (kSlowTapDepth * shaper(slowRight) + kFastTapDepth * shaper(fastRight)) * depth;
    const Lanes left = left_.read(DelayLine::readPositions(writeIndex_, delayLeft));
    const Lanes right = right_.read(DelayLine::readPositions(writeIndex_, delayRight));
    // Each side's taps summed in order, from 0.
    const Lanes sum = ((Lanes{} + Lanes{left[0], right[0]}) + Lanes{left[1], right[1]}) + Lanes{left[2], right[2]};
    // Lane 0 holds the left sum and lane 1 the right; each tap reaches the output at about 0.444,
    // or 0.667 after the limiter's slope.
    return kHeadroom * flushed(kHeadroom * sum);
}

} // namespace sorrel::engine
