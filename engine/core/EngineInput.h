// The engine's parameter input numbers, which the plug-in's parameter table
// names as well.
#pragma once

#include <cstdint>

namespace sorrel::engine {

// Engine input numbers; the numbers in between have no effect.
enum EngineInput : std::int32_t {
    // The values are fixed input numbers, not positions in the list, so renumbering an entry
    // changes which input a caller's number reaches.
    kInputVolume = 0,
    kInputTune = 1,
    kInputVcoOctave = 2,
    kInputWaveForm = 3,
    kInputPwmAdjust = 4,
    kInputPwmSpeed = 5,
    kInputSubOsc = 6,
    kInputCutoff = 7,
    kInputResonance = 8,
    kInputEgIntensity = 9,
    kInputKbdTrack = 10,
    kInputVcaMode = 11,
    kInputVcaAttenuator = 12,
    kInputArpSpeed = 13,
    kInputArpRange = 14,
    kInputArpMode = 15,
    kInputArpLatch = 16,
    // 17 is skipped, so the output switch sits at 18, right after the latch.
    kInputOutputSwitch = 18,
    kInputPitchBendRange = 19,
    kInputMgFrequency = 20,
    kInputMgDelay = 21,
    kInputMgLevel = 22,
    kInputMgDestination = 23,
    kInputEgAttack = 24,
    kInputEgDecay = 25,
    kInputEgSustain = 26,
    kInputEgRelease = 27,
    kInputFxMode = 28,
    kInputFxSpeed = 29,
    // 30 is skipped.
    kInputPitchBend = 31,
    kInputModulation = 32,
    // 33 to 38 are skipped.
    kInputArpeggio = 39,
    kInputHold = 40,
    kInputKeyAssignChord = 41,
    kInputKeyAssignUnison = 42,
    kInputKeyAssignPoly = 43,
    // 44 to 52 are skipped.
    kInputPan = 53,
    kInputTranspose = 54,
    kInputAnalog = 55,
    kInputUnisonDetune = 56,
    // External modulation comes in two blocks of four in the same target order, so an input-2
    // target is its input-1 target plus 4; for example cutoff is 58 for input 1 and 62 for input
    // 2.
    kInputExtMod1PulseWidth = 57,
    kInputExtMod1Cutoff = 58,
    kInputExtMod1MgLevel = 59,
    kInputExtMod1VcaGain = 60,
    kInputExtMod2PulseWidth = 61,
    kInputExtMod2Cutoff = 62,
    kInputExtMod2MgLevel = 63,
    kInputExtMod2VcaGain = 64,
    kInputVoicesTotal = 65,
    kInputVoicesUnison = 66,
    kInputVibratoInt = 67,
    kInputFxSpread = 68,
    kInputUnisonSpread = 69,
    // One past the highest input, 69, so a table indexed by input number needs 70 places, counting
    // the unused numbers.
    kInputCount = 70
};

} // namespace sorrel::engine
