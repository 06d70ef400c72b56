/*
 * Builds the per-voice stage functions and runs them on the engine. voicePass and controlRatePass
 * each pick a prebuilt function from a compile-time table, indexed by kernel set and, for the
 * voice pass, by a flat number made of the oscillator and amplifier switch settings.
 * controlRateVoices first refreshes the shared oscillator and amplifier frames, then retunes the
 * oscillator and filter of each active group. runVoices steps each active group's envelope, lets
 * Voices finish or restart the voices it reports, renders oscillator, filter and amplifier into
 * one sum, and writes the mix to the engine.
 */
#include "engine/voice/VoiceStages.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/LaneVector.h"

namespace sorrel::engine {

namespace {

using Bank = ControlBank;

// keyDistance is note minus this plus the scale offset, so note 48 with no scale offset gives 0
// and note 60 gives 12.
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
    float times(const Bank& bank, Bank::Entry amount1, Bank::Entry amount2) const
    {
        // fromRest gives an amount's offset from its rest value, so an amount at rest adds nothing
        // whatever its input; input1 0.5 with amount1 0.2 from rest and amount2 at rest gives 0.1.
        return input1 * bank.fromRest(amount1) + input2 * bank.fromRest(amount2);
    }
};

// A plain loop: std::any_of unrolls into more code than the usual first-group hit needs.
bool anyGroupActive(Voices& voices)
{
    // Only the layout's groups are looked at, so groups past the layout never count as active.
    for (const VoiceGroup& group : voices.groupsInUse()) {
        if (group.activeMask != 0) {
            return true;
        }
    }
    return false;
}

// std::clamp to 0..1 on four lanes, NaN included.
LaneFloats clampLikeStd(LaneFloats v)
{
    const LaneFloats zero{};
    const LaneFloats one = splat(1.0f);
    // Both comparisons are false for a NaN lane, so it passes through unchanged; below 0 becomes 0
    // and above 1 becomes 1.
    return v < zero ? zero : (one < v ? one : v);
}

} // namespace

VoiceStages::Stage VoiceStages::voicePass(int wave, int subOctaves, int vcaMode, bool mgToVca,
                                                    KernelSet kernels)
{
    // One pass per oscillator variant for each amplifier variant, and one such row per kernel set.
    constexpr int kCount = Oscillator::kVariantCount * kAmplifierVariants;
    constexpr auto kVariants = std::make_integer_sequence<int, kCount>();
    static constexpr std::array<Stage, kCount> kStages[kKernelSetCount] = {VoicePasses<kKernelsBaseline>(kVariants),
                                                                          VoicePasses<kKernelsAvx2>(kVariants)};
    // Out-of-range switches are clamped rather than rejected; with three sub settings, wave 2 and
    // sub 1 give oscillator variant 7.
    const int oscillator = std::clamp(wave, 0, Oscillator::kWaveCount - 1) * Oscillator::kSubSettings +
                           std::clamp(subOctaves, 0, Oscillator::kSubSettings - 1);
    // EG mode with the MG routed to the VCA gives 2 * 1 + 1 = 3; VoicePasses decodes the same
    // layout with Variant % 2 and Variant % kAmplifierVariants / 2.
    const int amplifier = 2 * std::clamp(vcaMode, 0, 1) + (mgToVca ? 1 : 0);
    // An unknown kernel set falls back to the nearest valid one.
    return kStages[std::clamp(static_cast<int>(kernels), 0, kKernelSetCount - 1)]
                  [oscillator * kAmplifierVariants + amplifier];
}

VoiceStages::Stage VoiceStages::controlRatePass(KernelSet kernels)
{
    static constexpr std::array<Stage, kKernelSetCount> kStages{
        kernel<kKernelsBaseline, &controlRateVoices, Engine&>,
        kernel<kKernelsAvx2, &controlRateVoices, Engine&>,
    };
    return kStages[std::clamp(static_cast<int>(kernels), 0, kKernelSetCount - 1)];
}

void VoiceStages::controlRateVoices(Engine& dsp)
{
    const Bank& bank = dsp.controls_;
    const Settings& settings = dsp.settings_;
    const MgOutputs& mg = dsp.mg_.outputs();
    // Read once per call and shared by every times() below.
    const ExternalInputs external{bank.fromRest(Bank::kExtInput1), bank.fromRest(Bank::kExtInput2)};

    dsp.pwm_.advance(settings.pwmRate);
    // Pulse width is the knob plus twice the external contribution; the triangle is read only
    // after advance so it reflects this tick.
    dsp.oscillatorFrame_.pulseWidth =
        bank.current(Bank::kPulseWidth) +
        2.0f * external.times(bank, Bank::kExtMod1PulseWidth, Bank::kExtMod2PulseWidth);
    dsp.oscillatorFrame_.pwmSweep = kPwmSweep * dsp.pwm_.triangle();

    // Computed even when the MG goes to neither VCO nor VCF, since the amplifier frame takes it on
    // every call.
    const float mgDepth = bank.fromRest(Bank::kMgLevel) +
                          2.0f * external.times(bank, Bank::kExtMod1MgLevel, Bank::kExtMod2MgLevel);
    const bool mgToVco = settings.mgDestination == kMgToVco;
    const bool mgToVcf = settings.mgDestination == kMgToVcf;

    const float resonance = bank.fromRest(Bank::kResonance);

    AmplifierFrame& amplifier = dsp.amplifierFrame_;
    const float vcaGain = kCentredVcaGain + external.times(bank, Bank::kExtMod1VcaGain, Bank::kExtMod2VcaGain);
    const float compensation = Amplifier::resonanceCompensation(resonance);
    // Compared by bit pattern, so a repeated NaN counts as unchanged and a change between +0 and
    // -0 counts as a change; the version moves only on a real change, and wraps from UINT32_MAX to
    // 1 so it never returns to 0.
    if (std::bit_cast<std::uint32_t>(vcaGain) != std::bit_cast<std::uint32_t>(amplifier.vcaGain) ||
        std::bit_cast<std::uint32_t>(compensation) != std::bit_cast<std::uint32_t>(amplifier.compensation)) {
        amplifier.vcaGain = vcaGain;
        amplifier.compensation = compensation;
        amplifier.version = amplifier.version == UINT32_MAX ? 1 : amplifier.version + 1;
    }
    amplifier.mgDepth = mgDepth;

    // The frames above are read by voices starting before the next tick; the
    // per-voice terms below only by active groups.
    if (!anyGroupActive(dsp.voices_)) {
        return;
    }

    const PitchControls pitchControls{bank.current(Bank::kPitchBendRange), bank.current(Bank::kPitchBend),
                                          bank.current(Bank::kModulationWheel), bank.current(Bank::kVibratoInt),
                                          bank.current(Bank::kTune),           mg.triangle,
                                          settings.octaveOffset,               settings.transpose};
    const float pitchOffset = Oscillator::pitchOffset(pitchControls);
    // Zero unless the MG goes to the VCO, which removes the per-lane depth * pitchSweep term below
    // whatever the voice's MG offset is.
    const float pitchSweep = mgToVco ? mg.triangle * kMgPitchRange * mg.smoothedFade : 0.0f;
    const float pitchDepth = mgToVco ? mgDepth : 0.0f;

    const CutoffControls cutoffControls{
        bank.fromRest(Bank::kKbdTrack),
        bank.fromRest(Bank::kEgIntensity),
        bank.fromRest(Bank::kCutoff) +
            2.0f * external.times(bank, Bank::kExtMod1Cutoff, Bank::kExtMod2Cutoff),
        mgToVcf ? mg.triangle * kMgCutoffRange * mg.smoothedFade : 0.0f,
        mgToVcf ? mgDepth : 0.0f,
    };
    for (VoiceGroup& group : dsp.voices_.groupsInUse()) {
        if (group.activeMask == 0) {
            continue;
        }
        // Integer notes converted lane by lane to float.
        const LaneFloats note = __builtin_convertvector(loadLanes(group.note), LaneFloats);
        const LaneFloats scale = loadLanes(group.scaleOffset);
        const LaneFloats analog = loadLanes(group.analogOffset);
        // Per-voice depth is the global depth plus the voice's fixed MG offset, clamped to 0..1;
        // 0.8 plus 0.3 gives 1.0.
        const LaneFloats depth = clampLikeStd(pitchDepth + loadLanes(group.amplifier.mgOffset));
        VoiceGroup::Floats pitch;
        VoiceGroup::Floats keyDistance;
        VoiceGroup::Floats cutoffOffset;
        // Note 60, detune -0.1, scale 0, analog 0.02, depth 0.5 times sweep 2 and pitchOffset 0
        // give 60.92 semitones.
        storeLanes(pitch, note + loadLanes(group.detune) + scale + analog + depth * pitchSweep + pitchOffset);
        storeLanes(keyDistance, note - kKeyTrackPivot + scale);
        // The same analog drift that moves the pitch also moves the cutoff, added to the external
        // offsets fixed at voice start.
        storeLanes(cutoffOffset, analog + loadLanes(group.cutoffOffset));
        Oscillator::tune(group.oscillator, pitch, dsp.rates_);
        const VoiceGroup::Floats position = Filter::cutoffPosition(
            cutoffControls, keyDistance, group.envelope.level, cutoffOffset, group.amplifier.mgOffset);
        Filter::tune(group.filter, position, resonance, dsp.rates_.filter);
    }
}

template <int Wave, int SubOctaves, int VcaMode, bool MgToVca>
void VoiceStages::runVoices(Engine& dsp)
{
    // Chosen at compile time, so the render call below carries no test of the wave or sub setting.
    constexpr Oscillator::Variant render = Oscillator::variantFor(Wave, SubOctaves);
    // A group can only be active while its voices count as non-idle, but
    // the pass does not rely on the caller for that.
    if (!anyGroupActive(dsp.voices_)) {
        // Clearing the mix keeps the last block's output from repeating once every group is empty.
        dsp.mix_ = {};
        return;
    }
    const EnvelopeRates& envelopeRates = dsp.envelopeRates_;
    AmplifierFrame& frame = dsp.amplifierFrame_;
    if constexpr (MgToVca) {
        const MgOutputs& mg = dsp.mg_.outputs();
        // Only builds routing the MG to the VCA write the sweep; the others leave the field as it
        // was last set.
        frame.mgSweep = mg.smoothedTriangle * mg.smoothedFade;
    }
    // Fetched once and shared by every group's filter.
    const float* saturation = dsp.rates_.filter.saturation();
    AmplifierSum sum;
    // Each group goes through the whole chain at once, so its lanes stay in
    // registers. A group's envelope events touch only its own voices, and a
    // group left without active voices holds no sounding one: so this order
    // sounds the same as stepping every envelope first.
    const std::span<VoiceGroup> groups = dsp.voices_.groupsInUse();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        VoiceGroup& group = groups[g];
        if (group.activeMask == 0) {
            continue;
        }
        const EnvelopeEvents events = Envelope::step(group.envelope, envelopeRates);
        // Finishing can clear the group's mask and stealing begins pending notes, so the mask is
        // read again before rendering.
        if ((events.finished | events.stolen) != 0) {
            dsp.voices_.completeEnvelopeEvents(static_cast<int>(g), events);
            if (group.activeMask == 0) {
                continue;
            }
        }
        render(group.oscillator, dsp.oscillatorFrame_, dsp.wavetables_);
        Filter::process(group.filter, group.oscillator.output, saturation);
        // The envelope counts as settled when the rate version it recorded matches the current
        // one.
        const bool settled = group.envelope.settledWith == envelopeRates.version;
        Amplifier::AddGroup<VcaMode, MgToVca>(frame, group.amplifier, group.envelope, settled,
                                                   Filter::output(group.filter), dsp.vca_, sum);
    }
    // With no non-idle voice the output is silence even if the sum holds values.
    dsp.mix_ = dsp.voices_.nonIdleCount() > 0 ? Amplifier::mix(sum, dsp.mixGains_) : Stereo{};
}

} // namespace sorrel::engine
