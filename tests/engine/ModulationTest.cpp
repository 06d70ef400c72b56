// The modulation generator and the external modulation inputs, measured on
// the engine's state and its rendered output.
#include <cmath>

#include "tests/engine/EngineFixture.h"
#include "tests/engine/SoundFixture.h"
#include "engine/core/InputHandlers.h"

namespace {

using Bank = sorrel::engine::ControlBank;

// Cycles the generator runs through in the next n samples.
double cyclesOver(sorrel::engine::Engine& engine, int n)
{
    constexpr int kBlock = 32;
    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    double cycles = 0.0;
    float phase = engine.mgPhase();
    for (int done = 0; done < n; done += kBlock) {
        engine.processReplacing(nullptr, outputs, kBlock);
        const float next = engine.mgPhase();
        // The phase counts down and wraps from 0 to 1.
        cycles += next <= phase ? phase - next : 1.0 + phase - next;
        phase = next;
    }
    return cycles;
}

TEST_F(EngineTest, MgFrequencyCoversItsRangeFreeAndSynced)
{
    struct Case {
        float frequency;
        bool synced;
        float syncRate;
        double hz;
        double seconds;
    };
    const Case cases[] = {
        {0.0f, false, 0.0f, 0.05, 40.0},
        {1.0f, false, 0.0f, 50.0, 1.0},
        {0.0f, true, 2.0f / kSampleRate, 2.0, 2.0},
        {1.0f, true, 0.75f, 0.0, 1.0}, // out of range: the synced rate stays 0
    };
    for (const Case& c : cases) {
        engine->setParameter(0, sorrel::engine::kInputMgFrequency, c.frequency);
        engine->setMgSyncRate(0.0f);
        engine->setMgSyncRate(c.syncRate);
        engine->setMgTempoSync(c.synced);
        const auto n = static_cast<int>(c.seconds * kSampleRate);
        const double hz = cyclesOver(*engine, n) * kSampleRate / n;
        EXPECT_NEAR(hz, c.hz, 0.01 * c.hz + 1e-6) << c.frequency << (c.synced ? " synced" : " free");
    }
}

TEST_F(EngineTest, KeySyncStartsTheTriangleAtItsPositivePeak)
{
    engine->setParameter(0, sorrel::engine::kInputMgFrequency, 0.5f);
    renderBlock(1000);
    engine->queueMgPhase(0.0f, 100);
    renderBlock(101);
    const float start = engine->modulationGenerator().outputs().triangle;
    EXPECT_GT(start, 0.999f);
    EXPECT_NEAR(engine->getLedState(0), 1.0f, 0.001f);
    renderBlock(100);
    EXPECT_LT(engine->modulationGenerator().outputs().triangle, start) << "falling after the peak";
}

TEST_F(EngineTest, TheMgWaitsOutItsDelayThenFadesIn)
{
    for (const float delayTime : {0.0f, 0.5f}) {
        engine->setParameter(0, sorrel::engine::kInputMgDelay, delayTime);
        const auto delay = static_cast<int>(engine->rateTables().mgDelay.lookup(delayTime));
        const int timeConstant = static_cast<int>(0.0484f * kSampleRate);
        engine->queueNote(0, 60, 100);
        if (delay > 100) {
            renderBlock(delay - 100);
            EXPECT_EQ(engine->modulationGenerator().fade(), 0.0f) << "still waiting";
            renderBlock(100 + timeConstant);
        } else {
            renderBlock(delay + timeConstant);
        }
        EXPECT_NEAR(engine->modulationGenerator().fade(), 1.0f - std::exp(-1.0f), 0.01f) << delayTime;

        // A second key while the first holds its slot does not restart it.
        engine->queueNote(0, 64, 100);
        renderBlock(1);
        EXPECT_GT(engine->modulationGenerator().fade(), 0.6f);

        // After all keys are up, the next key does.
        engine->queueNoteOff(0, 60, 0);
        engine->queueNoteOff(0, 64, 0);
        engine->queueNote(1, 67, 100);
        renderBlock(2);
        EXPECT_LT(engine->modulationGenerator().fade(), 0.001f) << delayTime;
        engine->queueNoteOff(0, 67, 0);
        renderBlock(1);
    }
}

class ModulationSoundTest : public SoundTest {
protected:
    // The triangle's value in the middle of the next window, and the
    // fundamental of note 69 over it against the pitch a swing of the given
    // semitones at the peak gives there.
    std::tuple<float, double, double> TriangleAndPitch(double semitonesAtPeak)
    {
        constexpr int kWindow = 1 << 12;
        const float before = engine->modulationGenerator().outputs().triangle;
        const std::vector<float> out = render(kWindow);
        const float triangle = 0.5f * (before + engine->modulationGenerator().outputs().triangle);
        const double expected = 440.0 * std::exp2(semitonesAtPeak * triangle / 12.0);
        return {triangle, fundamentalHz(out, expected), expected};
    }
};

TEST_F(ModulationSoundTest, TheMgAndTheWheelSwingThePitch)
{
    struct Case {
        const char* name;
        float level;
        float wheel;
        double semitonesAtPeak;
    };
    const Case cases[] = {
        {"wheel vibrato with the MG level at 0", 0.0f, 1.0f, 2.0}, // 2 x wheel x Vibrato Int
        {"MG level to the VCO", 0.125f, 0.0f, 3.0},                 // 24 x level
    };
    for (const Case& c : cases) {
        create(44100.0f);
        set(sorrel::engine::kInputMgFrequency, 0.0f); // 0.05 Hz: the triangle stands nearly still over a window
        set(sorrel::engine::kInputMgDestination, 1.0f);
        set(sorrel::engine::kInputMgLevel, c.level);
        set(sorrel::engine::kInputModulation, c.wheel);
        set(sorrel::engine::kInputVibratoInt, 1.0f);
        render(seconds(0.5));
        engine->queueMgPhase(0.0f, 0);
        play(69);
        render(seconds(0.3)); // the MG has faded in

        const auto [atPeak, high, expectedHigh] = TriangleAndPitch(c.semitonesAtPeak);
        EXPECT_GT(atPeak, 0.9f) << c.name << ": key sync started at the positive peak";
        EXPECT_NEAR(high, expectedHigh, 0.5) << c.name;
        render(seconds(10.0) - (1 << 12));
        const auto [atTrough, low, expectedLow] = TriangleAndPitch(c.semitonesAtPeak);
        EXPECT_LT(atTrough, -0.9f) << c.name;
        EXPECT_NEAR(low, expectedLow, 0.5) << c.name;
    }
}

TEST_F(ModulationSoundTest, TheMgToTheVcaSilencesTheTroughAtFullLevel)
{
    create(44100.0f);
    set(sorrel::engine::kInputMgFrequency, 0.0f);
    set(sorrel::engine::kInputMgDestination, 0.0f); // VCA
    set(sorrel::engine::kInputMgLevel, 1.0f);
    render(seconds(0.5));
    engine->queueMgPhase(0.0f, 0);
    play(69);
    render(seconds(0.3)); // the delay fade is in
    const double peak = rms(render(1 << 12));
    render(seconds(10.0) - 2 * (1 << 12));
    const double trough = rms(render(1 << 12));
    EXPECT_GT(peak, 0.05);
    EXPECT_LT(trough, 0.01 * peak);
}

class ExtModSoundTest : public SoundTest {
protected:
    void SetUp() override
    {
        create(44100.0f);
        set(sorrel::engine::kInputVcaAttenuator, 0.0f); // -10 dB keeps the limiter out of the way
        set(sorrel::engine::kInputExtMod1VcaGain, 1.0f);
        render(seconds(0.5));
    }

    double noteLevel(int velocity)
    {
        play(69, velocity);
        render(seconds(0.2));
        const double level = rms(render(1 << 12));
        lift(69);
        render(seconds(0.3));
        return level;
    }
};

TEST_F(ExtModSoundTest, VelocityToVcaGainWeighsEachNote)
{
    const double neutral = noteLevel(100); // source None: weight 0.5
    engine->setExtModSource(0, 1);          // Velocity
    struct Case {
        int velocity;
        double weight;
        double tolerance;
    };
    // Near 0 the weight is a small difference of controls that only settle
    // to single precision, so it is only held to its order of magnitude.
    const Case cases[] = {
        {127, 1.0, 0.03}, {64, 64.0 * 64.0 / (127.0 * 127.0), 0.03}, {1, 1.0 / (127.0 * 127.0), 0.25}};
    for (const Case& c : cases) {
        const double ratio = c.weight / 0.5;
        EXPECT_NEAR(noteLevel(c.velocity) / neutral, ratio, c.tolerance * ratio) << c.velocity;
    }
}

TEST_F(ExtModSoundTest, ASourceSwitchedToNoneGlidesBackToNeutral)
{
    const double neutral = noteLevel(100);
    engine->setExtModSource(0, 3); // Pressure
    engine->queueExtModValue(0, 1.0f, 0);
    play(69, 100);
    render(seconds(0.3));
    const double pressed = rms(render(1 << 12));
    EXPECT_NEAR(pressed / neutral, 2.0, 0.06) << "full pressure doubles the weight";

    engine->setExtModSource(0, 0);
    constexpr int kWindow = 100; // about one cycle of the note
    double previous = pressed;
    for (int window = 0; window < 40; ++window) {
        const double level = rms(render(kWindow));
        EXPECT_LE(level, previous * 1.02) << "falls steadily, window " << window;
        EXPECT_GE(level, previous * 0.85) << "no jump, window " << window;
        previous = level;
    }
    render(seconds(0.2));
    EXPECT_NEAR(rms(render(1 << 12)) / neutral, 1.0, 0.02);
}

TEST_F(ExtModSoundTest, SoundingNotesKeepTheirOffsetsWhenTheSourceChanges)
{
    engine->setExtModSource(0, 1); // Velocity
    play(69, 127);
    render(seconds(0.2));
    const double before = rms(render(1 << 12));
    engine->setExtModSource(0, 0);
    render(seconds(0.2));
    EXPECT_NEAR(rms(render(1 << 12)), before, 0.01 * before);
}

} // namespace
