#include "engine/core/KernelSet.h"

namespace sorrel::engine {

KernelSet detectKernels()
{
    // The check includes the operating system's support for the wider registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? kKernelsAvx2 : kKernelsBaseline;
}

} // namespace sorrel::engine
