/*
 * Supplies the per-voice stage functions and their bodies. ControlRateVoices runs once per control
 * tick: it refreshes the shared oscillator and amplifier frames, then retunes the oscillator and
 * filter of every active group in use. RunVoices steps each active group's envelope, renders
 * oscillator, filter and amplifier, and writes the mix to dsp.mix_. VoicePass and ControlRatePass
 * only look up a function pointer built at compile time, clamping out-of-range switches and kernel
 * sets to the nearest valid entry.
 */
#include "engine/voice/SorlVoiceStages.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "engine/core/SorlDsp.h"
#include "engine/core/SorlLaneVector.h"

namespace {

using Bank = CSorlControlBank;

constexpr float kKeyTrackPivot = 48.0f;
constexpr float kPwmSweep = 512.0f;        // table steps at the top of the PWM triangle
constexpr float kMgPitchRange = 24.0f;     // semitones
constexpr float kMgCutoffRange = 38.4f;    // cutoff positions
constexpr float kCentredVcaGain = 0.5f;

// The two external inputs' offsets from neutral, each times its amount.
struct ExternalInputs {
    float input1;
    float input2;

    // The amounts are neutral at their rest value.
    float Times(const Bank& bank, Bank::Entry amount1, Bank::Entry amount2) const
    {
        return input1 * bank.FromRest(amount1) + input2 * bank.FromRest(amount2);
    }
};

// A plain loop: std::any_of unrolls into more code than the usual first-group hit needs.
bool AnyGroupActive(CSorlVoices& voices)
{
    for (const SorlVoiceGroup& group : voices.GroupsInUse()) {
        if (group.activeMask != 0) {
            return true;
        }
    }
    return false;
}

// std::clamp to 0..1 on four lanes, NaN included.
SorlLaneFloats ClampLikeStd(SorlLaneFloats v)
{
    const SorlLaneFloats zero{};
    const SorlLaneFloats one = SorlSplat(1.0f);
    // A NaN lane fails both comparisons and comes back as it is; otherwise 1.3 gives 1 and -0.2
    // gives 0.
    return v < zero ? zero : (one < v ? one : v);
}

} // namespace

CSorlVoiceStages::Stage CSorlVoiceStages::VoicePass(int wave, int subOctaves, int vcaMode, bool mgToVca,
                                                    SorlKernelSet kernels)
{
    // One pass per oscillator variant and amplifier variant, built at compile time for each kernel
    // set.
    constexpr int kCount = CSorlOscillator::kVariantCount * kAmplifierVariants;
    constexpr auto kVariants = std::make_integer_sequence<int, kCount>();
    static constexpr std::array<Stage, kCount> kStages[kKernelSetCount] = {VoicePasses<kKernelsBaseline>(kVariants),
                                                                          VoicePasses<kKernelsAvx2>(kVariants)};
    // The index must match the decoding in VoicePasses: wave 1, sub octaves 2, vcaMode 1 and
    // mgToVca give oscillator kSubSettings + 2, amplifier 3, and entry oscillator *
    // kAmplifierVariants + 3.
    const int oscillator = std::clamp(wave, 0, CSorlOscillator::kWaveCount - 1) * CSorlOscillator::kSubSettings +
                           std::clamp(subOctaves, 0, CSorlOscillator::kSubSettings - 1);
    const int amplifier = 2 * std::clamp(vcaMode, 0, 1) + (mgToVca ? 1 : 0);
    return kStages[std::clamp(static_cast<int>(kernels), 0, kKernelSetCount - 1)]
                  [oscillator * kAmplifierVariants + amplifier];
}

CSorlVoiceStages::Stage CSorlVoiceStages::ControlRatePass(SorlKernelSet kernels)
{
    static constexpr std::array<Stage, kKernelSetCount> kStages{
        SorlKernel<kKernelsBaseline, &ControlRateVoices, CSorlDsp&>,
        SorlKernel<kKernelsAvx2, &ControlRateVoices, CSorlDsp&>,
    };
    return kStages[std::clamp(static_cast<int>(kernels), 0, kKernelSetCount - 1)];
}

void CSorlVoiceStages::ControlRateVoices(CSorlDsp& dsp)
{
    const Bank& bank = dsp.controls_;
    const SorlSettings& settings = dsp.settings_;
    const SorlMgOutputs& mg = dsp.mg_.Outputs();
    const ExternalInputs external{bank.FromRest(Bank::kExtInput1), bank.FromRest(Bank::kExtInput2)};

    dsp.pwm_.Advance(settings.pwmRate);
    // External modulation of pulse width, MG depth and cutoff enters at twice the weight of the
    // VCA gain term.
    dsp.oscillatorFrame_.pulseWidth =
        bank.Current(Bank::kPulseWidth) +
        2.0f * external.Times(bank, Bank::kExtMod1PulseWidth, Bank::kExtMod2PulseWidth);
    dsp.oscillatorFrame_.pwmSweep = kPwmSweep * dsp.pwm_.Triangle();

    const float mgDepth = bank.FromRest(Bank::kMgLevel) +
                          2.0f * external.Times(bank, Bank::kExtMod1MgLevel, Bank::kExtMod2MgLevel);
    const bool mgToVco = settings.mgDestination == kMgToVco;
    const bool mgToVcf = settings.mgDestination == kMgToVcf;

    const float resonance = bank.FromRest(Bank::kResonance);

    SorlAmplifierFrame& amplifier = dsp.amplifierFrame_;
    const float vcaGain = kCentredVcaGain + external.Times(bank, Bank::kExtMod1VcaGain, Bank::kExtMod2VcaGain);
    const float compensation = CSorlAmplifier::ResonanceCompensation(resonance);
    // Compared bit for bit rather than with ==, so a NaN equal to the stored NaN counts as
    // unchanged and 0 against -0 counts as changed; the version rises only on a change and wraps
    // from UINT32_MAX to 1, never back to 0.
    if (std::bit_cast<std::uint32_t>(vcaGain) != std::bit_cast<std::uint32_t>(amplifier.vcaGain) ||
        std::bit_cast<std::uint32_t>(compensation) != std::bit_cast<std::uint32_t>(amplifier.compensation)) {
        amplifier.vcaGain = vcaGain;
        amplifier.compensation = compensation;
        amplifier.version = amplifier.version == UINT32_MAX ? 1 : amplifier.version + 1;
    }
    // mgDepth is not part of the versioned pair and is written every tick.
    amplifier.mgDepth = mgDepth;

    // The frames above are read by voices starting before the next tick; the
    // per-voice terms below only by active groups.
    if (!AnyGroupActive(dsp.voices_)) {
        return;
    }

    const SorlPitchControls pitchControls{bank.Current(Bank::kPitchBendRange), bank.Current(Bank::kPitchBend),
                                          bank.Current(Bank::kModulationWheel), bank.Current(Bank::kVibratoInt),
                                          bank.Current(Bank::kTune),           mg.triangle,
                                          settings.octaveOffset,               settings.transpose};
    const float pitchOffset = CSorlOscillator::PitchOffset(pitchControls);
    // With the MG routed elsewhere the sweep is 0, so depth * pitchSweep below vanishes even where
    // a voice's own MG offset makes depth nonzero.
    const float pitchSweep = mgToVco ? mg.triangle * kMgPitchRange * mg.smoothedFade : 0.0f;
    const float pitchDepth = mgToVco ? mgDepth : 0.0f;

    // The MG terms reach the cutoff only when the MG destination is the VCF.
    const SorlCutoffControls cutoffControls{
        bank.FromRest(Bank::kKbdTrack),
        bank.FromRest(Bank::kEgIntensity),
        bank.FromRest(Bank::kCutoff) +
            2.0f * external.Times(bank, Bank::kExtMod1Cutoff, Bank::kExtMod2Cutoff),
        mgToVcf ? mg.triangle * kMgCutoffRange * mg.smoothedFade : 0.0f,
        mgToVcf ? mgDepth : 0.0f,
    };
    for (SorlVoiceGroup& group : dsp.voices_.GroupsInUse()) {
        if (group.activeMask == 0) {
            continue;
        }
        const SorlLaneFloats note = __builtin_convertvector(SorlLoadLanes(group.note), SorlLaneFloats);
        const SorlLaneFloats scale = SorlLoadLanes(group.scaleOffset);
        const SorlLaneFloats analog = SorlLoadLanes(group.analogOffset);
        // Each lane adds its MG level offset, fixed at note start, to the shared depth and is
        // clamped to 0..1: a shared 0.8 with an offset of 0.3 gives 1.
        const SorlLaneFloats depth = ClampLikeStd(pitchDepth + SorlLoadLanes(group.amplifier.mgOffset));
        SorlVoiceGroup::Floats pitch;
        SorlVoiceGroup::Floats keyDistance;
        SorlVoiceGroup::Floats cutoffOffset;
        // Pitch in semitones: note plus unison detune, pitch-class and analog offsets, the lane's
        // MG sweep and the shared pitch offset.
        SorlStoreLanes(pitch, note + SorlLoadLanes(group.detune) + scale + analog + depth * pitchSweep + pitchOffset);
        // Keyboard tracking measures from note 48 and leaves out the analog offset: note 60 with a
        // scale offset of 0.5 gives 12.5.
        SorlStoreLanes(keyDistance, note - kKeyTrackPivot + scale);
        // The analog offset also shifts the cutoff, together with the voice's fixed external VCF
        // offsets.
        SorlStoreLanes(cutoffOffset, analog + SorlLoadLanes(group.cutoffOffset));
        CSorlOscillator::Tune(group.oscillator, pitch, dsp.rates_);
        const SorlVoiceGroup::Floats position = CSorlFilter::CutoffPosition(
            cutoffControls, keyDistance, group.envelope.level, cutoffOffset, group.amplifier.mgOffset);
        CSorlFilter::Tune(group.filter, position, resonance, dsp.rates_.filter);
    }
}

template <int Wave, int SubOctaves, int VcaMode, bool MgToVca>
void CSorlVoiceStages::RunVoices(CSorlDsp& dsp)
{
    // The oscillator renderer is chosen at compile time from the switch settings.
    constexpr CSorlOscillator::Variant render = CSorlOscillator::VariantFor(Wave, SubOctaves);
    // A group can only be active while its voices count as non-idle, but
    // the pass does not rely on the caller for that.
    if (!AnyGroupActive(dsp.voices_)) {
        // With no active group the mix is set to silence, so no sample from the previous pass
        // lingers.
        dsp.mix_ = {};
        return;
    }
    const SorlEnvelopeRates& envelopeRates = dsp.envelopeRates_;
    SorlAmplifierFrame& frame = dsp.amplifierFrame_;
    if constexpr (MgToVca) {
        const SorlMgOutputs& mg = dsp.mg_.Outputs();
        // Only the MG-to-VCA passes refresh the sweep; the others leave the frame's mgSweep as it
        // was.
        frame.mgSweep = mg.smoothedTriangle * mg.smoothedFade;
    }
    const float* saturation = dsp.rates_.filter.Saturation();
    SorlAmplifierSum sum;
    // Each group goes through the whole chain at once, so its lanes stay in
    // registers. A group's envelope events touch only its own voices, and a
    // group left without active voices holds no sounding one: so this order
    // sounds the same as stepping every envelope first.
    const std::span<SorlVoiceGroup> groups = dsp.voices_.GroupsInUse();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SorlVoiceGroup& group = groups[g];
        if (group.activeMask == 0) {
            continue;
        }
        // The envelope step may report lanes whose fade ended or whose steal fade is done; the
        // bookkeeping runs before rendering, so a stolen voice already plays its pending note in
        // this step.
        const SorlEnvelopeEvents events = CSorlEnvelope::Step(group.envelope, envelopeRates);
        if ((events.finished | events.stolen) != 0) {
            dsp.voices_.CompleteEnvelopeEvents(static_cast<int>(g), events);
            // Finishing voices may empty the group, and then it neither renders nor adds to the
            // sum.
            if (group.activeMask == 0) {
                continue;
            }
        }
        render(group.oscillator, dsp.oscillatorFrame_, dsp.wavetables_);
        CSorlFilter::Process(group.filter, group.oscillator.output, saturation);
        const bool settled = group.envelope.settledWith == envelopeRates.version;
        CSorlAmplifier::AddGroup<VcaMode, MgToVca>(frame, group.amplifier, group.envelope, settled,
                                                   CSorlFilter::Output(group.filter), dsp.vca_, sum);
    }
    // The mix is taken only while some voice is non-idle; otherwise the output is silence whatever
    // the sum holds.
    dsp.mix_ = dsp.voices_.NonIdleCount() > 0 ? CSorlAmplifier::Mix(sum, dsp.mixGains_) : SorlStereo{};
}
