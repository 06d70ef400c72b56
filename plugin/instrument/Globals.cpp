/*
 * Writes global settings into the program bank's global block and passes tuning settings on to the
 * engine. set rejects bad input and clamps it, then calls store under the instance lock. store
 * writes the field that matches the setting's kind, works out the value actually kept, tells the
 * engine when the setting asks for it, and posts a GlobalChanged notice carrying that kept value.
 * value and format read the block back, and sendTuning pushes master tune and the selected scale's
 * offsets.
 */
#include "plugin/instrument/Globals.h"

#include "plugin/instrument/Instrument.h"

#include "plugin/records/GlobalSettings.h"
#include "plugin/records/ParameterConversions.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

namespace sorrel::plugin {

using sorrel::GlobalSettingKind;

namespace {

// Keeps the step of a value in a byte; the value of that step.
float storeStep(std::uint8_t& field, float value, int steps)
{
    const int step = sorrel::toStep(value, steps, 0);
    field = static_cast<std::uint8_t>(step);
    // Returning the step's own value rather than the input means the engine and the editor see the
    // quantised value that was stored.
    return sorrel::fromStep(step, steps, 0);
}

} // namespace

void Globals::set(int index, float value)
{
    // A NaN is dropped here because std::clamp cannot bring it into range.
    if (index < 0 || index >= sorrel::kGlobalSettingCount || std::isnan(value))
        return;
    std::lock_guard<sorrel::system::Semaphore> guard(instrument_.instanceLock());
    // Clamping means 1.4 is stored as 1.0 and -0.2 as 0.0.
    store(index, std::clamp(value, 0.0f, 1.0f));
}

// Runs with the instance lock already held by set, which lets the AssignController case call
// itself without locking again.
void Globals::store(int index, float value)
{
    sorrel::GlobalBlock& global = instrument_.programs().globalBlock();
    sorrel::engine::Engine* engine = instrument_.engine();
    const sorrel::GlobalSetting setting = sorrel::globalSetting(index);
    float stored = value;
    switch (setting.kind) {
    case GlobalSettingKind::MasterTune:
        global.masterTune = value;
        break;
    case GlobalSettingKind::Scale:
        global.scale = value;
        break;
    case GlobalSettingKind::ScaleOffset: {
        // The fixed scales keep their offsets.
        if (sorrel::selectedScale(global) < sorrel::kFixedScales)
            return;
        // The value becomes a whole number of cents, stored as a signed byte in the selected
        // scale's row at this setting's note.
        const int cents = sorrel::toStep(value, sorrel::kScaleOffsetPositions, sorrel::kLowestScaleOffset);
        global.scaleTable[sorrel::selectedScale(global)][setting.item] = static_cast<std::int8_t>(cents);
        stored = sorrel::fromStep(cents, sorrel::kScaleOffsetPositions, sorrel::kLowestScaleOffset);
        break;
    }
    case GlobalSettingKind::Reception:
        global.reception[setting.item] = value;
        break;
    case GlobalSettingKind::AssignController: {
        // Controller numbers at or above kMappedControllers collapse to kNoAssignSlot.
        int controller = sorrel::toStep(value, 128, 0) & 127;
        if (controller >= sorrel::kMappedControllers)
            controller = sorrel::kNoAssignSlot;
        // A controller feeds one slot at most: the slot it leaves shows "No Assign".
        for (int other = 0; other < sorrel::kAssignableControllers; ++other) {
            const int number = global.assignable[other].controller;
            if (other != setting.item && number < sorrel::kMappedControllers && number == controller)
                store(index - setting.item + other, 1.0f);
        }
        // The display texts read it from the host's threads.
        std::atomic_ref<std::uint8_t>(global.assignable[setting.item].controller)
            .store(static_cast<std::uint8_t>(controller), std::memory_order_relaxed);
        stored = sorrel::fromStep(controller, 128, 0);
        break;
    }
    case GlobalSettingKind::AssignBipolar:
        // Both the field and the reported value are reduced to plain off or on.
        global.assignable[setting.item].bipolar = sorrel::isOn(value) ? 1 : 0;
        stored = sorrel::isOn(value) ? 1.0f : 0.0f;
        break;
    case GlobalSettingKind::ScaleKey:
        global.scaleKey = value;
        break;
    case GlobalSettingKind::KnobMode:
        stored = storeStep(global.knobMode, value, sorrel::kKnobModeSteps);
        break;
    case GlobalSettingKind::Zoom:
        stored = storeStep(global.zoom, value, sorrel::kZoomSteps);
        break;
    case GlobalSettingKind::None:
        return;
    }

    // The engine gets the quantised value, not the raw input.
    if (setting.tellsEngine)
        engine->setTuning(index, stored);
    if (setting.kind == GlobalSettingKind::Scale) {
        for (int note = 0; note < sorrel::kScaleNotes; ++note) {
            const float offset = sorrel::scaleOffsetValue(global, note);
            // Selecting a scale resends all of its note offsets at engine indices 2 and up, the
            // same layout sendTuning uses, so the engine switches to the new scale's whole row.
            engine->setTuning(2 + note, offset);
            instrument_.notices().notify(notice::GlobalChanged{2 + note, offset});
        }
    }
    // This notice always comes after any per-note notices for the same change.
    instrument_.notices().notify(notice::GlobalChanged{index, stored});
}

float Globals::value(int index) const { return sorrel::readGlobalSetting(instrument_.programs().globalBlock(), index); }

void Globals::format(int index, char* text, int length) const
{
    // A non-positive length writes nothing, and text is left as it was.
    if (length > 0)
        sorrel::formatGlobalSetting(instrument_.programs().globalBlock(), index, text, static_cast<std::size_t>(length));
}

int Globals::count() { return sorrel::kGlobalSettingCount; }

void Globals::sendTuning()
{
    const sorrel::GlobalBlock& global = instrument_.programs().globalBlock();
    sorrel::engine::Engine* engine = instrument_.engine();
    // Master tune is clamped again here because this path does not go through set's clamping.
    engine->setTuning(0, std::clamp(global.masterTune, 0.0f, 1.0f));
    for (int note = 0; note < sorrel::kScaleNotes; ++note)
        engine->setTuning(2 + note, sorrel::scaleOffsetValue(global, note));
}

} // namespace sorrel::plugin
