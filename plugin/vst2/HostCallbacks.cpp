/*
 * Implements the instrument's Host interface for a VST 2 host by forwarding each call to the
 * EffectX it was built with, so the instrument never handles VST opcodes itself. tempo() asks for
 * time info and returns nullopt when the answer is unusable. automate and resizeEditor pass raw
 * opcodes to callHost, and the other methods go through EffectX's wrappers.
 */
#include "plugin/vst2/HostCallbacks.h"

#include "plugin/vst2/EffectX.h"

#include <cmath>

namespace sorrel::vst2 {

namespace {

// The 0x400 bit equals kVstTempoValid, the flag that tempo() checks in the answer.
constexpr VstInt32 kTempoFilter = 0x401;

} // namespace

std::optional<double> HostCallbacks::tempo()
{
    const VstTimeInfo* info = effect_.getTimeInfo(kTempoFilter);
    // A null record, a cleared kVstTempoValid bit or a NaN tempo each give nullopt, so no invalid
    // tempo reaches the caller.
    if (info == nullptr || (info->flags & kVstTempoValid) == 0 || std::isnan(info->tempo))
        return std::nullopt;
    return info->tempo;
}

void HostCallbacks::productString(char* text) { effect_.getHostProductString(text); }

void HostCallbacks::updateDisplay() { effect_.updateDisplay(); }

void HostCallbacks::wantMidi() { effect_.wantEvents(); }

// The parameter index travels as index and the new value in the float argument.
void HostCallbacks::automate(int index, float value) { effect_.callHost(audioMasterAutomate, index, 0, nullptr, value); }

void HostCallbacks::beginEdit(int index) { effect_.beginEdit(index); }

void HostCallbacks::endEdit(int index) { effect_.endEdit(index); }

bool HostCallbacks::resizeEditor(int width, int height)
{
    // Width goes as index and height as value. A zero answer becomes false.
    return effect_.callHost(audioMasterSizeWindow, width, height) != 0;
}

} // namespace sorrel::vst2
