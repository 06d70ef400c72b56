/*
 * Turns the shared pitch controls into a semitone offset and, on retune, each lane's pitch into
 * the phase step and table rows the render variants read.
 */
#include "engine/osc/Oscillator.h"

namespace sorrel::engine {

namespace {

constexpr float kHighestPitch = 127.0f;
constexpr float kFineStepsPerSemitone = RateTables::kFinePitchSteps;
constexpr int kSemitonesPerOctave = 12;

// There is one row per whole semitone, and the pitches passed here are never negative, so
// truncation acts as floor.
LaneInts rowStarts(LaneFloats pitch)
{
    return __builtin_convertvector(pitch, LaneInts) * Wavetables::kRowLength;
}

} // namespace

// Each control's resting offset is taken off, so PitchControls' defaults leave only octave plus
// transpose; vibrato needs both modulation and vibrato away from rest.
float Oscillator::pitchOffset(const PitchControls& c)
{
    const float bend = (c.bendRange - 12.0f) * (c.bend - 3.0f);
    const float vibrato = (c.modulation - 2.0f) * c.mgTriangle * (c.vibrato - 1.0f);
    const float tune = c.tune - 3.0f;
    return bend + static_cast<float>(c.octave) + vibrato + tune + static_cast<float>(c.transpose);
}

void Oscillator::retune(OscillatorLanes& lanes, const Floats& pitch, const RateTables& rates)
{
    // Recorded first, so Tune skips later calls until the tables are rebuilt or a lane's pitch
    // changes.
    lanes.tunedWith = rates.pitchTablesBuild;
    const LaneFloats wanted = loadLanes(pitch);
    const LaneFloats zero{};
    const LaneFloats highest = splat(kHighestPitch);
    // Written so that a NaN pitch lands on 0.
    const LaneFloats held = wanted > highest ? highest : (wanted > zero ? wanted : zero);
    const LaneInts semitone = __builtin_convertvector(held, LaneInts);
    // The part below one semitone, scaled to fine steps and truncated, so fine stays below
    // kFineStepsPerSemitone.
    const LaneInts fine = __builtin_convertvector(
        (held - __builtin_convertvector(semitone, LaneFloats)) * kFineStepsPerSemitone, LaneInts);
    // The tables are read lane by lane; only the arithmetic runs on all four.
    LaneFloats finePitch;
    LaneFloats noteIncrement;
    for (int lane = 0; lane < OscillatorLanes::kLanes; ++lane) {
        finePitch[lane] = rates.finePitch[fine[lane]];
        noteIncrement[lane] = rates.noteIncrement[semitone[lane]];
    }
    storeLanes(lanes.pitch, held);
    const LaneFloats increment = finePitch * noteIncrement;
    storeLanes(lanes.increment, increment);
    // Adding 0.5 before truncating rounds the positive step to the nearest phase unit.
    const LaneFloats rounded = increment * static_cast<float>(OscillatorLanes::kPhaseUnit) + 0.5f;
    const LaneInts step = __builtin_convertvector(rounded, LaneInts);
    storeLanes(lanes.phaseStep, __builtin_convertvector(step, LaneUints));
    storeLanes(lanes.row, rowStarts(held));
    for (int sub = 0; sub < OscillatorLanes::kSubOctaves; ++sub) {
        // Sub rows sit 12 and 24 semitones lower; pitch 20 gives the row of 8 and, since -4 is
        // below 0, row 0.
        const LaneFloats lowered = held - static_cast<float>(kSemitonesPerOctave * (sub + 1));
        storeLanes(lanes.subRow[sub], lowered >= zero ? rowStarts(lowered) : LaneInts{});
    }
}

} // namespace sorrel::engine
