// The engine alone, rendering held notes in 256-frame blocks at 44.1 kHz.
// The counter "realtime" is audio seconds rendered per CPU second.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/InputHandlers.h"

namespace {

// Used both as the rate passed to Engine::create and as the divisor that turns rendered frames
// into audio seconds for the realtime counter.
constexpr float kRate = 44100.0f;
constexpr int kBlock = 256;

enum Wave { kSawWithSub, kPwmWithSub };

// Each iteration renders one 256-frame block into the same stereo pair with no input events; the
// counter is set as a rate, so Google Benchmark divides it by the measured time: 1000 iterations
// make 256000 frames, about 5.8 s of audio, and if they took 0.058 s the counter reads about 100.
void renderBlocks(benchmark::State& state, sorrel::engine::Engine& engine)
{
    std::array<float, kBlock> left{};
    std::array<float, kBlock> right{};
    float* outputs[2] = {left.data(), right.data()};
    for (auto _ : state) {
        engine.processReplacing(nullptr, outputs, kBlock);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping a render whose output
        // nothing reads.
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

void renderHeldNotes(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    const auto wave = static_cast<Wave>(state.range(1));
    const auto engine = sorrel::engine::Engine::create(kRate, voices);
    // Values are normalized from 0 to 1; the voice count goes in as (voices - 1) / 32, so 6 voices
    // give 5/32 = 0.15625.
    const std::pair<sorrel::engine::EngineInput, float> patch[] = {
        {sorrel::engine::kInputWaveForm, wave == kSawWithSub ? 0.0f : 1.0f},
        {sorrel::engine::kInputSubOsc, 0.5f}, // one octave down
        {sorrel::engine::kInputPwmSpeed, 0.5f},
        {sorrel::engine::kInputPwmAdjust, 0.3f},
        {sorrel::engine::kInputVcoOctave, 0.5f},
        {sorrel::engine::kInputTune, 0.5f},
        {sorrel::engine::kInputCutoff, 0.7f},
        {sorrel::engine::kInputResonance, 0.4f},
        {sorrel::engine::kInputEgIntensity, 0.7f},
        {sorrel::engine::kInputKbdTrack, 0.5f},
        {sorrel::engine::kInputEgSustain, 0.8f},
        {sorrel::engine::kInputMgDestination, 1.0f}, // VCO
        {sorrel::engine::kInputVoicesTotal, static_cast<float>(voices - 1) / 32.0f},
    };
    for (const auto& [input, value] : patch) {
        engine->setParameter(0, input, value);
    }
    engine->resume();
    // Notes step by 7 semitones modulo 60 from 36 (36, 43, 50, ..., voice 9 on 39); 7 and 60 share
    // no factor, so up to 60 voices all get different notes within 36 to 95.
    for (int v = 0; v < voices; ++v) {
        engine->queueNote(0, 36 + (v * 7) % 60, 100);
    }

    std::array<float, kBlock> left{};
    std::array<float, kBlock> right{};
    float* outputs[2] = {left.data(), right.data()};
    // One block is rendered first so the queued notes have started; if fewer voices sound than
    // asked for, the run is skipped rather than timing fewer voices.
    engine->processReplacing(nullptr, outputs, kBlock);
    if (engine->nonIdleVoices() != voices) {
        state.SkipWithError("not every voice is sounding");
        return;
    }
    renderBlocks(state, *engine);
}

// The product gives 3 voice counts times 2 waves, six runs.
BENCHMARK(renderHeldNotes)
    ->ArgNames({"voices", "pwm"})
    ->ArgsProduct({{1, 6, 32}, {kSawWithSub, kPwmWithSub}})
    ->Unit(benchmark::kMicrosecond);

// FX Mode values for Off, Chorus, Phase and Ensemble.
constexpr float kFxModes[] = {0.0f, 0.3f, 0.6f, 1.0f};

// mode indexes kFxModes, so only 0 to 3 are valid, which is exactly what DenseRange(0, 3)
// supplies.
void setUpEffect(sorrel::engine::Engine& engine, int mode)
{
    engine.setParameter(0, sorrel::engine::kInputFxMode, kFxModes[mode]);
    engine.setParameter(0, sorrel::engine::kInputFxSpeed, 0.5f);
    engine.setParameter(0, sorrel::engine::kInputFxSpread, 1.0f);
    engine.resume();
}

// One held note through each effect mode.
void renderEffectModes(benchmark::State& state)
{
    // Six voices are allocated but one note is held, so the effect's cost dominates over the voice
    // count.
    const auto engine = sorrel::engine::Engine::create(kRate, 6);
    setUpEffect(*engine, static_cast<int>(state.range(0)));
    engine->queueNote(0, 48, 100);
    renderBlocks(state, *engine);
}

BENCHMARK(renderEffectModes)->ArgNames({"fx"})->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// Silence through each effect mode, from a fresh engine (tail 0) and after a
// note's tail has died away for a minute (tail 1). Denormals lingering in
// the effect would make the second case slower.
void renderSilence(benchmark::State& state)
{
    const auto engine = sorrel::engine::Engine::create(kRate, 6);
    setUpEffect(*engine, static_cast<int>(state.range(0)));
    if (state.range(1) != 0) {
        std::array<float, kBlock> left{};
        std::array<float, kBlock> right{};
        float* outputs[2] = {left.data(), right.data()};
        engine->queueNote(0, 48, 100);
        // noteBlocks is 22050 / 256 = 86 blocks, about half a second; tailBlocks is 2646000 / 256
        // = 10335 blocks, about a minute; the note-off goes in at the start of block 86.
        const int noteBlocks = static_cast<int>(0.5f * kRate) / kBlock;
        const int tailBlocks = static_cast<int>(60.0f * kRate) / kBlock;
        for (int block = 0; block < noteBlocks + tailBlocks; ++block) {
            if (block == noteBlocks) {
                engine->queueNoteOff(0, 48, 0);
            }
            engine->processReplacing(nullptr, outputs, kBlock);
        }
    }
    renderBlocks(state, *engine);
}

// Four effect modes times the two tail cases, eight runs.
BENCHMARK(renderSilence)
    ->ArgNames({"fx", "tail"})
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
