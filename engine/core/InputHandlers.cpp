#include "engine/core/InputHandlers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/SwitchPosition.h"

namespace sorrel::engine {

namespace {

using Control = ControlBank::Entry;

constexpr float kSwitchOn = 0.5f;
constexpr std::array<float, 1> kTwoWay{0.5f};
constexpr std::array<float, 2> kThreeWay{0.25f, 0.75f};
constexpr std::array<float, 3> kFxModeThresholds{0.16667f, 0.5f, 0.83333f};
constexpr std::array<float, 10> kAttenuatorThresholds{0.05f, 0.15f, 0.25f, 0.35f, 0.45f,
                                                      0.55f, 0.65f, 0.75f, 0.85f, 0.95f};

// A selector decoded into a settings field: the value stores the entry of
// positions picked by how many thresholds it reaches.
struct Choice {
    int Settings::*field;
    std::span<const float> thresholds;
    std::array<int, 4> positions;
};

constexpr Choice kOctave{&Settings::octaveOffset, kThreeWay, {-12, 0, 12}};
constexpr Choice kWaveForm{&Settings::waveForm, kThreeWay, {0, 1, 2}};
constexpr Choice kSubOsc{&Settings::subOscillator, kThreeWay, {2, 1, 0}};
constexpr Choice kVcaMode{&Settings::vcaMode, kTwoWay, {0, 1}};
constexpr Choice kArpRange{&Settings::arpRange, kThreeWay, {1, 2, 6}};
constexpr Choice kArpMode{&Settings::arpMode, kThreeWay, {2, 1, 0}};
constexpr Choice kMgDestination{&Settings::mgDestination, kThreeWay, {2, 1, 0}};
constexpr Choice kFxMode{&Settings::fxMode, kFxModeThresholds, {0, 1, 2, 3}};

// Counts derived from a value must not come from a NaN or an out-of-range
// float, whose conversion to int is undefined.
float unitRange(float value)
{
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

} // namespace

struct InputHandlers::Handlers {
    using Handler = void (*)(Engine&, float);

    static const std::array<Handler, kInputCount> kTable;

    static void none(Engine&, float) {}

    template <Control Entry>
    static void setControl(Engine& dsp, float value)
    {
        dsp.controls_.setTarget(Entry, value);
    }

    template <const Choice& Selector>
    static void choose(Engine& dsp, float value)
    {
        dsp.settings_.*Selector.field = Selector.positions[switchPosition(value, Selector.thresholds)];
    }

    // A selector whose setting the engine acts on at once, for instance by
    // picking a stage variant.
    template <const Choice& Selector, void (Engine::*Select)()>
    static void chooseVariant(Engine& dsp, float value)
    {
        choose<Selector>(dsp, value);
        (dsp.*Select)();
    }

    template <float Settings::*Field, KnobTable RateTables::*Table>
    static void lookUp(Engine& dsp, float value)
    {
        dsp.settings_.*Field = (dsp.rates_.*Table).lookup(value);
    }

    template <KeyAssignMode Mode>
    static void keyAssign(Engine& dsp, float value)
    {
        if (value >= kSwitchOn) {
            dsp.keyAssign_.selectMode(Mode);
        }
    }

    static void arpeggio(Engine& dsp, float value)
    {
        dsp.arpeggiator_.setOn(value >= kSwitchOn);
    }

    static void arpLatch(Engine& dsp, float value)
    {
        dsp.arpeggiator_.setLatch(value >= kSwitchOn);
    }

    static void hold(Engine& dsp, float value)
    {
        dsp.keyAssign_.setHold(value >= kSwitchOn);
    }

    static void outputSwitch(Engine& dsp, float value)
    {
        dsp.output_.setOutputSwitch(value);
    }

    static void vcaAttenuator(Engine& dsp, float value)
    {
        const int step = switchPosition(value, kAttenuatorThresholds);
        dsp.settings_.attenuatorStep = step;
        dsp.controls_.setTarget(ControlBank::kAttenuatorGain, dsp.rates_.attenuatorGain[step]);
    }

    static void egSustain(Engine& dsp, float value)
    {
        dsp.controls_.setTarget(ControlBank::kSustain, dsp.rates_.egSustainLevel.lookup(value));
    }

    static void fxSpeed(Engine& dsp, float value)
    {
        lookUp<&Settings::effectRate, &RateTables::effectSpeed>(dsp, value);
        setControl<ControlBank::kEnsembleRate>(dsp, value);
    }

    static void transpose(Engine& dsp, float value)
    {
        const int steps = static_cast<int>(std::floor(48.0f * unitRange(value) + 0.5f));
        dsp.settings_.transpose = std::min(steps, 48) - 24;
    }

    static void analog(Engine& dsp, float value)
    {
        dsp.settings_.analogAmount = value;
    }

    static void unisonDetune(Engine& dsp, float value)
    {
        dsp.keyAssign_.setUnisonDetune(value);
    }

    static void voicesTotal(Engine& dsp, float value)
    {
        dsp.settings_.totalVoices = static_cast<int>(32.0f * unitRange(value) + 1.0f);
        dsp.rebuildVoiceLayout();
    }

    static void voicesUnison(Engine& dsp, float value)
    {
        dsp.settings_.unisonVoices = static_cast<int>(16.0f * unitRange(value) + 1.0f);
        dsp.rebuildVoiceLayout();
    }
};

const std::array<InputHandlers::Handlers::Handler, kInputCount> InputHandlers::Handlers::kTable =
    std::to_array<Handler>({
        setControl<ControlBank::kVolume>,                           // 0 Volume
        setControl<ControlBank::kTune>,                             // 1 Tune
        choose<kOctave>,                                            // 2 VCO Octave
        chooseVariant<kWaveForm, &Engine::selectVoicePass>,         // 3 VCO Wave Form
        setControl<ControlBank::kPulseWidth>,                       // 4 VCO PWM Adjust
        lookUp<&Settings::pwmRate, &RateTables::pwmRate>,           // 5 VCO PWM Speed
        chooseVariant<kSubOsc, &Engine::selectVoicePass>,           // 6 VCO Sub Osc
        setControl<ControlBank::kCutoff>,                           // 7 VCF Cutoff
        setControl<ControlBank::kResonance>,                        // 8 VCF Resonance
        setControl<ControlBank::kEgIntensity>,                      // 9 VCF EG Intensity
        setControl<ControlBank::kKbdTrack>,                         // 10 VCF Kbd Track
        chooseVariant<kVcaMode, &Engine::selectVoicePass>,          // 11 VCA Mode
        vcaAttenuator,                                              // 12 VCA Attenuator
        lookUp<&Settings::arpRate, &RateTables::arpSpeed>,          // 13 Arp Speed
        chooseVariant<kArpRange, &Engine::limitArpOctave>,          // 14 Arp Range
        chooseVariant<kArpMode, &Engine::resumeArpAtLastKey>,       // 15 Arp Mode
        arpLatch,                                                   // 16 Arp Latch
        none,                                                       // 17
        outputSwitch,                                               // 18 Output Switch
        setControl<ControlBank::kPitchBendRange>,                   // 19 Pitch Bend Range
        lookUp<&Settings::mgRate, &RateTables::mgRate>,             // 20 MG Frequency
        lookUp<&Settings::mgDelay, &RateTables::mgDelay>,           // 21 MG Delay Time
        setControl<ControlBank::kMgLevel>,                          // 22 MG Level
        chooseVariant<kMgDestination, &Engine::selectVoicePass>,    // 23 MG Destination
        lookUp<&Settings::attackRate, &RateTables::egAttackRate>,   // 24 EG Attack
        lookUp<&Settings::decayRate, &RateTables::egDecayRate>,     // 25 EG Decay
        egSustain,                                                  // 26 EG Sustain
        lookUp<&Settings::releaseRate, &RateTables::egReleaseRate>, // 27 EG Release
        chooseVariant<kFxMode, &Engine::selectEffect>,              // 28 FX Mode
        fxSpeed,                                                    // 29 FX Speed
        none,                                                       // 30
        setControl<ControlBank::kPitchBend>,                        // 31 Pitch Bend
        setControl<ControlBank::kModulationWheel>,                  // 32 Modulation
        none, none, none, none, none, none,                         // 33..38
        arpeggio,                                                   // 39 Arpeggio
        hold,                                                       // 40 Hold
        keyAssign<kKeyAssignChord>,                                 // 41 Key Assign = Chord
        keyAssign<kKeyAssignUnison>,                                // 42 Key Assign = Unison
        keyAssign<kKeyAssignPoly>,                                  // 43 Key Assign = Poly
        none, none, none, none, none, none, none, none, none,       // 44..52
        setControl<ControlBank::kPan>,                              // 53 Pan
        transpose,                                                  // 54 Transpose
        analog,                                                     // 55 Analog
        unisonDetune,                                               // 56 Unison Detune
        setControl<ControlBank::kExtMod1PulseWidth>,                // 57 Ext.Mod.1 > VCO PW
        setControl<ControlBank::kExtMod1Cutoff>,                    // 58 Ext.Mod.1 > VCF Cutoff
        setControl<ControlBank::kExtMod1MgLevel>,                   // 59 Ext.Mod.1 > MG Level
        setControl<ControlBank::kExtMod1VcaGain>,                   // 60 Ext.Mod.1 > VCA Gain
        setControl<ControlBank::kExtMod2PulseWidth>,                // 61 Ext.Mod.2 > VCO PW
        setControl<ControlBank::kExtMod2Cutoff>,                    // 62 Ext.Mod.2 > VCF Cutoff
        setControl<ControlBank::kExtMod2MgLevel>,                   // 63 Ext.Mod.2 > MG Level
        setControl<ControlBank::kExtMod2VcaGain>,                   // 64 Ext.Mod.2 > VCA Gain
        voicesTotal,                                                // 65 Voices Total
        voicesUnison,                                               // 66 Voices Unison
        setControl<ControlBank::kVibratoInt>,                       // 67 Vibrato Int
        setControl<ControlBank::kFxSpread>,                         // 68 FX Spread
        setControl<ControlBank::kUnisonSpread>,                     // 69 Unison Spread
    });

void InputHandlers::apply(Engine& dsp, std::int32_t input, float value)
{
    if (input < 0 || input >= kInputCount) {
        return;
    }
    Handlers::kTable[input](dsp, value);
}

} // namespace sorrel::engine
