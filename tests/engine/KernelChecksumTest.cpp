// Guards the per-voice kernels against any change in their output: a fixed
// phrase is rendered through the whole engine for several patches and the
// output bytes are hashed. The expected hashes were recorded when the
// oscillator phase became fixed point and control glides began to end
// exactly on their values; a kernel rewrite must reproduce them exactly,
// and so must every kernel set this processor runs.
// The effect stays off; the modulation generator does take part (the patches
// send it to the VCF, VCA and VCO), so a deliberate change of its sound needs
// new hashes too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/InputHandlers.h"

namespace {

constexpr float kSampleRate = 44100.0f;
constexpr int kBlock = 256;
constexpr int kBlocks = 96;

struct Patch {
    const char* name;
    std::vector<std::pair<sorrel::engine::EngineInput, float>> settings;
    std::uint64_t expectedHash;
};

// Eight voices in two groups, so that both a full and a partly used group run.
const std::vector<std::pair<sorrel::engine::EngineInput, float>> kCommon = {
    {sorrel::engine::kInputVoicesTotal, 7.0f / 32.0f}, {sorrel::engine::kInputAnalog, 0.4f},      {sorrel::engine::kInputMgFrequency, 0.7f},
    {sorrel::engine::kInputMgLevel, 0.5f},             {sorrel::engine::kInputKbdTrack, 0.6f},    {sorrel::engine::kInputEgIntensity, 0.75f},
    {sorrel::engine::kInputEgDecay, 0.4f},             {sorrel::engine::kInputEgSustain, 0.6f},   {sorrel::engine::kInputCutoff, 0.55f},
    {sorrel::engine::kInputModulation, 0.3f},          {sorrel::engine::kInputPitchBend, 0.6f},
};

const Patch kPatches[] = {
    {"saw, sub one octave, EG, resonance, MG to VCF",
     {{sorrel::engine::kInputWaveForm, 0.0f}, {sorrel::engine::kInputSubOsc, 0.5f}, {sorrel::engine::kInputVcaMode, 1.0f}, {sorrel::engine::kInputResonance, 0.5f},
      {sorrel::engine::kInputMgDestination, 0.5f}, {sorrel::engine::kInputEgRelease, 0.3f}},
     0xd5238f7b8463e959ull},
    {"PW, sub two octaves, gate, high resonance, MG to VCA",
     {{sorrel::engine::kInputWaveForm, 0.5f}, {sorrel::engine::kInputSubOsc, 0.0f}, {sorrel::engine::kInputVcaMode, 0.0f}, {sorrel::engine::kInputResonance, 0.95f},
      {sorrel::engine::kInputPwmAdjust, 0.6f}, {sorrel::engine::kInputMgDestination, 0.0f}},
     0xed9e5a3c77b2287dull},
    {"PWM, no sub, slow attack, MG to VCO, negative EG intensity",
     {{sorrel::engine::kInputWaveForm, 1.0f}, {sorrel::engine::kInputSubOsc, 1.0f}, {sorrel::engine::kInputVcaMode, 1.0f}, {sorrel::engine::kInputPwmSpeed, 0.6f},
      {sorrel::engine::kInputPwmAdjust, 0.4f}, {sorrel::engine::kInputEgAttack, 0.5f}, {sorrel::engine::kInputEgIntensity, 0.2f}, {sorrel::engine::kInputMgDestination, 1.0f},
      {sorrel::engine::kInputEgRelease, 0.5f}, {sorrel::engine::kInputResonance, 0.2f}},
     0x6e8b5c8625a023cdull},
    {"unison stack, detune and spread",
     {{sorrel::engine::kInputWaveForm, 0.0f}, {sorrel::engine::kInputSubOsc, 0.5f}, {sorrel::engine::kInputVcaMode, 1.0f}, {sorrel::engine::kInputKeyAssignUnison, 1.0f},
      {sorrel::engine::kInputUnisonDetune, 0.5f}, {sorrel::engine::kInputUnisonSpread, 0.7f}, {sorrel::engine::kInputResonance, 0.3f}, {sorrel::engine::kInputEgRelease, 0.4f}},
     0xca21cf0df6b8953eull},
    {"full sustain, so held voices settle",
     {{sorrel::engine::kInputWaveForm, 0.0f}, {sorrel::engine::kInputSubOsc, 1.0f}, {sorrel::engine::kInputVcaMode, 1.0f}, {sorrel::engine::kInputEgSustain, 1.0f},
      {sorrel::engine::kInputResonance, 0.6f}, {sorrel::engine::kInputEgRelease, 0.2f}},
     0x266e81d02ff2a979ull},
};

// FNV-1a over the bytes of the rendered samples.
class OutputHash {
public:
    void add(const std::vector<float>& samples)
    {
        std::vector<unsigned char> bytes(samples.size() * sizeof(float));
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        for (const unsigned char byte : bytes) {
            hash_ = (hash_ ^ byte) * 0x100000001b3ull;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

struct Rendered {
    std::uint64_t hash;
    float peak; // a silent phrase would hash the same whatever the kernels do
};

// Chords with a voice steal, releases that overlap new notes, and a silent end.
Rendered renderPhrase(const Patch& patch, sorrel::engine::KernelSet kernels)
{
    const auto engine = sorrel::engine::Engine::create(kSampleRate, 6);
    engine->useKernels(kernels);
    for (const auto& settings : {kCommon, patch.settings}) {
        for (const auto& [input, value] : settings) {
            engine->setParameter(0, input, value);
        }
    }
    engine->resume();

    std::vector<float> left(kBlock);
    std::vector<float> right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    OutputHash hash;
    float peak = 0.0f;
    for (int block = 0; block < kBlocks; ++block) {
        if (block == 1) {
            for (const int key : {36, 48, 55, 60, 64, 67, 71}) {
                engine->queueNote(static_cast<std::uint32_t>(key), key, 40 + key);
            }
        } else if (block == 30) {
            engine->queueNoteOff(10, 55, 64);
            engine->queueNoteOff(100, 64, 64);
            engine->queueNote(200, 79, 127);
            engine->queueNote(201, 84, 90);
        } else if (block == 60) {
            for (const int key : {36, 48, 60, 67, 71, 79, 84}) {
                engine->queueNoteOff(static_cast<std::uint32_t>(key), key, 64);
            }
        }
        engine->processReplacing(nullptr, outputs, kBlock);
        hash.add(left);
        hash.add(right);
        for (const float sample : left) {
            peak = std::max(peak, std::abs(sample));
        }
    }
    return {hash.value(), peak};
}

TEST(KernelChecksum, OutputMatchesTheRecordedHashForEveryPatchAndKernelSet)
{
    for (int kernels = sorrel::engine::kKernelsBaseline; kernels <= sorrel::engine::detectKernels(); ++kernels) {
        SCOPED_TRACE(testing::Message() << "kernel set " << kernels);
        for (const Patch& patch : kPatches) {
            SCOPED_TRACE(patch.name);
            const Rendered rendered = renderPhrase(patch, static_cast<sorrel::engine::KernelSet>(kernels));
            EXPECT_GT(rendered.peak, 0.01f);
            EXPECT_EQ(rendered.hash, patch.expectedHash) << std::hex << "rendered 0x" << rendered.hash;
        }
    }
}

TEST(KernelChecksum, TheEngineStartsWithTheWidestSetTheProcessorRuns)
{
    EXPECT_EQ(sorrel::engine::Engine::create(kSampleRate, 6)->kernels(), sorrel::engine::detectKernels());
}

TEST(KernelChecksum, TheEnvironmentCanKeepEveryEngineToTheBaselineSet)
{
    const char* asked = std::getenv("SORREL_KERNELS");
    if (asked == nullptr || std::strcmp(asked, "baseline") != 0)
        GTEST_SKIP() << "runs under SORREL_KERNELS=baseline, a test of its own in CTest";
    EXPECT_EQ(sorrel::engine::detectKernels(), sorrel::engine::kKernelsBaseline);
    EXPECT_EQ(sorrel::engine::Engine::create(kSampleRate, 6)->kernels(), sorrel::engine::kKernelsBaseline);
}

} // namespace
