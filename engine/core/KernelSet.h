// The per-sample kernels exist in one build per instruction set: the
// x86-64 baseline (SSE2) and AVX2. Both come from the same source, and the
// AVX2 build leaves FMA off, so they produce the same output to the bit;
// the wider build only takes fewer instructions for it.
#pragma once

namespace sorrel::engine {

enum KernelSet : int {
    kKernelsBaseline,
    kKernelsAvx2,
    kKernelSetCount,
};

// The widest set this processor and its operating system can run, or the baseline set
// when the environment asks for it (SORREL_KERNELS=baseline).
KernelSet detectKernels();

// A kernel's body is written once and inlined into one function per set.
// Each inlines everything it calls: the per-sample loop then makes no calls,
// and none of the AVX2 function's work falls back to baseline code. The
// AVX2 function is only ever reached through detectKernels' choice.
#define SORL_KERNEL_BODY __attribute__((always_inline)) inline
#define SORL_AVX2_KERNEL __attribute__((target("avx2"), flatten))

template <auto Body, typename... Args>
__attribute__((flatten)) auto baselineKernel(Args... args)
{
    return Body(args...);
}

template <auto Body, typename... Args>
SORL_AVX2_KERNEL auto avx2Kernel(Args... args)
{
    return Body(args...);
}

// Body's build for a kernel set.
template <KernelSet Kernels, auto Body, typename... Args>
constexpr auto kernel =
    Kernels == kKernelsAvx2 ? &avx2Kernel<Body, Args...> : &baselineKernel<Body, Args...>;

} // namespace sorrel::engine
