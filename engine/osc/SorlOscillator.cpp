/*
 * Turns the shared pitch controls into a semitone offset and, on retune, each lane's pitch into
 * the phase step and table rows the Render variants read.
 */
#include "engine/osc/SorlOscillator.h"

namespace {

constexpr float kHighestPitch = 127.0f;
constexpr float kFineStepsPerSemitone = CSorlRateTables::kFinePitchSteps;
constexpr int kSemitonesPerOctave = 12;

// There is one row per whole semitone, and the pitches passed here are never negative, so
// truncation acts as floor.
SorlLaneInts RowStarts(SorlLaneFloats pitch)
{
    return __builtin_convertvector(pitch, SorlLaneInts) * CSorlWavetables::kRowLength;
}

} // namespace

// Each control's resting offset is taken off, so SorlPitchControls' defaults leave only octave
// plus transpose; vibrato needs both modulation and vibrato away from rest.
float CSorlOscillator::PitchOffset(const SorlPitchControls& c)
{
    const float bend = (c.bendRange - 12.0f) * (c.bend - 3.0f);
    const float vibrato = (c.modulation - 2.0f) * c.mgTriangle * (c.vibrato - 1.0f);
    const float tune = c.tune - 3.0f;
    return bend + static_cast<float>(c.octave) + vibrato + tune + static_cast<float>(c.transpose);
}

void CSorlOscillator::Retune(SorlOscillatorLanes& lanes, const Floats& pitch, const CSorlRateTables& rates)
{
    // Recorded first, so Tune skips later calls until the tables are rebuilt or a lane's pitch
    // changes.
    lanes.tunedWith = rates.pitchTablesBuild;
    const SorlLaneFloats wanted = SorlLoadLanes(pitch);
    const SorlLaneFloats zero{};
    const SorlLaneFloats highest = SorlSplat(kHighestPitch);
    // Written so that a NaN pitch lands on 0.
    const SorlLaneFloats held = wanted > highest ? highest : (wanted > zero ? wanted : zero);
    const SorlLaneInts semitone = __builtin_convertvector(held, SorlLaneInts);
    // The part below one semitone, scaled to fine steps and truncated, so fine stays below
    // kFineStepsPerSemitone.
    const SorlLaneInts fine = __builtin_convertvector(
        (held - __builtin_convertvector(semitone, SorlLaneFloats)) * kFineStepsPerSemitone, SorlLaneInts);
    // The tables are read lane by lane; only the arithmetic runs on all four.
    SorlLaneFloats finePitch;
    SorlLaneFloats noteIncrement;
    for (int lane = 0; lane < SorlOscillatorLanes::kLanes; ++lane) {
        finePitch[lane] = rates.finePitch[fine[lane]];
        // The semitone is 0..127 after the hold, so noteIncrement is read at those indices only.
        noteIncrement[lane] = rates.noteIncrement[semitone[lane]];
    }
    SorlStoreLanes(lanes.pitch, held);
    const SorlLaneFloats increment = finePitch * noteIncrement;
    SorlStoreLanes(lanes.increment, increment);
    // Adding 0.5 before truncating rounds the positive step to the nearest phase unit.
    const SorlLaneFloats rounded = increment * static_cast<float>(SorlOscillatorLanes::kPhaseUnit) + 0.5f;
    const SorlLaneInts step = __builtin_convertvector(rounded, SorlLaneInts);
    SorlStoreLanes(lanes.phaseStep, __builtin_convertvector(step, SorlLaneUints));
    SorlStoreLanes(lanes.row, RowStarts(held));
    for (int sub = 0; sub < SorlOscillatorLanes::kSubOctaves; ++sub) {
        // Sub rows sit 12 and 24 semitones lower; pitch 20 gives the row of 8 and, since -4 is
        // below 0, row 0.
        const SorlLaneFloats lowered = held - static_cast<float>(kSemitonesPerOctave * (sub + 1));
        SorlStoreLanes(lanes.subRow[sub], lowered >= zero ? RowStarts(lowered) : SorlLaneInts{});
    }
}
