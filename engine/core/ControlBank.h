// Smoothed control values. At every control tick each entry moves as
// current := 0.99 * current + target, so it settles at 100 times its target;
// targets are therefore stored as 0.01 times the value to settle at. Most
// quantities carry a fixed offset (x + 1 and the like) that consumers remove.
// In single precision the glide stalls a few dozen rounding steps short of
// that value; a step that no longer moves the entry puts it on the value
// itself, so that a centred Tune or bend sums to an exact pitch.
#pragma once

#include <array>

namespace sorrel::engine {

class ControlBank {
public:
    enum Entry : int {
        kMgLevel,
        kPitchBend,
        kModulationWheel,
        kVibratoInt,
        kTune,
        kPitchBendRange,
        kPulseWidth,
        kCutoff,
        kResonance,
        kEgIntensity,
        kKbdTrack,
        kSustain,
        kAttenuatorGain,
        kEnsembleRate,
        kFxSpread,
        kVolume,
        kExtMod1PulseWidth,
        kExtMod1Cutoff,
        kExtMod1MgLevel,
        kExtMod1VcaGain,
        kExtMod2PulseWidth,
        kExtMod2Cutoff,
        kExtMod2MgLevel,
        kExtMod2VcaGain,
        kUnisonSpread,
        kPan,
        kExtInput1,
        kExtInput2,
        kCount
    };

    ControlBank();

    // Entry kEnsembleRate scales with the rate in force when its target is set.
    void setSampleRate(float sampleRate);

    // Aims the entry at the value its formula gives for the handler input x.
    void setTarget(Entry entry, float x);
    void smooth();
    // True when every entry sits on its value, so that ticks change nothing
    // until a target or a rest value is set again.
    bool settled() const { return settled_; }

    // Puts the current value (not the target) back to the entry's rest value.
    void rest(Entry entry);
    void restAll();

    float current(Entry entry) const { return current_[entry]; }
    // The current value's distance from the entry's rest value, where the
    // stages are neutral.
    float fromRest(Entry entry) const { return current_[entry] - rest_[entry]; }
    float target(Entry entry) const { return target_[entry]; }

private:
    float restValue(Entry entry) const;

    // Whole lane vectors; the entries past kCount take no part.
    static constexpr int kPadded = (kCount + 3) / 4 * 4;

    float sampleRate_ = 44100.0f;
    bool settled_ = false;
    std::array<float, kCount> rest_{};
    alignas(16) std::array<float, kPadded> current_{};
    alignas(16) std::array<float, kPadded> target_{};
    alignas(16) std::array<float, kPadded> settle_{};
};

} // namespace sorrel::engine
