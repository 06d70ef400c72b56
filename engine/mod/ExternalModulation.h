// The per-voice side of the two external modulation inputs: a voice whose
// input source is Velocity or KBD Track gets fixed offsets to pulse width,
// cutoff, MG level and VCA gain when its note starts, scaled by the amounts
// in force at that moment. The global sources reach the stages through the
// control bank instead.
#pragma once

namespace sorrel::engine {

class ControlBank;
struct Settings;

// Both inputs' contributions, summed.
struct ExternalModulationOffsets {
    float pulseWidth = 0.0f; // table steps
    float cutoff = 0.0f;     // cutoff positions
    float mgLevel = 0.0f;
    float vcaGain = 0.0f;
};

class ExternalModulation {
public:
    ExternalModulation(const Settings& settings, const ControlBank& controls);

    // velocity 0..1
    ExternalModulationOffsets voiceOffsets(int note, float velocity) const;

private:
    const Settings& settings_;
    const ControlBank& controls_;
};

} // namespace sorrel::engine
