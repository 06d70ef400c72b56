/*
 * Dispatches each parameter input to a handler through one table that is filled at compile time.
 * tableOf starts every slot as the no-op none and then places each binding. A duplicate or
 * out-of-range input throws during constant evaluation, so a wrong binding stops the build. Most
 * handlers follow a few templated shapes: pass the raw value as a control-bank target, decode a
 * selector into a settings field (sometimes followed by an engine reaction), or read a rate table.
 * apply checks the input range and calls its slot.
 */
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

// Two-state inputs count as on at or above this value.
constexpr float kSwitchOn = 0.5f;
constexpr std::array<float, 1> kTwoWay{0.5f};
constexpr std::array<float, 2> kThreeWay{0.25f, 0.75f};
// The boundaries lie midway between 0, 1/3, 2/3 and 1, giving four positions for the four effect
// modes.
constexpr std::array<float, 3> kFxModeThresholds{0.16667f, 0.5f, 0.83333f};
// Ten thresholds give eleven steps, 0..10, one for each attenuatorGain entry; 0.5 reaches the five
// thresholds up to 0.45 and picks step 5.
constexpr std::array<float, 10> kAttenuatorThresholds{0.05f, 0.15f, 0.25f, 0.35f, 0.45f,
                                                      0.55f, 0.65f, 0.75f, 0.85f, 0.95f};

// A selector decoded into a settings field: the value stores the entry of
// positions picked by how many thresholds it reaches.
struct Choice {
    // The settings member that receives the decoded position.
    int Settings::*field;
    // A selector has one more position than it has thresholds.
    std::span<const float> thresholds;
    // Sized for the four-position effect selector; the two- and three-way selectors leave the
    // trailing entries unused.
    std::array<int, 4> positions;
};

constexpr Choice kOctave{&Settings::octaveOffset, kThreeWay, {-12, 0, 12}};
constexpr Choice kWaveForm{&Settings::waveForm, kThreeWay, {0, 1, 2}};
// Reversed: the bottom of the range gives 2 octaves down and the top turns the sub-oscillator off.
constexpr Choice kSubOsc{&Settings::subOscillator, kThreeWay, {2, 1, 0}};
constexpr Choice kVcaMode{&Settings::vcaMode, kTwoWay, {0, 1}};
// Octave spans, so the middle position (for example 0.6) gives 2.
constexpr Choice kArpRange{&Settings::arpRange, kThreeWay, {1, 2, 6}};
constexpr Choice kArpMode{&Settings::arpMode, kThreeWay, {2, 1, 0}};
constexpr Choice kMgDestination{&Settings::mgDestination, kThreeWay, {2, 1, 0}};
constexpr Choice kFxMode{&Settings::fxMode, kFxModeThresholds, {0, 1, 2, 3}};

// Counts derived from a value must not come from a NaN or an out-of-range
// float, whose conversion to int is undefined.
float unitRange(float value)
{
    // A NaN fails the comparison and becomes 0; -3 gives 0 and 2 gives 1.
    return value >= 0.0f ? std::min(value, 1.0f) : 0.0f;
}

} // namespace

// Handlers are static members so that the table can name them as plain function pointers; they
// write straight into the engine's members.
struct InputHandlers::Handlers {
    using Handler = void (*)(Engine&, float);

    struct Binding {
        EngineInput input;
        Handler handler;
    };

    // One slot per input number, indexed directly by apply.
    static const std::array<Handler, kInputCount> kTable;

    // Both the default for unbound inputs and the marker that tableOf uses for an empty slot.
    static void none(Engine&, float) {}

    // The table indexed by input; a key bound twice or outside the inputs stops the build.
    static constexpr std::array<Handler, kInputCount> tableOf(std::span<const Binding> bindings)
    {
        std::array<Handler, kInputCount> table{};
        table.fill(none);
        for (const Binding& binding : bindings) {
            // Checked before indexing, so a stray enum value fails constant evaluation rather than
            // writing outside the array.
            if (binding.input < 0 || binding.input >= kInputCount)
                throw "engine input out of range";
            // Any slot that no longer holds none has already been bound.
            if (table[binding.input] != none)
                throw "engine input bound twice";
            table[binding.input] = binding.handler;
        }
        return table;
    }

    template <Control Entry>
    static void setControl(Engine& dsp, float value)
    {
        dsp.controls_.setTarget(Entry, value);
    }

    template <const Choice& Selector>
    static void choose(Engine& dsp, float value)
    {
        // switchPosition counts the thresholds reached and picks that entry; with kArpRange, 0.6
        // reaches 0.25 but not 0.75, so the position is 1 and the range is 2 octaves.
        dsp.settings_.*Selector.field = Selector.positions[switchPosition(value, Selector.thresholds)];
    }

    // A selector whose setting the engine acts on at once, for instance by
    // picking a stage variant.
    template <const Choice& Selector, void (Engine::*Select)()>
    static void chooseVariant(Engine& dsp, float value)
    {
        // The setting is written first so that the engine's reaction reads the new value.
        choose<Selector>(dsp, value);
        (dsp.*Select)();
    }

    template <float Settings::*Field, KnobTable RateTables::*Table>
    static void lookUp(Engine& dsp, float value)
    {
        // Interpolates the knob table at value, so rates_ must already be built for the current
        // sample rate.
        dsp.settings_.*Field = (dsp.rates_.*Table).lookup(value);
    }

    template <KeyAssignMode Mode>
    static void keyAssign(Engine& dsp, float value)
    {
        // Only a value at or above the switch point selects a mode; a falling value does nothing,
        // so the last of the three inputs raised wins.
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
        // The raw value goes through unchanged; OutputStage decodes the switch position itself.
        dsp.output_.setOutputSwitch(value);
    }

    static void vcaAttenuator(Engine& dsp, float value)
    {
        const int step = switchPosition(value, kAttenuatorThresholds);
        dsp.settings_.attenuatorStep = step;
        // The step is kept in settings, and its gain becomes the control target; step 5 gives 0
        // dB, a gain of 1.
        dsp.controls_.setTarget(ControlBank::kAttenuatorGain, dsp.rates_.attenuatorGain[step]);
    }

    static void egSustain(Engine& dsp, float value)
    {
        // Sustain is a smoothed control target rather than a setting, read from the 0..1 level
        // table.
        dsp.controls_.setTarget(ControlBank::kSustain, dsp.rates_.egSustainLevel.lookup(value));
    }

    static void fxSpeed(Engine& dsp, float value)
    {
        lookUp<&Settings::effectRate, &RateTables::effectSpeed>(dsp, value);
        // The same knob drives two things: the chorus and phase rate from the table, and the
        // ensemble rate control from the raw value.
        setControl<ControlBank::kEnsembleRate>(dsp, value);
    }

    static void transpose(Engine& dsp, float value)
    {
        // Rounds to the nearest of 49 steps: 0 gives 0, 0.5 gives floor(24.5) = 24, and 1 gives
        // 48.
        const int steps = static_cast<int>(std::floor(48.0f * unitRange(value) + 0.5f));
        // Recentres the steps to -24..24 semitones; 0.5 gives 0.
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
        // Truncation maps 0 to 1, 0.5 to 17 and 1.0 to 33 voices; the layout rebuild that follows
        // reads the new count.
        dsp.settings_.totalVoices = static_cast<int>(32.0f * unitRange(value) + 1.0f);
        dsp.rebuildVoiceLayout();
    }

    static void voicesUnison(Engine& dsp, float value)
    {
        // Gives 1 to 17 unison voices; the layout is rebuilt as for the total.
        dsp.settings_.unisonVoices = static_cast<int>(16.0f * unitRange(value) + 1.0f);
        dsp.rebuildVoiceLayout();
    }
};

// Inputs without a handler here do nothing.
constinit const std::array<InputHandlers::Handlers::Handler, kInputCount> InputHandlers::Handlers::kTable =
    tableOf(std::to_array<Binding>({
        {kInputVolume, setControl<ControlBank::kVolume>},
        {kInputTune, setControl<ControlBank::kTune>},
        {kInputVcoOctave, choose<kOctave>},
        {kInputWaveForm, chooseVariant<kWaveForm, &Engine::selectVoicePass>},
        {kInputPwmAdjust, setControl<ControlBank::kPulseWidth>},
        {kInputPwmSpeed, lookUp<&Settings::pwmRate, &RateTables::pwmRate>},
        {kInputSubOsc, chooseVariant<kSubOsc, &Engine::selectVoicePass>},
        {kInputCutoff, setControl<ControlBank::kCutoff>},
        {kInputResonance, setControl<ControlBank::kResonance>},
        {kInputEgIntensity, setControl<ControlBank::kEgIntensity>},
        {kInputKbdTrack, setControl<ControlBank::kKbdTrack>},
        {kInputVcaMode, chooseVariant<kVcaMode, &Engine::selectVoicePass>},
        {kInputVcaAttenuator, vcaAttenuator},
        {kInputArpSpeed, lookUp<&Settings::arpRate, &RateTables::arpSpeed>},
        {kInputArpRange, chooseVariant<kArpRange, &Engine::limitArpOctave>},
        {kInputArpMode, chooseVariant<kArpMode, &Engine::resumeArpAtLastKey>},
        {kInputArpLatch, arpLatch},
        {kInputOutputSwitch, outputSwitch},
        {kInputPitchBendRange, setControl<ControlBank::kPitchBendRange>},
        {kInputMgFrequency, lookUp<&Settings::mgRate, &RateTables::mgRate>},
        {kInputMgDelay, lookUp<&Settings::mgDelay, &RateTables::mgDelay>},
        {kInputMgLevel, setControl<ControlBank::kMgLevel>},
        {kInputMgDestination, chooseVariant<kMgDestination, &Engine::selectVoicePass>},
        {kInputEgAttack, lookUp<&Settings::attackRate, &RateTables::egAttackRate>},
        {kInputEgDecay, lookUp<&Settings::decayRate, &RateTables::egDecayRate>},
        {kInputEgSustain, egSustain},
        {kInputEgRelease, lookUp<&Settings::releaseRate, &RateTables::egReleaseRate>},
        {kInputFxMode, chooseVariant<kFxMode, &Engine::selectEffect>},
        {kInputFxSpeed, fxSpeed},
        {kInputPitchBend, setControl<ControlBank::kPitchBend>},
        {kInputModulation, setControl<ControlBank::kModulationWheel>},
        {kInputArpeggio, arpeggio},
        {kInputHold, hold},
        {kInputKeyAssignChord, keyAssign<kKeyAssignChord>},
        {kInputKeyAssignUnison, keyAssign<kKeyAssignUnison>},
        {kInputKeyAssignPoly, keyAssign<kKeyAssignPoly>},
        {kInputPan, setControl<ControlBank::kPan>},
        {kInputTranspose, transpose},
        {kInputAnalog, analog},
        {kInputUnisonDetune, unisonDetune},
        {kInputExtMod1PulseWidth, setControl<ControlBank::kExtMod1PulseWidth>},
        {kInputExtMod1Cutoff, setControl<ControlBank::kExtMod1Cutoff>},
        {kInputExtMod1MgLevel, setControl<ControlBank::kExtMod1MgLevel>},
        {kInputExtMod1VcaGain, setControl<ControlBank::kExtMod1VcaGain>},
        {kInputExtMod2PulseWidth, setControl<ControlBank::kExtMod2PulseWidth>},
        {kInputExtMod2Cutoff, setControl<ControlBank::kExtMod2Cutoff>},
        {kInputExtMod2MgLevel, setControl<ControlBank::kExtMod2MgLevel>},
        {kInputExtMod2VcaGain, setControl<ControlBank::kExtMod2VcaGain>},
        {kInputVoicesTotal, voicesTotal},
        {kInputVoicesUnison, voicesUnison},
        {kInputVibratoInt, setControl<ControlBank::kVibratoInt>},
        {kInputFxSpread, setControl<ControlBank::kFxSpread>},
        {kInputUnisonSpread, setControl<ControlBank::kUnisonSpread>},
    }));

void InputHandlers::apply(Engine& dsp, std::int32_t input, float value)
{
    // Input numbers come from outside as plain integers, and the table has no slots beyond
    // kInputCount.
    if (input < 0 || input >= kInputCount) {
        return;
    }
    Handlers::kTable[input](dsp, value);
}

} // namespace sorrel::engine
