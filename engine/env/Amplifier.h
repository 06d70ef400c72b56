// The amplifier and voice mix: weights each voice's filter output by its
// envelope or gate through the VCA curve, applies the external and MG
// modulation of the VCA and the resonance compensation, and sums the voices
// into a stereo pair. One function per VCA mode and MG routing, so the
// per-sample path tests neither.
#pragma once

#include <array>
#include <cstdint>

#include "engine/env/Envelope.h"
#include "engine/core/KernelSet.h"
#include "engine/core/LaneVector.h"
#include "engine/core/Stereo.h"
#include "engine/env/VcaTable.h"

namespace sorrel::engine {

// One group's amplifier lanes; part of the voice group record. All are
// fixed at voice start.
struct alignas(16) AmplifierLanes {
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
struct AmplifierFrame {
    float vcaGain = 0.5f;      // 0.5 plus the global external VCA terms
    float compensation = 1.0f; // from resonanceCompensation
    float mgSweep = 0.0f;      // smoothed MG triangle times the smoothed delay fade
    float mgDepth = 0.0f;      // global MG depth before the voices' own offsets
    // Changes whenever vcaGain or compensation does; never 0.
    std::uint32_t version = 1;
};

// The mix's weights, from the unison spread and the attenuator gain.
struct MixGains {
    float crossed = 0.5f; // weight of the sum meant for the other side
    float own = 0.5f;     // weight of the side's own sum
    float gain = 0.0f;
};

// Running sums of the voices, lane by lane; mix folds them.
struct alignas(16) AmplifierSum {
    std::array<float, AmplifierLanes::kLanes> left{};
    std::array<float, AmplifierLanes::kLanes> right{};
};

class Amplifier {
public:
    static constexpr int kVariantCount = 4;

    using Floats = std::array<float, AmplifierLanes::kLanes>;
    // Adds one group's weighted filter outputs to the sum.
    using Variant = void (*)(const AmplifierFrame&, const AmplifierLanes&, const EnvelopeLanes&,
                             const Floats& signal, const VcaTable&, AmplifierSum&);

    // vcaMode 0 Gate, 1 EG; mgToVca when the MG destination is the VCA.
    // Usable at compile time, so a caller can inline the variant.
    static constexpr Variant variantFor(int vcaMode, bool mgToVca);

    // Gain making up for the level resonance takes away; resonance 0..6.
    static float resonanceCompensation(float resonance);

    // The mix pair: both sums folded towards the centre by the unison
    // spread (0..1) and scaled by the attenuator gain.
    static MixGains mixGains(float unisonSpread, float attenuatorGain);
    // Inline: it ends every voice pass.
    static Stereo mix(const AmplifierSum& sum, const MixGains& gains)
    {
        float left = 0.0f;
        float right = 0.0f;
        for (int lane = 0; lane < AmplifierLanes::kLanes; ++lane) {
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
    static SORL_KERNEL_BODY void AddGroup(const AmplifierFrame& frame, AmplifierLanes& lanes,
                                          const EnvelopeLanes& envelope, bool settled, const Floats& signal,
                                          const VcaTable& vca, AmplifierSum& sum)
    {
        constexpr bool kGateMode = VcaMode == 0;
        if (MgToVca || !settled) {
            lanes.amplitudeFor = 0;
            add(Amplitudes<kGateMode, MgToVca>(frame, lanes, envelope, vca), lanes, signal, sum);
            return;
        }
        if (lanes.amplitudeFor != frame.version) {
            storeLanes(lanes.amplitude, Amplitudes<kGateMode, MgToVca>(frame, lanes, envelope, vca));
            lanes.amplitudeFor = frame.version;
        }
        add(loadLanes(lanes.amplitude), lanes, signal, sum);
    }

private:
    static constexpr float kVcaSteps = VcaTable::kLastEntry;
    static constexpr float kSilentSteps = 0.00001f;
    static constexpr float kLeastVcaGain = 0.00001f;
    static constexpr std::int32_t kLeftOnly = 1;
    static constexpr std::int32_t kRightOnly = 2;

    static LaneFloats vcaCurve(LaneFloats level, const VcaTable& vca)
    {
        const LaneFloats steps = level * kVcaSteps;
        // Lanes at or above full level (and NaN lanes, silenced below) read a
        // valid cell; they take the full gain instead.
        const LaneFloats inRange = steps < splat(kVcaSteps) ? steps : LaneFloats{};
        const LaneFloats held = inRange > LaneFloats{} ? inRange : LaneFloats{};
        const LaneInts cell = __builtin_convertvector(held, LaneInts);
        const LaneFloats fraction = held - __builtin_convertvector(cell, LaneFloats);
        const LaneFloats curve = interpolateLanes(vca.data(), cell, fraction);
        const LaneFloats full = splat(1.0f);
        const LaneFloats silent{};
        return steps > splat(kSilentSteps) ? (steps < splat(kVcaSteps) ? curve : full) : silent;
    }

    template <bool GateMode, bool MgToVca>
    static SORL_KERNEL_BODY LaneFloats Amplitudes(const AmplifierFrame& frame, const AmplifierLanes& lanes,
                                                      const EnvelopeLanes& envelope, const VcaTable& vca)
    {
        const LaneFloats gain =
            clampLanes(splat(frame.vcaGain) + loadLanes(lanes.vcaOffset), kLeastVcaGain, 1.0f);
        LaneFloats level = loadLanes(GateMode ? envelope.gate : envelope.level);
        if constexpr (MgToVca) {
            const LaneFloats depth =
                clampLanes(splat(frame.mgDepth) + loadLanes(lanes.mgOffset), 0.0f, 1.0f);
            level = (depth * frame.mgSweep + 1.0f) * level;
        }
        return vcaCurve(level, vca) * (gain * frame.compensation);
    }

    template <bool GateMode, bool MgToVca>
    static SORL_KERNEL_BODY void AddVoices(const AmplifierFrame& frame, const AmplifierLanes& lanes,
                                           const EnvelopeLanes& envelope, const Floats& signal,
                                           const VcaTable& vca, AmplifierSum& sum)
    {
        add(Amplitudes<GateMode, MgToVca>(frame, lanes, envelope, vca), lanes, signal, sum);
    }

    static SORL_KERNEL_BODY void add(LaneFloats amp, const AmplifierLanes& lanes, const Floats& signal,
                                     AmplifierSum& sum)
    {
        // Selected rather than multiplied, so a silent lane adds exactly nothing.
        const LaneFloats y = amp != LaneFloats{} ? amp * loadLanes(signal) : LaneFloats{};

        const LaneInts side = loadLanes(lanes.side);
        const LaneFloats zero{};
        storeLanes(sum.left, loadLanes(sum.left) + (side != kRightOnly ? y : zero));
        storeLanes(sum.right, loadLanes(sum.right) + (side != kLeftOnly ? y : zero));
    }

    // Indexed by 2 * VCA mode + MG routing.
    static constexpr Variant kVariants[kVariantCount] = {
        &AddVoices<true, false>,
        &AddVoices<true, true>,
        &AddVoices<false, false>,
        &AddVoices<false, true>,
    };
};

constexpr Amplifier::Variant Amplifier::variantFor(int vcaMode, bool mgToVca)
{
    const int mode = vcaMode < 0 ? 0 : (vcaMode > 1 ? 1 : vcaMode);
    return kVariants[2 * mode + (mgToVca ? 1 : 0)];
}

} // namespace sorrel::engine
