// The engine's 70 parameter inputs: one handler per input number, applied at
// once. Handlers decode the value into engine fields and control targets.
#pragma once

#include "engine/core/SorlEngineInput.h"

#include <cstdint>

class CSorlDsp;

class CSorlParameterTable {
public:
    // Inputs outside 0..69 are ignored.
    static void Apply(CSorlDsp& dsp, std::int32_t input, float value);

private:
    struct Handlers;
};
