// The engine's per-voice stages: the control-rate pitch and cutoff update,
// and the voice pass, which runs each voice group in use through envelope,
// oscillator, filter and amplifier and mixes the groups. The voice
// pass comes in one function per switch setting, so the engine picks one
// when a switch changes and the per-sample path tests none; and in every
// kernel set.
#pragma once

#include <array>
#include <utility>

#include "engine/core/KernelSet.h"
#include "engine/env/Amplifier.h"
#include "engine/osc/Oscillator.h"

namespace sorrel::engine {

class Engine;

class VoiceStages {
public:
    using Stage = void (*)(Engine&);

    // wave 0 SAW, 1 PW, 2 PWM; sub octaves 0 off, 1 or 2; vcaMode 0 Gate,
    // 1 EG; mgToVca when the MG destination is the VCA.
    static Stage voicePass(int wave, int subOctaves, int vcaMode, bool mgToVca, KernelSet kernels);

    // The control-rate pitch and cutoff update in a kernel set.
    static Stage controlRatePass(KernelSet kernels);

private:
    static SORL_KERNEL_BODY void controlRateVoices(Engine& dsp);

    static constexpr int kAmplifierVariants = Amplifier::kVariantCount;

    // The pass's body; each kernel set has its own build of it.
    template <int Wave, int SubOctaves, int VcaMode, bool MgToVca>
    static SORL_KERNEL_BODY void runVoices(Engine& dsp);

    // The passes of one kernel set, indexed by the oscillator variant
    // (3 * wave + sub octaves) times 4 plus the amplifier variant (2 * VCA
    // mode + MG routing).
    template <KernelSet Kernels, int... Variant>
    static constexpr std::array<Stage, sizeof...(Variant)> VoicePasses(std::integer_sequence<int, Variant...>)
    {
        return {kernel<Kernels,
                           &runVoices<Variant / kAmplifierVariants / Oscillator::kSubSettings,
                                      Variant / kAmplifierVariants % Oscillator::kSubSettings,
                                      Variant % kAmplifierVariants / 2, Variant % 2 == 1>,
                           Engine&>...};
    }
};

} // namespace sorrel::engine
