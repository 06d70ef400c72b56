// The engine's per-voice stages: the control-rate pitch and cutoff update,
// and the voice pass, which runs each voice group in use through envelope,
// oscillator, filter and amplifier and mixes the groups. The voice
// pass comes in one function per switch setting, so the engine picks one
// when a switch changes and the per-sample path tests none; and in every
// kernel set.
#pragma once

#include <array>
#include <utility>

#include "engine/core/SorlKernelSet.h"
#include "engine/env/SorlAmplifier.h"
#include "engine/osc/SorlOscillator.h"

class CSorlDsp;

class CSorlVoiceStages {
public:
    using Stage = void (*)(CSorlDsp&);

    // wave 0 SAW, 1 PW, 2 PWM; sub octaves 0 off, 1 or 2; vcaMode 0 Gate,
    // 1 EG; mgToVca when the MG destination is the VCA.
    static Stage VoicePass(int wave, int subOctaves, int vcaMode, bool mgToVca, SorlKernelSet kernels);

    // The control-rate pitch and cutoff update in a kernel set.
    static Stage ControlRatePass(SorlKernelSet kernels);

private:
    static SORL_KERNEL_BODY void ControlRateVoices(CSorlDsp& dsp);

    static constexpr int kAmplifierVariants = CSorlAmplifier::kVariantCount;

    // The pass's body; each kernel set has its own build of it.
    template <int Wave, int SubOctaves, int VcaMode, bool MgToVca>
    static SORL_KERNEL_BODY void RunVoices(CSorlDsp& dsp);

    // The passes of one kernel set, indexed by the oscillator variant
    // (3 * wave + sub octaves) times 4 plus the amplifier variant (2 * VCA
    // mode + MG routing).
    template <SorlKernelSet Kernels, int... Variant>
    static constexpr std::array<Stage, sizeof...(Variant)> VoicePasses(std::integer_sequence<int, Variant...>)
    {
        return {SorlKernel<Kernels,
                           &RunVoices<Variant / kAmplifierVariants / CSorlOscillator::kSubSettings,
                                      Variant / kAmplifierVariants % CSorlOscillator::kSubSettings,
                                      Variant % kAmplifierVariants / 2, Variant % 2 == 1>,
                           CSorlDsp&>...};
    }
};
