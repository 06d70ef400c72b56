/*
 * Zeroing the counter and the fade makes step wait out the delay, then fade in again.
 */
#include "engine/mod/ModulationGenerator.h"

namespace sorrel::engine {

void ModulationGenerator::restartDelay()
{
    delayCounter_ = 0;
    fade_ = 0.0f;
}

} // namespace sorrel::engine
