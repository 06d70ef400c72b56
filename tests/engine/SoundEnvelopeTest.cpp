// Envelope, amplifier and voice finishing, measured through the engine.
#include <cmath>

#include "tests/engine/SoundFixture.h"

namespace {

class EnvelopeSoundTest : public SoundTest {
protected:
    // Every envelope test runs on an engine at 44100 Hz, and first() reads voice 0.
    void SetUp() override { create(44100.0f); }

    sorrel::engine::VoiceView first() const { return engine->voice(0); }
};

TEST_F(EnvelopeSoundTest, AttackAtZeroIsFullAfterAboutOneAndAHalfMilliseconds)
{
    play(60);
    int samples = 0;
    // Counts samples until voice 0 leaves attack for decay, with a cap of 1000 in case it never
    // does. At 44100 Hz, 1.466 ms is about 64.7 samples.
    while (first().state != sorrel::engine::kEnvelopeDecay && samples < 1000) {
        render(1);
        ++samples;
    }
    // 1.3 * (1 - exp(-t / 1 ms)) reaches 1 at 1.466 ms.
    EXPECT_NEAR(samples, 0.001466 * rate, 2.0);
}

TEST_F(EnvelopeSoundTest, AttackAtMaximumWouldBeFullAfterAboutNineteenSeconds)
{
    set(sorrel::engine::kInputEgAttack, 1.0f);
    play(60);
    render(seconds(1.0));
    // The level rises as 1.3 * (1 - exp(-t / T)); one point gives T.
    const double level = first().level;
    // Solves level = 1.3 × (1 − e^(−1/T)) for T after 1 s. The time to reach 1 is then T × ln(1/(1
    // − 1/1.3)) ≈ 1.466 T, and 19.06 s corresponds to T ≈ 13 s.
    const double timeConstant = -1.0 / std::log(1.0 - level / 1.3);
    const double toFull = -timeConstant * std::log(1.0 - 1.0 / 1.3);
    EXPECT_NEAR(toFull, 19.06, 0.1);
    EXPECT_EQ(first().state, sorrel::engine::kEnvelopeAttack);
}

TEST_F(EnvelopeSoundTest, ReleaseFallsExponentiallyThenTheVoiceFinishes)
{
    set(sorrel::engine::kInputEgRelease, 0.5f);
    play(60);
    render(seconds(0.1));
    lift(60);
    render(1);
    const double start = first().level;
    const int n = seconds(0.05);
    render(n);
    // Time constant 10 C(64)^2 + 0.002 s, C the knob curve.
    const double d = std::exp2(0.5) - 1.0;
    // The knob curve at 0.5: d = √2 − 1 ≈ 0.4142 and C = (d³ + d) / 2 ≈ 0.2426. That gives T ≈ 10
    // × 0.0589 + 0.002 ≈ 0.591 s, so 50 ms leaves about 92% of the level.
    const double c = (d * d * d + d) / 2.0;
    const double timeConstant = 10.0 * c * c + 0.002;
    EXPECT_NEAR(first().level / start, std::exp(-n / (timeConstant * rate)), 0.01);
    EXPECT_TRUE(engine->isSounding());

    // Cut below 0.04, after which the voice is idle and the output silent.
    const double cutAfter = timeConstant * std::log(first().level / 0.04);
    // The time still needed for the level to fall to 0.04, plus a 20 ms margin.
    render(seconds(cutAfter) + seconds(0.02));
    EXPECT_EQ(first().state, sorrel::engine::kEnvelopeIdle);
    EXPECT_FALSE(engine->isSounding());
    EXPECT_EQ(engine->nonIdleVoices(), 0);
    for (const float x : render(256)) {
        ASSERT_EQ(x, 0.0f);
    }
}

TEST_F(EnvelopeSoundTest, DecayTowardsNoSustainStopsAtMinusNinetySixDecibels)
{
    set(sorrel::engine::kInputEgSustain, 0.0f);
    set(sorrel::engine::kInputEgDecay, 0.3f);
    render(seconds(0.5));
    play(60);
    render(seconds(3.0));
    // The test renders sample by sample and fails if any level is subnormal. The highest level
    // must stay at or below 10^(−96/20) ≈ 0.0000158.
    float highest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        render(1);
        highest = std::max(highest, first().level);
        ASSERT_TRUE(first().level == 0.0f || std::isnormal(first().level));
    }
    EXPECT_LE(highest, 0.000015848933f);
    EXPECT_EQ(first().state, sorrel::engine::kEnvelopeDecay); // still held
}

TEST_F(EnvelopeSoundTest, GateModeIsAtFullGainAfterItsRampWhateverTheEnvelope)
{
    // The envelope-mode note at default settings serves as the loudness reference.
    const std::vector<float> egMode = Note(60, seconds(0.2));
    lift(60);
    render(seconds(0.2));

    set(sorrel::engine::kInputVcaMode, 0.0f);
    set(sorrel::engine::kInputEgAttack, 1.0f); // the envelope stays near 0
    play(60);
    render(seconds(0.005));
    // After 5 ms the gate is almost fully open even though the slowest attack leaves the envelope
    // below 0.01. Gate mode must then match the reference RMS to within 1%.
    EXPECT_GT(first().gate, 0.99f);
    EXPECT_LT(first().level, 0.01f);
    const std::vector<float> gateMode = render(seconds(0.2));
    EXPECT_NEAR(rms(gateMode) / rms(egMode), 1.0, 0.01);
}

TEST_F(EnvelopeSoundTest, StolenVoiceFadesOutBeforeTheNewNoteStarts)
{
    // These six held keys fill the voices, so the next note must steal one.
    for (const int key : {48, 52, 55, 59, 62, 65}) {
        play(key);
    }
    const std::vector<float> steady = render(seconds(0.1));
    play(70); // takes the slot of 48, voice 0

    std::vector<float> out;
    float lastFadeLevel = 1.0f;
    int fadeSamples = 0;
    // The loop records one output sample at a time while voice 0 is in the steal state. It stops
    // on the first sample after the steal ends, or after 2000 samples.
    while (out.size() < 2000) {
        out.push_back(render(1)[0]);
        if (first().state == sorrel::engine::kEnvelopeSteal) {
            lastFadeLevel = first().level;
            ++fadeSamples;
        } else if (fadeSamples > 0) {
            break;
        }
    }
    EXPECT_GT(fadeSamples, 0);
    EXPECT_EQ(first().state, sorrel::engine::kEnvelopeAttack);
    EXPECT_EQ(first().note, 70);
    EXPECT_LT(lastFadeLevel, 0.04f);
    EXPECT_EQ(first().gate, 0.0f);
    // No click: the fade never steps harder than the chord itself.
    EXPECT_LE(largestStep(out), 1.1f * largestStep(steady));
}

TEST_F(EnvelopeSoundTest, UnisonSpreadSendsTheSidesApart)
{
    // The engine has two voices, both used in unison. The right channel is the fixture's copy from
    // the last render.
    create(44100.0f, 2);
    set(sorrel::engine::kInputVoicesUnison, 1.0f);
    set(sorrel::engine::kInputKeyAssignUnison, 1.0f);
    set(sorrel::engine::kInputUnisonDetune, 0.5f);
    render(seconds(0.3));
    std::vector<float> left = Note(60, 4096);
    EXPECT_EQ(left, right) << "centred without spread";

    set(sorrel::engine::kInputUnisonSpread, 1.0f);
    render(seconds(0.3));
    left = render(4096);
    EXPECT_GT(rms(left), 0.01);
    double difference = 0.0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        difference += std::abs(left[i] - right[i]);
    }
    // With spread, the channels must differ by more than 0.01 per sample on average.
    EXPECT_GT(difference / static_cast<double>(left.size()), 0.01);
}

// A named set of input values applied before the notes are played.
struct Extreme {
    const char* name;
    std::vector<std::pair<sorrel::engine::EngineInput, float>> settings;
};

class ExtremeSoundTest : public SoundTest, public ::testing::WithParamInterface<Extreme> {};

TEST_P(ExtremeSoundTest, OutputStaysFinite)
{
    // Thirty-two voices play eight keys, including the extremes 0 and 127. The test then renders
    // 20 blocks of 4410 samples, 2 s in all, and every sample must be finite.
    create(44100.0f, 32);
    for (const auto& [input, value] : GetParam().settings) {
        set(input, value);
    }
    render(seconds(0.2));
    for (const int key : {0, 24, 60, 96, 127, 1, 126, 64}) {
        play(key);
    }
    for (int block = 0; block < 20; ++block) {
        for (const float x : render(4410)) {
            ASSERT_TRUE(std::isfinite(x)) << "block " << block;
        }
    }
    EXPECT_TRUE(engine->isSounding());
}

// Each instance is named after its Extreme::name.
INSTANTIATE_TEST_SUITE_P(
    Combinations, ExtremeSoundTest,
    ::testing::Values(
        Extreme{"ResonanceAllTheWayUp",
                {{sorrel::engine::kInputResonance, 1.0f}, {sorrel::engine::kInputCutoff, 1.0f}, {sorrel::engine::kInputKbdTrack, 1.0f}, {sorrel::engine::kInputEgIntensity, 1.0f}}},
        Extreme{"ResonanceLowCutoffNegativeEg",
                {{sorrel::engine::kInputResonance, 1.0f}, {sorrel::engine::kInputCutoff, 0.0f}, {sorrel::engine::kInputKbdTrack, 1.0f}, {sorrel::engine::kInputEgIntensity, 0.0f}}},
        Extreme{"UnisonOfThirtyTwo",
                {{sorrel::engine::kInputVoicesUnison, 1.0f},
                 {sorrel::engine::kInputKeyAssignUnison, 1.0f},
                 {sorrel::engine::kInputUnisonDetune, 1.0f},
                 {sorrel::engine::kInputUnisonSpread, 1.0f},
                 {sorrel::engine::kInputResonance, 1.0f},
                 {sorrel::engine::kInputVcaAttenuator, 1.0f}}},
        Extreme{"PwmWithSubAndEveryOffset",
                {{sorrel::engine::kInputWaveForm, 1.0f},
                 {sorrel::engine::kInputSubOsc, 0.0f},
                 {sorrel::engine::kInputPwmAdjust, 1.0f},
                 {sorrel::engine::kInputPwmSpeed, 1.0f},
                 {sorrel::engine::kInputTranspose, 1.0f},
                 {sorrel::engine::kInputVcoOctave, 1.0f},
                 {sorrel::engine::kInputPitchBend, 1.0f},
                 {sorrel::engine::kInputPitchBendRange, 1.0f},
                 {sorrel::engine::kInputAnalog, 1.0f},
                 {sorrel::engine::kInputResonance, 1.0f},
                 {sorrel::engine::kInputVcaAttenuator, 1.0f}}},
        Extreme{"EverythingLow",
                {{sorrel::engine::kInputWaveForm, 0.5f},
                 {sorrel::engine::kInputPwmAdjust, 1.0f},
                 {sorrel::engine::kInputTranspose, 0.0f},
                 {sorrel::engine::kInputVcoOctave, 0.0f},
                 {sorrel::engine::kInputPitchBend, 0.0f},
                 {sorrel::engine::kInputPitchBendRange, 1.0f},
                 {sorrel::engine::kInputCutoff, 0.0f},
                 {sorrel::engine::kInputVcaMode, 0.0f},
                 {sorrel::engine::kInputMgDestination, 0.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
