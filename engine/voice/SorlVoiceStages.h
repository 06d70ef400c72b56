// The engine's per-voice stages: the control-rate pitch and cutoff update,
// the envelopes, and the oscillator, filter and amplifier-and-mix passes
// over the voice groups in use. The oscillator and amplifier passes come in
// one function per switch setting, so the engine picks one when the switch
// changes and the per-sample path tests neither. Each per-sample pass comes
// in every kernel set.
#pragma once

#include <array>
#include <utility>

#include "core/SorlKernelSet.h"

class CSorlDsp;

class CSorlVoiceStages {
public:
    using Stage = void (*)(CSorlDsp&);

    // wave 0 SAW, 1 PW, 2 PWM; sub octaves 0 off, 1 or 2.
    static Stage Oscillators(int wave, int subOctaves, SorlKernelSet kernels);
    // vcaMode 0 Gate, 1 EG; mgToVca when the MG destination is the VCA.
    static Stage AmplifierMix(int vcaMode, bool mgToVca, SorlKernelSet kernels);
    static Stage Filters(SorlKernelSet kernels);

    static void ControlRateVoices(CSorlDsp& dsp);
    static void Envelopes(CSorlDsp& dsp);

private:
    // The passes' bodies; each kernel set has its own build of them.
    template <int Wave, int SubOctaves>
    static SORL_KERNEL_BODY void OscillatorPass(CSorlDsp& dsp);
    template <int VcaMode, bool MgToVca>
    static SORL_KERNEL_BODY void AmplifierPass(CSorlDsp& dsp);
    static SORL_KERNEL_BODY void FilterPass(CSorlDsp& dsp);

    // Stage tables of one kernel set, indexed by 3 * wave + sub octaves and
    // by 2 * VCA mode + MG routing.
    template <SorlKernelSet Kernels, int... Variant>
    static constexpr std::array<Stage, sizeof...(Variant)> OscillatorStages(std::integer_sequence<int, Variant...>)
    {
        return {SorlKernel<Kernels, &OscillatorPass<Variant / 3, Variant % 3>, CSorlDsp&>...};
    }
    template <SorlKernelSet Kernels, int... Variant>
    static constexpr std::array<Stage, sizeof...(Variant)> AmplifierStages(std::integer_sequence<int, Variant...>)
    {
        return {SorlKernel<Kernels, &AmplifierPass<Variant / 2, Variant % 2 == 1>, CSorlDsp&>...};
    }
};
