/*
 * Routes every parameter change through apply(), which rejects bad input, clamps the value, marks
 * the program edited, and picks a handler by the change kind in the parameter table. Handlers
 * quantise or switch the value, store it in the edit buffer, send it to the engine through the
 * program-change fade, and notify the host. Some handlers also start the fade, bring a linked
 * parameter into line with a nested apply(), or retime tempo and rates. The rest reads a program's
 * stored values and builds host texts. exclusionChannel_ is atomic.
 */
#include "plugin/instrument/ParameterChanges.h"

#include "plugin/instrument/Instrument.h"

#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

// The result is exactly 0 or 1, whatever value isOn accepted.
float switchValue(float value) { return isOn(value) ? 1.0f : 0.0f; }

bool isParameterIndex(int index) { return index >= 0 && index < kParameterCount; }

} // namespace

void ParameterChanges::apply(int index, float value, int deltaFrames, Force force)
{
    // The unsigned casts reject negative and too-high indices in one comparison. NaN is dropped
    // here because std::clamp would pass it through.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(sorrel::kParameterCount) || std::isnan(value))
        return;
    value = std::clamp(value, 0.0f, 1.0f);
    // The wheels are excluded, so bending or modulating never marks the program edited. Any other
    // value that differs from the current one does.
    if (index != kParamPitchBend && index != kParamModulation && value != instrument_.getParameter(index))
        instrument_.programs().setEdited(Edited::Yes);

    using Change = sorrel::ParameterChange;
    switch (sorrel::parameterInfo(index).change) {
    // Such a parameter is validated and can mark the program edited, but nothing is stored.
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
        // Tempo is stored unquantised. The tempo only follows it while MIDI sync is off.
        storeAndNotify(index, value);
        if (!instrument_.tempo().isMidiSync())
            instrument_.tempo().setTempo(parameterInUnits(kParamTempo, value));
        break;
    case Change::MidiSync:
        storeAndNotify(index, switchValue(value));
        // The tempo is reset right after the switch is stored, so sync on or off takes effect at
        // once.
        instrument_.tempo().setTempo(instrument_.tempo().effectiveTempo());
        break;
    case Change::MgTempoSync:
        storeAndNotify(index, switchValue(value));
        instrument_.engine()->setMgTempoSync(isOn(value));
        instrument_.tempo().updateMgRate(instrument_.tempo().effectiveTempo());
        break;
    case Change::MgRate:
        storeAndNotify(index, sorrel::quantiseParameter(index, value));
        instrument_.tempo().updateMgRate(instrument_.tempo().effectiveTempo());
        break;
    case Change::ArpTempoSync:
        storeAndNotify(index, switchValue(value));
        instrument_.tempo().updateArpRate(instrument_.tempo().effectiveTempo());
        // The clock mode goes straight to the engine queue at the change's frame, not through the
        // fade.
        instrument_.engine()->queueArpClockMode(static_cast<std::uint32_t>(deltaFrames), isOn(value));
        break;
    case Change::ArpRate:
        storeAndNotify(index, sorrel::quantiseParameter(index, value));
        instrument_.tempo().updateArpRate(instrument_.tempo().effectiveTempo());
        break;
    case Change::VoicesTotal:
        changeVoicesTotal(value);
        break;
    case Change::VoicesUnison:
        changeVoicesUnison(value);
        break;
    case Change::ExtMod1Source:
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

// Writes only the edit buffer; it neither notifies the host nor sends to the engine.
void ParameterChanges::storeValue(int index, float value) { instrument_.programs().editBuffer().setValue(index, value); }

void ParameterChanges::storeAndNotify(int index, float value)
{
    storeValue(index, value);
    instrument_.notifyParameterChanged(index, value);
}

void ParameterChanges::changeCommon(int index, float value, int deltaFrames)
{
    // The value is quantised once, so the edit buffer, the engine and the host all receive the
    // same number. Through the fade, the engine gets it only after any mute ends.
    const float stored = sorrel::quantiseParameter(index, value);
    storeValue(index, stored);
    instrument_.fade().send(sorrel::parameterInfo(index).engineInput, stored, deltaFrames);
    instrument_.notifyParameterChanged(index, stored);
}

void ParameterChanges::changeArpeggio(float value, Force force)
{
    // Without Force, a switch that stays on or stays off does nothing. Otherwise Hold is cleared
    // along with it.
    if (force == Force::No && isOn(instrument_.programs().editBuffer().value(kParamArpeggio)) == isOn(value))
        return;
    const float stored = switchValue(value);
    // Hold is cleared in the edit buffer and for the host only; no Hold value goes to the engine
    // here.
    storeValue(kParamHold, 0.0f);
    storeValue(kParamArpeggio, stored);
    instrument_.fade().send(sorrel::engine::kInputArpeggio, stored, 0);
    instrument_.notifyParameterChanged(kParamHold, 0.0f);
    instrument_.notifyParameterChanged(kParamArpeggio, stored);
}

void ParameterChanges::changeHold(float value)
{
    // The arpeggiator owns the held keys while it runs.
    if (isOn(instrument_.programs().editBuffer().value(kParamArpeggio))) {
        // Only the host is told Hold is 0, so its control falls back; nothing is stored.
        instrument_.notifyParameterChanged(kParamHold, 0.0f);
        return;
    }
    const float stored = switchValue(value);
    storeValue(kParamHold, stored);
    instrument_.fade().send(sorrel::engine::kInputHold, stored, 0);
    instrument_.notifyParameterChanged(kParamHold, stored);
}

void ParameterChanges::changeKeyAssign(float value, Force force)
{
    const int mode = parameterStep(kParamKeyAssign, value);
    const float stored = parameterStepValue(kParamKeyAssign, mode);
    // The fade starts before the unchanged check, so even an unchanged key assign mutes and fades
    // in again.
    instrument_.fade().start();
    if (force == Force::No && instrument_.programs().editBuffer().value(kParamKeyAssign) == stored)
        return;
    // Hold is cleared in the edit buffer and for the host, but not sent to the engine.
    storeAndNotify(kParamHold, 0.0f);
    storeValue(kParamKeyAssign, stored);
    // Each mode has its own engine input, offset from the chord input; mode 2 sends 1.0 to
    // kInputKeyAssignChord + 2. Because the fade was just started, the send is held until the mute
    // ends.
    instrument_.fade().send(sorrel::engine::kInputKeyAssignChord + mode, 1.0f, 0);
    instrument_.notifyParameterChanged(kParamKeyAssign, stored);
}

void ParameterChanges::changeVoicesTotal(float value)
{
    const int total = parameterStep(kParamVoicesTotal, value);
    // Unison is lowered first, so it never exceeds total. With total 2 and unison 4, unison is
    // first applied as 2. That nested apply still sees the old, higher total, so min keeps 2.
    if (total < parameterStep(kParamVoicesUnison, instrument_.programs().editBuffer().value(kParamVoicesUnison)))
        apply(kParamVoicesUnison, parameterStepValue(kParamVoicesUnison, total), 0, Force::No);
    const float stored = parameterStepValue(kParamVoicesTotal, total);
    storeValue(kParamVoicesTotal, stored);
    // Starting the fade first makes the following send a held value that reaches the engine when
    // the mute ends.
    instrument_.fade().start();
    instrument_.fade().send(sorrel::engine::kInputVoicesTotal, stored, 0);
    instrument_.notifyParameterChanged(kParamVoicesTotal, stored);
}

void ParameterChanges::changeVoicesUnison(float value)
{
    // Unison is capped at the stored total; asking for 6 with total 4 stores 4.
    const int unison = std::min(parameterStep(kParamVoicesUnison, value),
                                parameterStep(kParamVoicesTotal, instrument_.programs().editBuffer().value(kParamVoicesTotal)));
    const float stored = parameterStepValue(kParamVoicesUnison, unison);
    storeValue(kParamVoicesUnison, stored);
    instrument_.fade().start();
    instrument_.fade().send(sorrel::engine::kInputVoicesUnison, stored, 0);
    instrument_.notifyParameterChanged(kParamVoicesUnison, stored);
}

void ParameterChanges::changeExtModSource(int input, float value, int deltaFrames, Force force)
{
    const int own = input == 0 ? kParamExtMod1Source : kParamExtMod2Source;
    const int other = input == 0 ? kParamExtMod2Source : kParamExtMod1Source;
    // Source 0 may sit on both inputs. Any other source already on the other input clears that
    // input through a nested apply(), which runs this function again for the other input.
    const int source = parameterStep(own, value);
    // Only the first input skips an unchanged source and recentres its value.
    if (input == 0) {
        if (force == Force::No && source == parameterStep(own, instrument_.programs().editBuffer().value(own)))
            return;
        instrument_.engine()->queueExtModValue(0, 0.5f, static_cast<std::uint32_t>(deltaFrames));
    }
    // One source feeds at most one input.
    if (source != 0 && source == parameterStep(other, instrument_.programs().editBuffer().value(other)))
        apply(other, 0.0f, deltaFrames, Force::No);
    // The step's own value is stored, so the parameter sits exactly on its step.
    const float stored = parameterStepValue(own, source);
    storeValue(own, stored);
    // The engine is told directly, not through the fade, so the source switch is never held back
    // by a mute.
    instrument_.engine()->setExtModSource(input, source);
    instrument_.notifyParameterChanged(own, stored);
}

void ParameterChanges::changeCompareTrigger()
{
    // Other hosts ignore the trigger. On OrchardHub the compare buffer is stored and the program
    // counts as unedited.
    if (instrument_.hostKind() != HostKind::OrchardHub)
        return;
    instrument_.programs().storeCompareBuffer();
    instrument_.programs().setEdited(Edited::No);
}

void ParameterChanges::changeExclusionChannel(float value)
{
    // Other hosts leave the channel as it was.
    if (instrument_.hostKind() == HostKind::OrchardHub)
        exclusionChannel_ = parameterStep(kParamExclusionChannel, value);
}

float ParameterChanges::storedValue(int program, int index) const
{
    // Checks run in order: bad index, exclusion channel, program out of range, current program,
    // other bank slot.
    if (!isParameterIndex(index))
        return 0.0f;
    if (index == kParamExclusionChannel)
        return parameterStepValue(kParamExclusionChannel, exclusionChannel_);
    const ProgramStore& programs = instrument_.programs();
    if (program < 0 || program >= ProgramStore::kProgramCount)
        return programs.editBuffer().value(index);
    if (program == programs.current())
        return programs.compareBuffer().value(index);
    return programs.bankImage().slots[program].value(index);
}

void ParameterChanges::formatDisplay(int index, float value, char* text) const
{
    if (!isParameterIndex(index)) {
        text[0] = '\0';
        return;
    }
    DisplayContext context{};
    // Each slot's controller number is read with a relaxed atomic load into a local context, and
    // formatting works from that copy.
    for (int slot = 0; slot < kAssignableControllers; ++slot)
        context.assignableControllers[slot] =
            std::atomic_ref<std::uint8_t>(instrument_.programs().globalBlock().assignable[slot].controller).load(std::memory_order_relaxed);
    sorrel::formatParameterDisplay(index, value, context, text);
}

bool ParameterChanges::isAutomatable(int index) { return isParameterIndex(index) && parameterInfo(index).automatable; }

// An index out of range gets "---".
const char* ParameterChanges::label(int index) { return isParameterIndex(index) ? parameterInfo(index).label : "---"; }

void ParameterChanges::copyHostName(int index, char* text) const
{
    if (!isParameterIndex(index)) {
        text[0] = '\0';
        return;
    }
    // The name depends on the FX mode stored in the edit buffer, so one index can get different
    // names.
    hostParameterName(index, instrument_.programs().editBuffer().value(kParamFxMode), text);
}

} // namespace sorrel::plugin
