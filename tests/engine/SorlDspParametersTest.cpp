/*
 * Checks how CSorlDsp::SetParameter decodes normalized inputs. Selectors are decoded by thresholds
 * into integer SorlSettings fields, switches turn on at 0.5, and continuous values are stored as
 * given. Control inputs set control-bank targets, and rate inputs are looked up in the rate
 * tables. The file also covers tuning, the output switch, MG sync, the defaults after
 * construction, and inputs that must change nothing. Pointers to members let one loop check many
 * different fields against their expected values.
 */
#include <array>
#include <cmath>
#include <limits>

#include "tests/engine/EngineFixture.h"
#include "engine/core/SorlParameterTable.h"

namespace {

using Bank = CSorlControlBank;

// Names the input and value to send, the SorlSettings int field that changes, and the value it
// must then hold.
struct DecodeCase {
    SorlEngineInput input;
    float value;
    int SorlSettings::*field;
    int expected;
};

TEST_F(EngineTest, SelectorsDecodeByThresholds)
{
    // The cases fit these rules: the voice total is 1 + 32 × value (5/32 gives 6), unison is 1 +
    // 16 × value, and transpose rounds −24 + 48 × value (0.52 gives 0.96, which rounds to 1). Some
    // selectors, such as sub oscillator, arp mode and MG destination, run high to low as the value
    // rises. Each key-assign input selects its mode at 0.5 or above, and below that it leaves the
    // mode unchanged.
    const DecodeCase cases[] = {
        {kInputVcoOctave, 0.2499f, &SorlSettings::octaveOffset, -12},
        {kInputVcoOctave, 0.25f, &SorlSettings::octaveOffset, 0},
        {kInputVcoOctave, 0.75f, &SorlSettings::octaveOffset, 12},
        {kInputWaveForm, 0.1f, &SorlSettings::waveForm, 0},
        {kInputWaveForm, 0.5f, &SorlSettings::waveForm, 1},
        {kInputWaveForm, 1.0f, &SorlSettings::waveForm, 2},
        {kInputSubOsc, 0.0f, &SorlSettings::subOscillator, 2},
        {kInputSubOsc, 0.5f, &SorlSettings::subOscillator, 1},
        {kInputSubOsc, 0.8f, &SorlSettings::subOscillator, 0},
        {kInputVcaMode, 0.49f, &SorlSettings::vcaMode, 0},
        {kInputVcaMode, 0.5f, &SorlSettings::vcaMode, 1},
        {kInputVcaAttenuator, 0.0f, &SorlSettings::attenuatorStep, 0},
        {kInputVcaAttenuator, 0.05f, &SorlSettings::attenuatorStep, 1},
        {kInputVcaAttenuator, 0.5f, &SorlSettings::attenuatorStep, 5},
        {kInputVcaAttenuator, 0.95f, &SorlSettings::attenuatorStep, 10},
        {kInputArpRange, 0.0f, &SorlSettings::arpRange, 1},
        {kInputArpRange, 0.5f, &SorlSettings::arpRange, 2},
        {kInputArpRange, 1.0f, &SorlSettings::arpRange, 6},
        {kInputArpMode, 0.0f, &SorlSettings::arpMode, 2},
        {kInputArpMode, 0.5f, &SorlSettings::arpMode, 1},
        {kInputArpMode, 1.0f, &SorlSettings::arpMode, 0},
        {kInputMgDestination, 0.0f, &SorlSettings::mgDestination, 2},
        {kInputMgDestination, 0.5f, &SorlSettings::mgDestination, 1},
        {kInputMgDestination, 1.0f, &SorlSettings::mgDestination, 0},
        {kInputFxMode, 0.16f, &SorlSettings::fxMode, 0},
        {kInputFxMode, 0.16667f, &SorlSettings::fxMode, 1},
        {kInputFxMode, 0.5f, &SorlSettings::fxMode, 2},
        {kInputFxMode, 0.9f, &SorlSettings::fxMode, 3},
        {kInputTranspose, 0.0f, &SorlSettings::transpose, -24},
        {kInputTranspose, 0.5f, &SorlSettings::transpose, 0},
        {kInputTranspose, 0.51f, &SorlSettings::transpose, 0},
        {kInputTranspose, 0.52f, &SorlSettings::transpose, 1},
        {kInputTranspose, 1.0f, &SorlSettings::transpose, 24},
        {kInputVoicesTotal, 0.0f, &SorlSettings::totalVoices, 1},
        {kInputVoicesTotal, 5.0f / 32.0f, &SorlSettings::totalVoices, 6},
        {kInputVoicesTotal, 1.0f, &SorlSettings::totalVoices, 33},
        {kInputVoicesUnison, 0.0f, &SorlSettings::unisonVoices, 1},
        {kInputVoicesUnison, 1.0f / 16.0f, &SorlSettings::unisonVoices, 2},
        {kInputKeyAssignChord, 1.0f, &SorlSettings::keyAssign, kKeyAssignChord},
        {kInputKeyAssignPoly, 0.4f, &SorlSettings::keyAssign, kKeyAssignChord},
        {kInputKeyAssignUnison, 0.5f, &SorlSettings::keyAssign, kKeyAssignUnison},
        {kInputKeyAssignPoly, 1.0f, &SorlSettings::keyAssign, kKeyAssignPoly},
    };
    // All cases share one engine and run in order, which the key-assign rows depend on: poly at
    // 0.4 must keep the chord mode set by the row before it.
    for (const DecodeCase& c : cases) {
        engine->SetParameter(0, c.input, c.value);
        EXPECT_EQ(engine->Settings().*c.field, c.expected) << "input " << c.input << " value " << c.value;
    }
}

TEST_F(EngineTest, SwitchesTurnOnAtOneHalf)
{
    const std::pair<SorlEngineInput, bool SorlSettings::*> switches[] = {
        {kInputArpLatch, &SorlSettings::arpLatch}, {kInputArpeggio, &SorlSettings::arpOn}, {kInputHold, &SorlSettings::hold}};
    for (const auto& [input, field] : switches) {
        // Each switch is on at exactly 0.5 and off at 0.4999.
        engine->SetParameter(0, input, 0.5f);
        EXPECT_TRUE(engine->Settings().*field) << "input " << input;
        engine->SetParameter(0, input, 0.4999f);
        EXPECT_FALSE(engine->Settings().*field) << "input " << input;
    }
}

TEST_F(EngineTest, ContinuousValuesAreStored)
{
    engine->SetParameter(0, kInputAnalog, 0.3f);
    engine->SetParameter(0, kInputUnisonDetune, 0.7f);
    EXPECT_EQ(engine->Settings().analogAmount, 0.3f);
    EXPECT_EQ(engine->Settings().unisonDetune, 0.7f);
}

TEST_F(EngineTest, ControlInputsSetTheirEntryTargets)
{
    const std::pair<SorlEngineInput, Bank::Entry> mapping[] = {
        {kInputVolume, Bank::kVolume},
        {kInputTune, Bank::kTune},
        {kInputPwmAdjust, Bank::kPulseWidth},
        {kInputCutoff, Bank::kCutoff},
        {kInputResonance, Bank::kResonance},
        {kInputEgIntensity, Bank::kEgIntensity},
        {kInputKbdTrack, Bank::kKbdTrack},
        {kInputPitchBendRange, Bank::kPitchBendRange},
        {kInputMgLevel, Bank::kMgLevel},
        {kInputFxSpeed, Bank::kEnsembleRate},
        {kInputPitchBend, Bank::kPitchBend},
        {kInputModulation, Bank::kModulationWheel},
        {kInputPan, Bank::kPan},
        {kInputExtMod1PulseWidth, Bank::kExtMod1PulseWidth},
        {kInputExtMod1Cutoff, Bank::kExtMod1Cutoff},
        {kInputExtMod1MgLevel, Bank::kExtMod1MgLevel},
        {kInputExtMod1VcaGain, Bank::kExtMod1VcaGain},
        {kInputExtMod2PulseWidth, Bank::kExtMod2PulseWidth},
        {kInputExtMod2Cutoff, Bank::kExtMod2Cutoff},
        {kInputExtMod2MgLevel, Bank::kExtMod2MgLevel},
        {kInputExtMod2VcaGain, Bank::kExtMod2VcaGain},
        {kInputVibratoInt, Bank::kVibratoInt},
        {kInputFxSpread, Bank::kFxSpread},
        {kInputUnisonSpread, Bank::kUnisonSpread},
    };
    // A separate bank at the same sample rate gives the expected target, so the test checks the
    // mapping without copying the bank's scaling.
    Bank reference;
    reference.SetSampleRate(kSampleRate);
    for (const auto& [input, entry] : mapping) {
        engine->SetParameter(0, input, 0.3f);
        reference.SetTarget(entry, 0.3f);
        EXPECT_EQ(Target(entry), reference.Target(entry)) << "input " << input;
    }
}

TEST_F(EngineTest, SustainAndAttenuatorTargetsComeFromTheirTables)
{
    engine->SetParameter(0, kInputEgSustain, 0.25f);
    // The sustain target is 0.01 × (1 + table value): knob 0.25 reads table entry 0.25 and gives
    // 0.0125, and knob 0 gives 0.01 × 1.00001.
    EXPECT_FLOAT_EQ(Target(Bank::kSustain), 0.0125f);
    engine->SetParameter(0, kInputEgSustain, 0.0f);
    EXPECT_FLOAT_EQ(Target(Bank::kSustain), 0.01f * 1.00001f);

    engine->SetParameter(0, kInputVcaAttenuator, 0.0f);
    // The attenuator target is 0.01 times the step's gain, from step 0 up to step 10.
    EXPECT_FLOAT_EQ(Target(Bank::kAttenuatorGain), 0.01f * 0.31622776f);
    engine->SetParameter(0, kInputVcaAttenuator, 1.0f);
    EXPECT_FLOAT_EQ(Target(Bank::kAttenuatorGain), 0.01f * 3.1622777f);
}

// Links a rate input to the SorlSettings float it writes and the rate table it is looked up in.
struct LookupCase {
    SorlEngineInput input;
    float SorlSettings::*field;
    CSorlKnobTable CSorlRateTables::*table;
};

constexpr LookupCase kLookups[] = {
    {kInputPwmSpeed, &SorlSettings::pwmRate, &CSorlRateTables::pwmRate},
    {kInputArpSpeed, &SorlSettings::arpRate, &CSorlRateTables::arpSpeed},
    {kInputMgFrequency, &SorlSettings::mgRate, &CSorlRateTables::mgRate},
    {kInputMgDelay, &SorlSettings::mgDelay, &CSorlRateTables::mgDelay},
    {kInputEgAttack, &SorlSettings::attackRate, &CSorlRateTables::egAttackRate},
    {kInputEgDecay, &SorlSettings::decayRate, &CSorlRateTables::egDecayRate},
    {kInputEgRelease, &SorlSettings::releaseRate, &CSorlRateTables::egReleaseRate},
    {kInputFxSpeed, &SorlSettings::effectRate, &CSorlRateTables::effectSpeed},
};

TEST_F(EngineTest, RateInputsLookUpTheirTables)
{
    for (const LookupCase& c : kLookups) {
        for (const float value : {0.0f, 0.37f, 1.0f}) {
            engine->SetParameter(0, c.input, value);
            // The stored value must equal the table's own Lookup of the normalized value at 0,
            // 0.37 and 1.
            EXPECT_EQ(engine->Settings().*c.field, (engine->RateTables().*c.table).Lookup(value))
                << "input " << c.input << " value " << value;
        }
    }
}

TEST_F(EngineTest, SampleRateChangeKeepsLookedUpValuesUntilSentAgain)
{
    for (const LookupCase& c : kLookups) {
        engine->SetParameter(0, c.input, 0.6f);
    }
    engine->SetParameter(0, kInputFxSpeed, 0.6f);
    const SorlSettings before = engine->Settings();
    const float ensembleTarget = Target(Bank::kEnsembleRate);

    // A sample-rate change rebuilds the tables but does not look up the stored values again.
    engine->SetSampleRate(48000.0f);
    for (const LookupCase& c : kLookups) {
        EXPECT_EQ(engine->Settings().*c.field, before.*c.field) << "input " << c.input;
    }
    EXPECT_EQ(Target(Bank::kEnsembleRate), ensembleTarget);

    engine->SetParameter(0, kInputMgFrequency, 0.6f);
    // Sending the value again uses the new tables: a per-sample rate shrinks by 44100/48000, while
    // the ensemble target grows by 48000/44100.
    EXPECT_NEAR(engine->Settings().mgRate, before.mgRate * 44100.0f / 48000.0f, 1e-9f);
    engine->SetParameter(0, kInputFxSpeed, 0.6f);
    EXPECT_FLOAT_EQ(Target(Bank::kEnsembleRate), ensembleTarget * 48000.0f / 44100.0f);
}

TEST_F(EngineTest, OutputSwitchSetsTheLevel)
{
    // Below 0.25 the level is 0, from 0.25 it is 0.090909, and from 0.75 it is 1.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.2499f, 0.0f}, {0.25f, 0.090909f}, {0.75f, 1.0f}};
    for (const auto& [value, level] : cases) {
        engine->SetParameter(0, kInputOutputSwitch, value);
        EXPECT_EQ(engine->Output().Level(), level) << "value " << value;
    }
}

TEST_F(EngineTest, InputsOutsideTheTableAndUnusedInputsChangeNothing)
{
    // Takes a snapshot of every control-bank target, so the whole bank can be compared before and
    // after.
    auto targets = [&] {
        std::array<float, Bank::kCount> all{};
        for (int entry = 0; entry < Bank::kCount; ++entry) {
            all[entry] = Target(static_cast<Bank::Entry>(entry));
        }
        return all;
    };
    const auto before = targets();
    const SorlSettings settings = engine->Settings();
    for (const std::int32_t input : {-1, 17, 30, 33, 38, 44, 52, 70, 1000, std::numeric_limits<std::int32_t>::min()}) {
        // Each of these input numbers must leave every target, the sampled settings and the output
        // level unchanged.
        engine->SetParameter(0, input, 0.9f);
    }
    EXPECT_EQ(targets(), before);
    EXPECT_EQ(engine->Settings().waveForm, settings.waveForm);
    EXPECT_EQ(engine->Settings().totalVoices, settings.totalVoices);
    EXPECT_EQ(engine->Settings().fxMode, settings.fxMode);
    EXPECT_EQ(engine->Output().Level(), 1.0f);
}

TEST_F(EngineTest, ConstructionLeavesOneVoiceAndPolyUntilThePlugInSendsItsValues)
{
    const SorlSettings& s = engine->Settings();
    // Before the plug-in sends its values, the engine has one voice, poly key assign, attenuator
    // step 5 (gain 1), neutral external inputs, level 1 and a ramp gain of 0.
    EXPECT_EQ(s.totalVoices, 1);
    EXPECT_EQ(s.unisonVoices, 1);
    EXPECT_EQ(s.keyAssign, kKeyAssignPoly);
    EXPECT_EQ(s.vcaMode, 1);
    EXPECT_EQ(s.attenuatorStep, 5);
    EXPECT_EQ(s.masterTune, 1.0f);
    for (const float offset : s.pitchClassOffset) {
        EXPECT_EQ(offset, 0.0f);
    }
    EXPECT_FLOAT_EQ(Target(Bank::kExtInput1), 0.015f);
    EXPECT_FLOAT_EQ(Target(Bank::kExtInput2), 0.015f);
    EXPECT_FLOAT_EQ(Target(Bank::kAttenuatorGain), 0.01f);
    EXPECT_EQ(engine->Output().Level(), 1.0f);
    EXPECT_FALSE(engine->Output().Muted());
    EXPECT_EQ(engine->Output().RampGain(), 0.0f);
}

TEST_F(EngineTest, TuningOffsetsAndMasterTune)
{
    // The value maps linearly to ±0.99 semitones as (value − 0.5) × 1.98. For example, 149/198
    // gives 50/198 × 1.98 = 0.5.
    const std::pair<float, float> offsets[] = {{0.0f, -0.99f}, {0.5f, 0.0f}, {1.0f, 0.99f}, {(99.0f + 50.0f) / 198.0f, 0.5f}};
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
        for (const auto& [value, semitones] : offsets) {
            // Tuning index 2 + n sets the offset for pitch class n.
            engine->SetTuning(2 + pitchClass, value);
            EXPECT_NEAR(engine->Settings().pitchClassOffset[pitchClass], semitones, 1e-6f);
        }
    }
    engine->SetTuning(2 + 4, 0.5f);
    EXPECT_EQ(engine->Settings().pitchClassOffset[4], 0.0f) << "0.5 is exactly no offset";

    // Index 0 is the master tune, from 420 to 460 Hz relative to 440. It is copied into the
    // fine-pitch table at once.
    engine->SetTuning(0, 1.0f);
    EXPECT_FLOAT_EQ(engine->Settings().masterTune, 460.0f / 440.0f);
    EXPECT_FLOAT_EQ(engine->RateTables().finePitch[0], 460.0f / 440.0f);
    engine->SetTuning(0, 0.0f);
    EXPECT_FLOAT_EQ(engine->RateTables().finePitch[0], 420.0f / 440.0f);

    const SorlSettings before = engine->Settings();
    for (const std::int32_t index : {-1, 1, 14, 99}) {
        // Indices −1, 1, 14 and 99 are ignored, leaving the master tune and every offset
        // unchanged.
        engine->SetTuning(index, 0.9f);
    }
    EXPECT_EQ(engine->Settings().masterTune, before.masterTune);
    EXPECT_EQ(engine->Settings().pitchClassOffset, before.pitchClassOffset);
}

TEST_F(EngineTest, MgSyncRateOutsideHalfACycleIsIgnored)
{
    // Accepted values lie within [−0.5, 0.5], with −0.5 itself included. The values 0.6, −0.51 and
    // NaN are ignored, so the first value stays in place.
    engine->SetMgSyncRate(0.001f);
    engine->SetMgSyncRate(0.6f);
    engine->SetMgSyncRate(-0.51f);
    engine->SetMgSyncRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(engine->Settings().mgSyncRate, 0.001f);
    engine->SetMgSyncRate(-0.5f);
    EXPECT_EQ(engine->Settings().mgSyncRate, -0.5f);
    engine->SetMgTempoSync(true);
    EXPECT_TRUE(engine->Settings().mgTempoSync);
}

} // namespace
