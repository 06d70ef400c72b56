/*
 * Turns a tempo into the sample periods of the MG and of the arpeggiator when they are
 * tempo-synced. The tempo is the host's with MIDI Sync on and the Tempo parameter's otherwise.
 * Each rendered block polls the host tempo; a change recomputes both periods from the edit
 * buffer's base note and times, and arpeggiator ticks are queued into the engine at their sample
 * offsets within the block.
 */
#include "plugin/instrument/TempoClock.h"

#include "engine/core/Engine.h"
#include "plugin/instrument/Instrument.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace sorrel::plugin {

using namespace sorrel;

namespace {

// Each length is in 24ths of a quarter note, from 96 (a whole note) down to 3 (a thirty-second).
constexpr int kNoteLengths[] = {96, 48, 32, 24, 16, 12, 8, 6, 4, 3}; // in 24ths of a quarter note

} // namespace

void TempoClock::setTempo(float tempo)
{
    // Both rates are recomputed even when the tempo did not change.
    const float clamped = std::clamp(tempo, minTempo(), maxTempo());
    updateMgRate(clamped);
    updateArpRate(clamped);
}

float TempoClock::effectiveTempo() const { return isMidiSync() ? hostTempo_ : internalTempo(); }

void TempoClock::takeHostTempo(TempoRefresh refresh)
{
    const std::optional<double> reported = instrument_.host().tempo();
    if (!reported)
        return;
    const float tempo = std::clamp(static_cast<float>(*reported), minTempo(), maxTempo());
    // IfChanged skips an unchanged tempo; Always recomputes anyway, for example after a program
    // changes base note or times.
    if (tempo == hostTempo_ && refresh == TempoRefresh::IfChanged)
        return;
    hostTempo_ = tempo;
    // Without MIDI Sync the Tempo parameter keeps governing the synced rates.
    setTempo(effectiveTempo());
    // The notice carries the host's tempo even when MIDI Sync is off.
    instrument_.notices().notify(notice::TempoChanged{tempo});
}

float TempoClock::internalTempo() const
{
    return parameterInUnits(kParamTempo, instrument_.programs().editBuffer().value(kParamTempo));
}

float TempoClock::minTempo() { return parameterDescriptor(kParamTempo).minimum; }
float TempoClock::maxTempo() { return parameterDescriptor(kParamTempo).maximum; }

bool TempoClock::isMidiSync() const { return isOn(instrument_.programs().editBuffer().value(kParamMidiSync)); }
bool TempoClock::isMgTempoSync() const { return isOn(instrument_.programs().editBuffer().value(kParamMgTempoSync)); }
bool TempoClock::isMgKeySync() const { return isOn(instrument_.programs().editBuffer().value(kParamMgKeySync)); }
bool TempoClock::isArpTempoSync() const { return isOn(instrument_.programs().editBuffer().value(kParamArpTempoSync)); }
bool TempoClock::isArpKeySync() const { return isOn(instrument_.programs().editBuffer().value(kParamArpKeySync)); }

float TempoClock::tempoPeriod(float tempo, int baseNoteIndex, int timesIndex) const
{
    const ProgramRecord& edit = instrument_.programs().editBuffer();
    const float sampleRate = instrument_.sampleRate();
    const int times = parameterStep(timesIndex, edit.value(timesIndex));
    const int length = kNoteLengths[parameterStep(baseNoteIndex, edit.value(baseNoteIndex))];
    // Seconds per note are length × times × 60 / 24 / tempo; at 44100 Hz, a quarter note (24) once
    // at 120 gives 22050 samples.
    return sampleRate * static_cast<float>(length) * static_cast<float>(times) * 2.5f / tempo;
}

void TempoClock::updateMgRate(float tempo)
{
    mgPeriod_ = tempoPeriod(tempo, kParamMgBaseNote, kParamMgTimes);
    // The engine takes the rate in cycles per sample: a period of 22050 samples gives 1/22050.
    instrument_.engine()->setMgSyncRate(1.0f / mgPeriod_);
}

void TempoClock::updateArpRate(float tempo) { arpClock_.setPeriod(tempoPeriod(tempo, kParamArpBaseNote, kParamArpTimes)); }

void TempoClock::advanceArpeggiator(int frames)
{
    // Without tempo sync the clock does not advance and no ticks are queued.
    if (!isArpTempoSync())
        return;
    sorrel::engine::Engine* engine = instrument_.engine();
    arpClock_.advance(frames, [engine](int offset) { engine->queueArpTick(static_cast<std::uint32_t>(offset)); });
}

void TempoClock::restartArpeggiator(int offset)
{
    arpClock_.restart(offset);
    // The first tick is queued at the restart offset itself, not one period later.
    instrument_.engine()->queueArpTick(static_cast<std::uint32_t>(offset));
}

void TempoClock::restartMg(int offset) { instrument_.engine()->queueMgPhase(0.0f, static_cast<std::uint32_t>(offset)); }

} // namespace sorrel::plugin
