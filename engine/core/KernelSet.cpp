#include "engine/core/KernelSet.h"

#include <cstdlib>
#include <cstring>

namespace sorrel::engine {

KernelSet detectKernels()
{
    // SORREL_KERNELS=baseline keeps every engine of the process to the set any x86-64 runs:
    // to test that set where the processor has a wider one, or to rule the wider one out.
    static const bool baselineAsked = [] {
        const char* asked = std::getenv("SORREL_KERNELS");
        return asked != nullptr && std::strcmp(asked, "baseline") == 0;
    }();
    if (baselineAsked)
        return kKernelsBaseline;
    // The check includes the operating system's support for the wider registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? kKernelsAvx2 : kKernelsBaseline;
}

} // namespace sorrel::engine
