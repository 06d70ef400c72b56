// The amplifier and voice mix: weights each voice's filter output by its
// envelope or gate through the VCA curve, applies the external and MG
// modulation of the VCA and the resonance compensation, and sums the voices
// into a stereo pair. One function per VCA mode and MG routing, so the
// per-sample path tests neither.
#pragma once

#include <array>
#include <cstdint>

#include "engine/env/SorlEnvelope.h"
#include "engine/core/SorlKernelSet.h"
#include "engine/core/SorlLaneVector.h"
#include "engine/core/SorlStereo.h"
#include "engine/env/SorlVcaTable.h"

// One group's amplifier lanes; part of the voice group record. All are
// fixed at voice start.
struct alignas(16) SorlAmplifierLanes {
    static constexpr int kLanes = 4;

    std::array<float, kLanes> vcaOffset{}; // the voice's two external VCA-gain offsets
    std::array<float, kLanes> mgOffset{};  // the voice's two external MG-level offsets
    std::array<std::int32_t, kLanes> side{}; // 0 both sides, 1 left sum only, 2 right sum only
    // Amplitudes kept while the group's envelopes stay settled, and the
    // frame version they were worked out with (0: none kept).
    std::array<float, kLanes> amplitude{};
    std::uint32_t amplitudeFor = 0;
};

// Values shared by all voices, constant between control ticks except the
// MG sweep.
struct SorlAmplifierFrame {
    float vcaGain = 0.5f;      // 0.5 plus the global external VCA terms
    float compensation = 1.0f; // from ResonanceCompensation
    float mgSweep = 0.0f;      // smoothed MG triangle times the smoothed delay fade
    float mgDepth = 0.0f;      // global MG depth before the voices' own offsets
    // Changes whenever vcaGain or compensation does; never 0.
    std::uint32_t version = 1;
};

// The mix's weights, from the unison spread and the attenuator gain.
struct SorlMixGains {
    float crossed = 0.5f; // weight of the sum meant for the other side
    float own = 0.5f;     // weight of the side's own sum
    float gain = 0.0f;
};

// Running sums of the voices, lane by lane; Mix folds them.
struct alignas(16) SorlAmplifierSum {
    std::array<float, SorlAmplifierLanes::kLanes> left{};
    std::array<float, SorlAmplifierLanes::kLanes> right{};
};

class CSorlAmplifier {
public:
    static constexpr int kVariantCount = 4;

    using Floats = std::array<float, SorlAmplifierLanes::kLanes>;
    // Adds one group's weighted filter outputs to the sum.
    using Variant = void (*)(const SorlAmplifierFrame&, const SorlAmplifierLanes&, const SorlEnvelopeLanes&,
                             const Floats& signal, const CSorlVcaTable&, SorlAmplifierSum&);

    // vcaMode 0 Gate, 1 EG; mgToVca when the MG destination is the VCA.
    // Usable at compile time, so a caller can inline the variant.
    static constexpr Variant VariantFor(int vcaMode, bool mgToVca);

    // Gain making up for the level resonance takes away; resonance 0..6.
    static float ResonanceCompensation(float resonance);

    // The mix pair: both sums folded towards the centre by the unison
    // spread (0..1) and scaled by the attenuator gain.
    static SorlMixGains MixGains(float unisonSpread, float attenuatorGain);
    // Inline: it ends every voice pass.
    static SorlStereo Mix(const SorlAmplifierSum& sum, const SorlMixGains& gains)
    {
        float left = 0.0f;
        float right = 0.0f;
        for (int lane = 0; lane < SorlAmplifierLanes::kLanes; ++lane) {
            left += sum.left[lane];
            right += sum.right[lane];
        }
        // Adding and taking away 1 flushes what would be denormal.
        return {((gains.crossed * right + gains.own * left) * gains.gain + 1.0f) - 1.0f,
                ((gains.own * right + gains.crossed * left) * gains.gain + 1.0f) - 1.0f};
    }

    // One group through the variant for the VCA mode (0 Gate, 1 EG) and MG
    // routing. While its envelopes are settled and the frame keeps its
    // version, the amplitudes are the same every sample, so the group keeps
    // them; the MG's sweep changes them every sample, so that routing keeps
    // none.
    template <int VcaMode, bool MgToVca>
    static SORL_KERNEL_BODY void AddGroup(const SorlAmplifierFrame& frame, SorlAmplifierLanes& lanes,
                                          const SorlEnvelopeLanes& envelope, bool settled, const Floats& signal,
                                          const CSorlVcaTable& vca, SorlAmplifierSum& sum)
    {
        constexpr bool kGateMode = VcaMode == 0;
        if (MgToVca || !settled) {
            lanes.amplitudeFor = 0;
            Add(Amplitudes<kGateMode, MgToVca>(frame, lanes, envelope, vca), lanes, signal, sum);
            return;
        }
        if (lanes.amplitudeFor != frame.version) {
            SorlStoreLanes(lanes.amplitude, Amplitudes<kGateMode, MgToVca>(frame, lanes, envelope, vca));
            lanes.amplitudeFor = frame.version;
        }
        Add(SorlLoadLanes(lanes.amplitude), lanes, signal, sum);
    }

private:
    static constexpr float kVcaSteps = CSorlVcaTable::kLastEntry;
    static constexpr float kSilentSteps = 0.00001f;
    static constexpr float kLeastVcaGain = 0.00001f;
    static constexpr std::int32_t kLeftOnly = 1;
    static constexpr std::int32_t kRightOnly = 2;

    static SorlLaneFloats VcaCurve(SorlLaneFloats level, const CSorlVcaTable& vca)
    {
        const SorlLaneFloats steps = level * kVcaSteps;
        // Lanes at or above full level (and NaN lanes, silenced below) read a
        // valid cell; they take the full gain instead.
        const SorlLaneFloats inRange = steps < SorlSplat(kVcaSteps) ? steps : SorlLaneFloats{};
        const SorlLaneFloats held = inRange > SorlLaneFloats{} ? inRange : SorlLaneFloats{};
        const SorlLaneInts cell = __builtin_convertvector(held, SorlLaneInts);
        const SorlLaneFloats fraction = held - __builtin_convertvector(cell, SorlLaneFloats);
        const SorlLaneFloats curve = SorlInterpolateLanes(vca.Data(), cell, fraction);
        const SorlLaneFloats full = SorlSplat(1.0f);
        const SorlLaneFloats silent{};
        return steps > SorlSplat(kSilentSteps) ? (steps < SorlSplat(kVcaSteps) ? curve : full) : silent;
    }

    template <bool GateMode, bool MgToVca>
    static SORL_KERNEL_BODY SorlLaneFloats Amplitudes(const SorlAmplifierFrame& frame, const SorlAmplifierLanes& lanes,
                                                      const SorlEnvelopeLanes& envelope, const CSorlVcaTable& vca)
    {
        const SorlLaneFloats gain =
            SorlClampLanes(SorlSplat(frame.vcaGain) + SorlLoadLanes(lanes.vcaOffset), kLeastVcaGain, 1.0f);
        SorlLaneFloats level = SorlLoadLanes(GateMode ? envelope.gate : envelope.level);
        if constexpr (MgToVca) {
            const SorlLaneFloats depth =
                SorlClampLanes(SorlSplat(frame.mgDepth) + SorlLoadLanes(lanes.mgOffset), 0.0f, 1.0f);
            level = (depth * frame.mgSweep + 1.0f) * level;
        }
        return VcaCurve(level, vca) * (gain * frame.compensation);
    }

    template <bool GateMode, bool MgToVca>
    static SORL_KERNEL_BODY void AddVoices(const SorlAmplifierFrame& frame, const SorlAmplifierLanes& lanes,
                                           const SorlEnvelopeLanes& envelope, const Floats& signal,
                                           const CSorlVcaTable& vca, SorlAmplifierSum& sum)
    {
        Add(Amplitudes<GateMode, MgToVca>(frame, lanes, envelope, vca), lanes, signal, sum);
    }

    static SORL_KERNEL_BODY void Add(SorlLaneFloats amp, const SorlAmplifierLanes& lanes, const Floats& signal,
                                     SorlAmplifierSum& sum)
    {
        // Selected rather than multiplied, so a silent lane adds exactly nothing.
        const SorlLaneFloats y = amp != SorlLaneFloats{} ? amp * SorlLoadLanes(signal) : SorlLaneFloats{};

        const SorlLaneInts side = SorlLoadLanes(lanes.side);
        const SorlLaneFloats zero{};
        SorlStoreLanes(sum.left, SorlLoadLanes(sum.left) + (side != kRightOnly ? y : zero));
        SorlStoreLanes(sum.right, SorlLoadLanes(sum.right) + (side != kLeftOnly ? y : zero));
    }

    // Indexed by 2 * VCA mode + MG routing.
    static constexpr Variant kVariants[kVariantCount] = {
        &AddVoices<true, false>,
        &AddVoices<true, true>,
        &AddVoices<false, false>,
        &AddVoices<false, true>,
    };
};

constexpr CSorlAmplifier::Variant CSorlAmplifier::VariantFor(int vcaMode, bool mgToVca)
{
    const int mode = vcaMode < 0 ? 0 : (vcaMode > 1 ? 1 : vcaMode);
    return kVariants[2 * mode + (mgToVca ? 1 : 0)];
}
