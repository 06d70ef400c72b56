// The change functions of the parameters: the one path every parameter change takes.
#include "plugin/instrument/VstInstrument.h"

#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

// Snaps a switch parameter to exactly 0 or 1, so the edit buffer holds only those two values for
// switches.
float switchValue(float value) { return isOn(value) ? 1.0f : 0.0f; }

} // namespace

// Every parameter change passes through here: the index and value are checked, the edited flag is
// updated, and the change kind from the parameter table picks the handler that stores, quantises
// and forwards the value.
void VstInstrument::applyParameter(VstInt32 index, float value, VstInt32 deltaFrames, bool force)
{
    // The unsigned comparison rejects negative indices and indices past the table in one test; a
    // NaN value is dropped without any change.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(sorrel::kParameterCount) || std::isnan(value))
        return;
    // Out-of-range values are pinned, so 1.3 becomes 1.0 and -0.2 becomes 0.0.
    value = std::clamp(value, 0.0f, 1.0f);
    // Pitch bend and modulation are excluded here, so moving them never marks the program edited;
    // any other parameter does when its value differs from the current one.
    if (index != kParamPitchBend && index != kParamModulation && value != getParameter(index))
        programs().setEdited(Edited::Yes);

    using Change = sorrel::ParameterChange;
    // The kind is looked up per index; Nothing leaves the value unstored and sends nothing.
    switch (sorrel::parameterInfo(index).change) {
    case Change::Nothing:
        break;
    case Change::Common:
        changeCommon(index, value, deltaFrames);
        break;
    case Change::StoreOnly:
        storeAndNotify(index, sorrel::quantiseParameter(index, value));
        break;
    case Change::Arpeggio:
        changeArpeggio(value, force);
        break;
    case Change::Hold:
        changeHold(value);
        break;
    case Change::KeyAssign:
        changeKeyAssign(value, force);
        break;
    case Change::Tempo:
        storeAndNotify(index, value);
        // Under MIDI sync the new tempo is stored and reported, but the clock is not set from it.
        if (!tempo_.isMidiSync())
            tempo_.setTempo(parameterInUnits(kParamTempo, value));
        break;
    case Change::MidiSync:
        storeAndNotify(index, switchValue(value));
        // Switching MIDI sync on or off moves the clock to whichever tempo is now in force.
        tempo_.setTempo(tempo_.effectiveTempo());
        break;
    case Change::MgTempoSync:
        storeAndNotify(index, switchValue(value));
        // The engine learns the sync mode before the MG rate is recomputed from the effective
        // tempo.
        engine->setMgTempoSync(isOn(value));
        tempo_.updateMgRate(tempo_.effectiveTempo());
        break;
    case Change::MgRate:
        storeAndNotify(index, sorrel::quantiseParameter(index, value));
        tempo_.updateMgRate(tempo_.effectiveTempo());
        break;
    case Change::ArpTempoSync:
        storeAndNotify(index, switchValue(value));
        tempo_.updateArpRate(tempo_.effectiveTempo());
        // The rate is recomputed first; the engine's change of arpeggiator clock mode is then
        // queued at the event's frame offset.
        engine->queueArpClockMode(static_cast<std::uint32_t>(deltaFrames), isOn(value));
        break;
    case Change::ArpRate:
        storeAndNotify(index, sorrel::quantiseParameter(index, value));
        tempo_.updateArpRate(tempo_.effectiveTempo());
        break;
    case Change::VoicesTotal:
        changeVoicesTotal(value);
        break;
    case Change::VoicesUnison:
        changeVoicesUnison(value);
        break;
    case Change::ExtMod1Source:
        // Both external modulation sources share one handler, told apart by input 0 or 1.
        changeExtModSource(0, value, deltaFrames, force);
        break;
    case Change::ExtMod2Source:
        changeExtModSource(1, value, deltaFrames, force);
        break;
    case Change::CompareTrigger:
        changeCompareTrigger();
        break;
    case Change::ExclusionChannel:
        changeExclusionChannel(value);
        break;
    }
}

// Writes the edit buffer only; it sends no notification and no engine input.
void VstInstrument::storeValue(VstInt32 index, float value) { programs().editBuffer().setValue(index, value); }

void VstInstrument::storeAndNotify(VstInt32 index, float value)
{
    storeValue(index, value);
    notifyParameterChanged(index, value);
}

// The same quantised value is stored, sent through the fade at the event's frame offset, and
// reported, so all three agree.
void VstInstrument::changeCommon(VstInt32 index, float value, VstInt32 deltaFrames)
{
    const float stored = sorrel::quantiseParameter(index, value);
    storeValue(index, stored);
    fade_.send(sorrel::parameterInfo(index).engineInput, stored, deltaFrames);
    notifyParameterChanged(index, stored);
}

void VstInstrument::changeArpeggio(float value, bool force)
{
    // Without force, a value on the same side of the switch as the current one does nothing; for
    // example, 0.7 while arpeggio is already on.
    if (!force && isOn(programs().editBuffer().value(kParamArpeggio)) == isOn(value))
        return;
    const float stored = switchValue(value);
    // Once past the check, switching the arpeggiator clears Hold, and the host is told of both
    // changes.
    storeValue(kParamHold, 0.0f);
    storeValue(kParamArpeggio, stored);
    fade_.send(sorrel::engine::kInputArpeggio, stored, 0);
    notifyParameterChanged(kParamHold, 0.0f);
    notifyParameterChanged(kParamArpeggio, stored);
}

void VstInstrument::changeHold(float value)
{
    // The arpeggiator owns the held keys while it runs.
    if (isOn(programs().editBuffer().value(kParamArpeggio))) {
        // Hold is refused while arpeggio is on: nothing is stored, and the host is told 0 so its
        // display returns to off.
        notifyParameterChanged(kParamHold, 0.0f);
        return;
    }
    const float stored = switchValue(value);
    storeValue(kParamHold, stored);
    fade_.send(sorrel::engine::kInputHold, stored, 0);
    notifyParameterChanged(kParamHold, stored);
}

void VstInstrument::changeKeyAssign(float value, bool force)
{
    // The value is snapped to a key assign position, and that position's stored value is what gets
    // compared and kept.
    const int mode = parameterStep(kParamKeyAssign, value);
    const float stored = parameterStepValue(kParamKeyAssign, mode);
    // The fade starts even when the mode turns out to be unchanged and the function returns early.
    fade_.start();
    if (!force && programs().editBuffer().value(kParamKeyAssign) == stored)
        return;
    storeAndNotify(kParamHold, 0.0f);
    storeValue(kParamKeyAssign, stored);
    // Each mode has its own engine input, offset from the chord input by the mode number, and is
    // triggered with 1.
    fade_.send(sorrel::engine::kInputKeyAssignChord + mode, 1.0f, 0);
    notifyParameterChanged(kParamKeyAssign, stored);
}

void VstInstrument::changeVoicesTotal(float value)
{
    const int total = parameterStep(kParamVoicesTotal, value);
    // A total below the current unison first pulls unison down to the total through the full
    // parameter path, so the engine and the host see both changes; for example, total 4 with
    // unison 6 sets unison to 4.
    if (total < parameterStep(kParamVoicesUnison, programs().editBuffer().value(kParamVoicesUnison)))
        applyParameter(kParamVoicesUnison, parameterStepValue(kParamVoicesUnison, total), 0, false);
    const float stored = parameterStepValue(kParamVoicesTotal, total);
    storeValue(kParamVoicesTotal, stored);
    // The fade is started before the new voice count is sent through it.
    fade_.start();
    fade_.send(sorrel::engine::kInputVoicesTotal, stored, 0);
    notifyParameterChanged(kParamVoicesTotal, stored);
}

void VstInstrument::changeVoicesUnison(float value)
{
    // Unison is capped at the current total; for example, asking for 8 with a total of 4 stores 4.
    const int unison = std::min(parameterStep(kParamVoicesUnison, value),
                                parameterStep(kParamVoicesTotal, programs().editBuffer().value(kParamVoicesTotal)));
    const float stored = parameterStepValue(kParamVoicesUnison, unison);
    storeValue(kParamVoicesUnison, stored);
    fade_.start();
    fade_.send(sorrel::engine::kInputVoicesUnison, stored, 0);
    notifyParameterChanged(kParamVoicesUnison, stored);
}

void VstInstrument::changeExtModSource(VstInt32 input, float value, VstInt32 deltaFrames, bool force)
{
    const VstInt32 own = input == 0 ? kParamExtMod1Source : kParamExtMod2Source;
    const VstInt32 other = input == 0 ? kParamExtMod2Source : kParamExtMod1Source;
    const int source = parameterStep(own, value);
    // Only the first input skips an unchanged source and recentres its value.
    if (input == 0) {
        // Without force, choosing the same source again for the first input does nothing.
        if (!force && source == parameterStep(own, programs().editBuffer().value(own)))
            return;
        // Whenever its source changes, the first input's value is reset to 0.5 at the event's
        // frame offset.
        engine->queueExtModValue(0, 0.5f, static_cast<std::uint32_t>(deltaFrames));
    }
    // One source feeds at most one input.
    if (source != 0 && source == parameterStep(other, programs().editBuffer().value(other)))
        applyParameter(other, 0.0f, deltaFrames, false);
    const float stored = parameterStepValue(own, source);
    storeValue(own, stored);
    // The engine receives the position as a source number, not the stored 0 to 1 value.
    engine->setExtModSource(input, source);
    notifyParameterChanged(own, stored);
}

void VstInstrument::changeCompareTrigger()
{
    // Does nothing unless the host check passes; when it passes, the edit buffer is stored as the
    // compare buffer and the program counts as unedited.
    if (!hostIsOrchardHub())
        return;
    programs().storeCompareBuffer();
    programs().setEdited(Edited::No);
}

void VstInstrument::changeExclusionChannel(float value)
{
    // Keeps the step position as the channel, and only when the host check passes; the parameter
    // value itself is not stored by this path.
    if (hostIsOrchardHub())
        exclusionChannel = parameterStep(kParamExclusionChannel, value);
}

} // namespace sorrel::plugin
