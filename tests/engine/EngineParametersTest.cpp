/*
 * Checks how setParameter decodes normalised 0–1 values. Selectors become integer Settings fields
 * by thresholds, switches turn on at 0.5, and some continuous values are stored as sent. Control
 * inputs set ControlBank targets identical to a standalone bank's setTarget, and rate inputs store
 * RateTables lookups made at call time. Tables of pointers to members let one loop check many
 * inputs against their fields. The file also covers construction defaults, tuning, output level
 * and MG sync rate bounds.
 */
#include <array>
#include <cmath>
#include <limits>

#include "tests/engine/EngineFixture.h"
#include "engine/core/InputHandlers.h"

namespace {

using Bank = sorrel::engine::ControlBank;

// One input, the value sent, the Settings field it should write, and the expected decoded value.
struct DecodeCase {
    sorrel::engine::EngineInput input;
    float value;
    int sorrel::engine::Settings::*field;
    int expected;
};

TEST_F(EngineTest, SelectorsDecodeByThresholds)
{
    // All cases run in order on one engine, so state carries over. Poly at 0.4 leaves the Chord
    // chosen just before it. Transpose rounds 48 × x − 24, so 0.51 gives 0 and 0.52 gives 1. Total
    // voices follow 1 + 32x, and unison voices 1 + 16x.
    const DecodeCase cases[] = {
        {sorrel::engine::kInputVcoOctave, 0.2499f, &sorrel::engine::Settings::octaveOffset, -12},
        {sorrel::engine::kInputVcoOctave, 0.25f, &sorrel::engine::Settings::octaveOffset, 0},
        {sorrel::engine::kInputVcoOctave, 0.75f, &sorrel::engine::Settings::octaveOffset, 12},
        {sorrel::engine::kInputWaveForm, 0.1f, &sorrel::engine::Settings::waveForm, 0},
        {sorrel::engine::kInputWaveForm, 0.5f, &sorrel::engine::Settings::waveForm, 1},
        {sorrel::engine::kInputWaveForm, 1.0f, &sorrel::engine::Settings::waveForm, 2},
        {sorrel::engine::kInputSubOsc, 0.0f, &sorrel::engine::Settings::subOscillator, 2},
        {sorrel::engine::kInputSubOsc, 0.5f, &sorrel::engine::Settings::subOscillator, 1},
        {sorrel::engine::kInputSubOsc, 0.8f, &sorrel::engine::Settings::subOscillator, 0},
        {sorrel::engine::kInputVcaMode, 0.49f, &sorrel::engine::Settings::vcaMode, 0},
        {sorrel::engine::kInputVcaMode, 0.5f, &sorrel::engine::Settings::vcaMode, 1},
        {sorrel::engine::kInputVcaAttenuator, 0.0f, &sorrel::engine::Settings::attenuatorStep, 0},
        {sorrel::engine::kInputVcaAttenuator, 0.05f, &sorrel::engine::Settings::attenuatorStep, 1},
        {sorrel::engine::kInputVcaAttenuator, 0.5f, &sorrel::engine::Settings::attenuatorStep, 5},
        {sorrel::engine::kInputVcaAttenuator, 0.95f, &sorrel::engine::Settings::attenuatorStep, 10},
        {sorrel::engine::kInputArpRange, 0.0f, &sorrel::engine::Settings::arpRange, 1},
        {sorrel::engine::kInputArpRange, 0.5f, &sorrel::engine::Settings::arpRange, 2},
        {sorrel::engine::kInputArpRange, 1.0f, &sorrel::engine::Settings::arpRange, 6},
        {sorrel::engine::kInputArpMode, 0.0f, &sorrel::engine::Settings::arpMode, 2},
        {sorrel::engine::kInputArpMode, 0.5f, &sorrel::engine::Settings::arpMode, 1},
        {sorrel::engine::kInputArpMode, 1.0f, &sorrel::engine::Settings::arpMode, 0},
        {sorrel::engine::kInputMgDestination, 0.0f, &sorrel::engine::Settings::mgDestination, 2},
        {sorrel::engine::kInputMgDestination, 0.5f, &sorrel::engine::Settings::mgDestination, 1},
        {sorrel::engine::kInputMgDestination, 1.0f, &sorrel::engine::Settings::mgDestination, 0},
        {sorrel::engine::kInputFxMode, 0.16f, &sorrel::engine::Settings::fxMode, 0},
        {sorrel::engine::kInputFxMode, 0.16667f, &sorrel::engine::Settings::fxMode, 1},
        {sorrel::engine::kInputFxMode, 0.5f, &sorrel::engine::Settings::fxMode, 2},
        {sorrel::engine::kInputFxMode, 0.9f, &sorrel::engine::Settings::fxMode, 3},
        {sorrel::engine::kInputTranspose, 0.0f, &sorrel::engine::Settings::transpose, -24},
        {sorrel::engine::kInputTranspose, 0.5f, &sorrel::engine::Settings::transpose, 0},
        {sorrel::engine::kInputTranspose, 0.51f, &sorrel::engine::Settings::transpose, 0},
        {sorrel::engine::kInputTranspose, 0.52f, &sorrel::engine::Settings::transpose, 1},
        {sorrel::engine::kInputTranspose, 1.0f, &sorrel::engine::Settings::transpose, 24},
        {sorrel::engine::kInputVoicesTotal, 0.0f, &sorrel::engine::Settings::totalVoices, 1},
        {sorrel::engine::kInputVoicesTotal, 5.0f / 32.0f, &sorrel::engine::Settings::totalVoices, 6},
        {sorrel::engine::kInputVoicesTotal, 1.0f, &sorrel::engine::Settings::totalVoices, 33},
        {sorrel::engine::kInputVoicesUnison, 0.0f, &sorrel::engine::Settings::unisonVoices, 1},
        {sorrel::engine::kInputVoicesUnison, 1.0f / 16.0f, &sorrel::engine::Settings::unisonVoices, 2},
        {sorrel::engine::kInputKeyAssignChord, 1.0f, &sorrel::engine::Settings::keyAssign, sorrel::engine::kKeyAssignChord},
        {sorrel::engine::kInputKeyAssignPoly, 0.4f, &sorrel::engine::Settings::keyAssign, sorrel::engine::kKeyAssignChord},
        {sorrel::engine::kInputKeyAssignUnison, 0.5f, &sorrel::engine::Settings::keyAssign, sorrel::engine::kKeyAssignUnison},
        {sorrel::engine::kInputKeyAssignPoly, 1.0f, &sorrel::engine::Settings::keyAssign, sorrel::engine::kKeyAssignPoly},
    };
    for (const DecodeCase& c : cases) {
        engine->setParameter(0, c.input, c.value);
        EXPECT_EQ(engine->settings().*c.field, c.expected) << "input " << c.input << " value " << c.value;
    }
}

TEST_F(EngineTest, SwitchesTurnOnAtOneHalf)
{
    // Each switch pairs an input with the bool field it sets. Exactly 0.5 turns it on, and 0.4999
    // turns it off again.
    const std::pair<sorrel::engine::EngineInput, bool sorrel::engine::Settings::*> switches[] = {
        {sorrel::engine::kInputArpLatch, &sorrel::engine::Settings::arpLatch}, {sorrel::engine::kInputArpeggio, &sorrel::engine::Settings::arpOn}, {sorrel::engine::kInputHold, &sorrel::engine::Settings::hold}};
    for (const auto& [input, field] : switches) {
        engine->setParameter(0, input, 0.5f);
        EXPECT_TRUE(engine->settings().*field) << "input " << input;
        engine->setParameter(0, input, 0.4999f);
        EXPECT_FALSE(engine->settings().*field) << "input " << input;
    }
}

TEST_F(EngineTest, ContinuousValuesAreStored)
{
    engine->setParameter(0, sorrel::engine::kInputAnalog, 0.3f);
    engine->setParameter(0, sorrel::engine::kInputUnisonDetune, 0.7f);
    EXPECT_EQ(engine->settings().analogAmount, 0.3f);
    EXPECT_EQ(engine->settings().unisonDetune, 0.7f);
}

TEST_F(EngineTest, ControlInputsSetTheirEntryTargets)
{
    const std::pair<sorrel::engine::EngineInput, Bank::Entry> mapping[] = {
        {sorrel::engine::kInputVolume, Bank::kVolume},
        {sorrel::engine::kInputTune, Bank::kTune},
        {sorrel::engine::kInputPwmAdjust, Bank::kPulseWidth},
        {sorrel::engine::kInputCutoff, Bank::kCutoff},
        {sorrel::engine::kInputResonance, Bank::kResonance},
        {sorrel::engine::kInputEgIntensity, Bank::kEgIntensity},
        {sorrel::engine::kInputKbdTrack, Bank::kKbdTrack},
        {sorrel::engine::kInputPitchBendRange, Bank::kPitchBendRange},
        {sorrel::engine::kInputMgLevel, Bank::kMgLevel},
        {sorrel::engine::kInputFxSpeed, Bank::kEnsembleRate},
        {sorrel::engine::kInputPitchBend, Bank::kPitchBend},
        {sorrel::engine::kInputModulation, Bank::kModulationWheel},
        {sorrel::engine::kInputPan, Bank::kPan},
        {sorrel::engine::kInputExtMod1PulseWidth, Bank::kExtMod1PulseWidth},
        {sorrel::engine::kInputExtMod1Cutoff, Bank::kExtMod1Cutoff},
        {sorrel::engine::kInputExtMod1MgLevel, Bank::kExtMod1MgLevel},
        {sorrel::engine::kInputExtMod1VcaGain, Bank::kExtMod1VcaGain},
        {sorrel::engine::kInputExtMod2PulseWidth, Bank::kExtMod2PulseWidth},
        {sorrel::engine::kInputExtMod2Cutoff, Bank::kExtMod2Cutoff},
        {sorrel::engine::kInputExtMod2MgLevel, Bank::kExtMod2MgLevel},
        {sorrel::engine::kInputExtMod2VcaGain, Bank::kExtMod2VcaGain},
        {sorrel::engine::kInputVibratoInt, Bank::kVibratoInt},
        {sorrel::engine::kInputFxSpread, Bank::kFxSpread},
        {sorrel::engine::kInputUnisonSpread, Bank::kUnisonSpread},
    };
    // A standalone bank at the same rate. The engine's target must match it bit for bit.
    Bank reference;
    reference.setSampleRate(kSampleRate);
    for (const auto& [input, entry] : mapping) {
        engine->setParameter(0, input, 0.3f);
        reference.setTarget(entry, 0.3f);
        EXPECT_EQ(target(entry), reference.target(entry)) << "input " << input;
    }
}

TEST_F(EngineTest, SustainAndAttenuatorTargetsComeFromTheirTables)
{
    engine->setParameter(0, sorrel::engine::kInputEgSustain, 0.25f);
    // Sustain 0.25 settles at 1.25. Sustain 0 settles at 1.00001, not zero.
    EXPECT_FLOAT_EQ(target(Bank::kSustain), 0.0125f);
    engine->setParameter(0, sorrel::engine::kInputEgSustain, 0.0f);
    EXPECT_FLOAT_EQ(target(Bank::kSustain), 0.01f * 1.00001f);

    engine->setParameter(0, sorrel::engine::kInputVcaAttenuator, 0.0f);
    // The attenuator spans 10^-0.5 to 10^0.5.
    EXPECT_FLOAT_EQ(target(Bank::kAttenuatorGain), 0.01f * 0.31622776f);
    engine->setParameter(0, sorrel::engine::kInputVcaAttenuator, 1.0f);
    EXPECT_FLOAT_EQ(target(Bank::kAttenuatorGain), 0.01f * 3.1622777f);
}

struct LookupCase {
    sorrel::engine::EngineInput input;
    float sorrel::engine::Settings::*field;
    sorrel::engine::KnobTable sorrel::engine::RateTables::*table;
};

// Each rate input, the Settings field it fills and the table it is looked up in.
constexpr LookupCase kLookups[] = {
    {sorrel::engine::kInputPwmSpeed, &sorrel::engine::Settings::pwmRate, &sorrel::engine::RateTables::pwmRate},
    {sorrel::engine::kInputArpSpeed, &sorrel::engine::Settings::arpRate, &sorrel::engine::RateTables::arpSpeed},
    {sorrel::engine::kInputMgFrequency, &sorrel::engine::Settings::mgRate, &sorrel::engine::RateTables::mgRate},
    {sorrel::engine::kInputMgDelay, &sorrel::engine::Settings::mgDelay, &sorrel::engine::RateTables::mgDelay},
    {sorrel::engine::kInputEgAttack, &sorrel::engine::Settings::attackRate, &sorrel::engine::RateTables::egAttackRate},
    {sorrel::engine::kInputEgDecay, &sorrel::engine::Settings::decayRate, &sorrel::engine::RateTables::egDecayRate},
    {sorrel::engine::kInputEgRelease, &sorrel::engine::Settings::releaseRate, &sorrel::engine::RateTables::egReleaseRate},
    {sorrel::engine::kInputFxSpeed, &sorrel::engine::Settings::effectRate, &sorrel::engine::RateTables::effectSpeed},
};

TEST_F(EngineTest, RateInputsLookUpTheirTables)
{
    for (const LookupCase& c : kLookups) {
        for (const float value : {0.0f, 0.37f, 1.0f}) {
            engine->setParameter(0, c.input, value);
            // Exact equality: the stored value is the current table's lookup.
            EXPECT_EQ(engine->settings().*c.field, (engine->rateTables().*c.table).lookup(value))
                << "input " << c.input << " value " << value;
        }
    }
}

TEST_F(EngineTest, SampleRateChangeKeepsLookedUpValuesUntilSentAgain)
{
    for (const LookupCase& c : kLookups) {
        engine->setParameter(0, c.input, 0.6f);
    }
    engine->setParameter(0, sorrel::engine::kInputFxSpeed, 0.6f);
    const sorrel::engine::Settings before = engine->settings();
    const float ensembleTarget = target(Bank::kEnsembleRate);

    // setSampleRate rebuilds the tables, but stored values and the ensemble target stay until
    // their inputs are sent again.
    engine->setSampleRate(48000.0f);
    for (const LookupCase& c : kLookups) {
        EXPECT_EQ(engine->settings().*c.field, before.*c.field) << "input " << c.input;
    }
    EXPECT_EQ(target(Bank::kEnsembleRate), ensembleTarget);

    engine->setParameter(0, sorrel::engine::kInputMgFrequency, 0.6f);
    // A resent MG rate scales by 44100 / 48000, so its value is per sample. The ensemble target
    // scales the other way.
    EXPECT_NEAR(engine->settings().mgRate, before.mgRate * 44100.0f / 48000.0f, 1e-9f);
    engine->setParameter(0, sorrel::engine::kInputFxSpeed, 0.6f);
    EXPECT_FLOAT_EQ(target(Bank::kEnsembleRate), ensembleTarget * 48000.0f / 44100.0f);
}

TEST_F(EngineTest, OutputSwitchSetsTheLevel)
{
    // Below 0.25 the output is silent. At 0.25 the level is about 1/11, and from 0.75 it is 1.
    const std::pair<float, float> cases[] = {{0.0f, 0.0f}, {0.2499f, 0.0f}, {0.25f, 0.090909f}, {0.75f, 1.0f}};
    for (const auto& [value, level] : cases) {
        engine->setParameter(0, sorrel::engine::kInputOutputSwitch, value);
        EXPECT_EQ(engine->output().level(), level) << "value " << value;
    }
}

TEST_F(EngineTest, InputsOutsideTheTableAndUnusedInputsChangeNothing)
{
    auto targets = [&] {
        std::array<float, Bank::kCount> all{};
        for (int entry = 0; entry < Bank::kCount; ++entry) {
            all[entry] = target(static_cast<Bank::Entry>(entry));
        }
        return all;
    };
    const auto before = targets();
    const sorrel::engine::Settings settings = engine->settings();
    // Indices outside the input table, plus unused ones inside it, must leave every target and the
    // checked settings untouched.
    for (const std::int32_t input : {-1, 17, 30, 33, 38, 44, 52, 70, 1000, std::numeric_limits<std::int32_t>::min()}) {
        engine->setParameter(0, input, 0.9f);
    }
    EXPECT_EQ(targets(), before);
    EXPECT_EQ(engine->settings().waveForm, settings.waveForm);
    EXPECT_EQ(engine->settings().totalVoices, settings.totalVoices);
    EXPECT_EQ(engine->settings().fxMode, settings.fxMode);
    EXPECT_EQ(engine->output().level(), 1.0f);
}

TEST_F(EngineTest, ConstructionLeavesOneVoiceAndPolyUntilThePlugInSendsItsValues)
{
    const sorrel::engine::Settings& s = engine->settings();
    EXPECT_EQ(s.totalVoices, 1);
    EXPECT_EQ(s.unisonVoices, 1);
    EXPECT_EQ(s.keyAssign, sorrel::engine::kKeyAssignPoly);
    EXPECT_EQ(s.vcaMode, 1);
    EXPECT_EQ(s.attenuatorStep, 5);
    EXPECT_EQ(s.masterTune, 1.0f);
    for (const float offset : s.pitchClassOffset) {
        EXPECT_EQ(offset, 0.0f);
    }
    // Both external inputs start at the neutral 1.5, and the attenuator gain at 1.
    EXPECT_FLOAT_EQ(target(Bank::kExtInput1), 0.015f);
    EXPECT_FLOAT_EQ(target(Bank::kExtInput2), 0.015f);
    EXPECT_FLOAT_EQ(target(Bank::kAttenuatorGain), 0.01f);
    EXPECT_EQ(engine->output().level(), 1.0f);
    EXPECT_FALSE(engine->output().muted());
    EXPECT_EQ(engine->output().rampGain(), 0.0f);
}

TEST_F(EngineTest, TuningOffsetsAndMasterTune)
{
    // Offsets are linear, (value − 0.5) × 1.98 semitones: (149 − 99) / 198 × 1.98 = 0.5.
    const std::pair<float, float> offsets[] = {{0.0f, -0.99f}, {0.5f, 0.0f}, {1.0f, 0.99f}, {(99.0f + 50.0f) / 198.0f, 0.5f}};
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
        for (const auto& [value, semitones] : offsets) {
            // Tuning index 2 + pitch class covers classes 0–11. Index 0 is master tune.
            engine->setTuning(2 + pitchClass, value);
            EXPECT_NEAR(engine->settings().pitchClassOffset[pitchClass], semitones, 1e-6f);
        }
    }
    engine->setTuning(2 + 4, 0.5f);
    EXPECT_EQ(engine->settings().pitchClassOffset[4], 0.0f) << "0.5 is exactly no offset";

    engine->setTuning(0, 1.0f);
    // Master tune spans 420 to 460 Hz around 440, and is also written to finePitch[0].
    EXPECT_FLOAT_EQ(engine->settings().masterTune, 460.0f / 440.0f);
    EXPECT_FLOAT_EQ(engine->rateTables().finePitch[0], 460.0f / 440.0f);
    engine->setTuning(0, 0.0f);
    EXPECT_FLOAT_EQ(engine->rateTables().finePitch[0], 420.0f / 440.0f);

    const sorrel::engine::Settings before = engine->settings();
    // Indices 1 and 14, and those outside 0–13, are ignored.
    for (const std::int32_t index : {-1, 1, 14, 99}) {
        engine->setTuning(index, 0.9f);
    }
    EXPECT_EQ(engine->settings().masterTune, before.masterTune);
    EXPECT_EQ(engine->settings().pitchClassOffset, before.pitchClassOffset);
}

TEST_F(EngineTest, MgSyncRateOutsideHalfACycleIsIgnored)
{
    // Only values in [-0.5, 0.5] are kept. 0.6, -0.51 and NaN leave 0.001.
    engine->setMgSyncRate(0.001f);
    engine->setMgSyncRate(0.6f);
    engine->setMgSyncRate(-0.51f);
    engine->setMgSyncRate(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(engine->settings().mgSyncRate, 0.001f);
    engine->setMgSyncRate(-0.5f);
    EXPECT_EQ(engine->settings().mgSyncRate, -0.5f);
    engine->setMgTempoSync(true);
    EXPECT_TRUE(engine->settings().mgTempoSync);
}

} // namespace
