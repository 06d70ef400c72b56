/*
 * Restarts the delay: the counter and the fade both go back to 0.
 */
#include "engine/mod/SorlModulationGenerator.h"

void CSorlModulationGenerator::RestartDelay()
{
    delayCounter_ = 0;
    fade_ = 0.0f;
}
