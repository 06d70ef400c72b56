/*
 * Feeds the engine's two external modulation inputs from MIDI. source() reads an input's source
 * parameter as a step. queue() passes a fresh value to every input that source feeds. update()
 * rebuilds each input's value from the pressure, bend and controller state kept by the MIDI
 * intake. recentre() sets both inputs to 0.5 at the block's start.
 */
#include "plugin/instrument/ModulationInputs.h"

#include "engine/core/Engine.h"
#include "plugin/instrument/Instrument.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"

#include <algorithm>
#include <cstdint>

namespace sorrel::plugin {

namespace {

// A negative offset is clamped to 0 before the unsigned cast, so it lands at the block's start
// instead of wrapping to a huge frame.
std::uint32_t engineOffset(int offset) { return static_cast<std::uint32_t>(std::max(offset, 0)); }

} // namespace

// Every input other than 0, including out-of-range ones, reads the second source parameter.
int ModulationInputs::sourceParameter(int input) { return input == 0 ? sorrel::kParamExtMod1Source : sorrel::kParamExtMod2Source; }

int ModulationInputs::source(int input) const
{
    const int parameter = sourceParameter(input);
    return sorrel::parameterStep(parameter, instrument_.getParameter(parameter));
}

void ModulationInputs::queue(int source, float value, int offset)
{
    // Both inputs are checked without stopping at the first match, so a source chosen on both
    // inputs is queued into each.
    for (int input = 0; input < 2; ++input) {
        if (this->source(input) == source)
            instrument_.engine()->queueExtModValue(input, value, engineOffset(offset));
    }
}

void ModulationInputs::update(int offset)
{
    const sorrel::GlobalBlock& global = instrument_.programs().globalBlock();
    for (int input = 0; input < 2; ++input) {
        const int source = this->source(input);
        // 0.5 stays for sources MIDI does not feed, and for an assignable slot whose controller is
        // not 1.
        float value = 0.5f;
        if (source == kSourcePressure) {
            // Scaled as when a pressure message arrives, so a resend does not move the input.
            value = sorrel::fromStep(instrument_.midi().lastChannelPressure() - 1, 127, 0) / 2.0f + 0.5f;
        } else if (source == kSourcePitchBend) {
            value = sorrel::fromStep(instrument_.midi().lastPitchBend() - 1, 16383, 0);
        } else if (source >= kSourceFirstAssignable) {
            // Sources count up from kSourceFirstAssignable, so source 5 reads slot 0.
            const sorrel::AssignableController& slot = global.assignable[source - kSourceFirstAssignable];
            if (slot.controller == 1) {
                const float x = sorrel::fromStep(instrument_.midi().lastControllerValue(1) - 1, 127, 0);
                // A unipolar slot maps x into the upper half, so x 0 gives 0.5 and x 1 gives 1.0.
                value = slot.bipolar != 0 ? x : x / 2.0f + 0.5f;
            }
        }
        instrument_.engine()->queueExtModValue(input, value, engineOffset(offset));
    }
}

void ModulationInputs::recentre()
{
    // Both inputs are queued at offset 0.
    instrument_.engine()->queueExtModValue(0, 0.5f, 0);
    instrument_.engine()->queueExtModValue(1, 0.5f, 0);
}

} // namespace sorrel::plugin
