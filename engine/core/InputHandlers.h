// The engine's 70 parameter inputs: one handler per input number, applied at
// once. Handlers decode the value into engine fields and control targets.
#pragma once

#include "engine/core/EngineInput.h"

#include <cstdint>

namespace sorrel::engine {

class Engine;

class InputHandlers {
public:
    // Inputs outside 0..69 are ignored.
    static void apply(Engine& dsp, std::int32_t input, float value);

private:
    struct Handlers;
};

} // namespace sorrel::engine
