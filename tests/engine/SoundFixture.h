// An engine set to a plain patch (saw, open filter untouched by the
// envelope, full sustain, no offsets), rendered and analysed as audio.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "tests/support/Spectrum.h"
#include "engine/core/Engine.h"
#include "engine/core/InputHandlers.h"

class SoundTest : public ::testing::Test {
protected:
    void create(float sampleRate, int voices = 6)
    {
        rate = sampleRate;
        engine = sorrel::engine::Engine::create(sampleRate, voices);
        ASSERT_NE(engine, nullptr);
        for (const auto& [input, value] : kPlainPatch) {
            set(input, value);
        }
        set(sorrel::engine::kInputVoicesTotal, static_cast<float>(voices - 1) / 32.0f);
        engine->resume();
        render(seconds(0.3)); // controls glide to their targets
    }

    void set(sorrel::engine::EngineInput input, float value) { engine->setParameter(0, input, value); }
    void play(int key, int velocity = 100) { engine->queueNote(0, key, velocity); }
    void lift(int key) { engine->queueNoteOff(0, key, 0); }
    int seconds(double s) const { return static_cast<int>(s * rate); }

    // The left channel of the next n samples.
    std::vector<float> render(int n)
    {
        std::vector<float> left(static_cast<std::size_t>(n));
        right.assign(left.size(), 0.0f);
        float* outputs[2] = {left.data(), right.data()};
        engine->processReplacing(nullptr, outputs, n);
        return left;
    }

    // Holds the note for a while, then renders n samples of it.
    std::vector<float> Note(int key, int n)
    {
        play(key);
        render(seconds(0.2));
        return render(n);
    }

    // Fundamental near expectedHz, from the interpolated peak of the log
    // spectrum over a power-of-two window.
    double fundamentalHz(std::span<const float> samples, double expectedHz) const
    {
        const std::vector<double> power = powerSpectrum(samples);
        const double binHz = rate / static_cast<double>(samples.size());
        const auto first = static_cast<std::size_t>(expectedHz * 0.9 / binHz);
        const auto last = static_cast<std::size_t>(expectedHz * 1.1 / binHz);
        const auto peak = std::max_element(power.begin() + first, power.begin() + last) - power.begin();
        const double a = std::log(power[peak - 1]);
        const double b = std::log(power[peak]);
        const double c = std::log(power[peak + 1]);
        return (static_cast<double>(peak) + 0.5 * (a - c) / (a - 2.0 * b + c)) * binHz;
    }

    // fundamentalHz refined by the phase the fundamental turns through
    // between the two halves of the block: exact to a few parts per million
    // where the peak alone is good to a few hundredths of a bin.
    double exactFundamentalHz(std::span<const float> samples, double expectedHz) const
    {
        const double coarseHz = fundamentalHz(samples, expectedHz);
        const std::size_t half = samples.size() / 2;
        const double turn = 2.0 * std::numbers::pi * coarseHz / rate;
        const std::complex<double> first = windowedComponent(samples.first(half), turn);
        const std::complex<double> second = windowedComponent(samples.subspan(half, half), turn);
        const double residual =
            std::remainder(std::arg(second * std::conj(first)) - turn * static_cast<double>(half), 2.0 * std::numbers::pi);
        return coarseHz + residual / turn * coarseHz / static_cast<double>(half);
    }

    static double rms(std::span<const float> samples)
    {
        double sum = 0.0;
        for (const float x : samples) {
            sum += static_cast<double>(x) * x;
        }
        return std::sqrt(sum / static_cast<double>(samples.size()));
    }

    static float largestStep(std::span<const float> samples)
    {
        float largest = 0.0f;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
        }
        return largest;
    }

    // The Blackman-Harris windowed component at the given radians per sample.
    static std::complex<double> windowedComponent(std::span<const float> samples, double turn)
    {
        std::complex<double> sum;
        const double n = static_cast<double>(samples.size());
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const double t = 2.0 * std::numbers::pi * static_cast<double>(k) / n;
            const double window = 0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
            sum += samples[k] * window * std::polar(1.0, -turn * static_cast<double>(k));
        }
        return sum;
    }

    static constexpr std::pair<sorrel::engine::EngineInput, float> kPlainPatch[] = {
        {sorrel::engine::kInputWaveForm, 0.0f},       {sorrel::engine::kInputSubOsc, 1.0f},        {sorrel::engine::kInputVcoOctave, 0.5f},
        {sorrel::engine::kInputTune, 0.5f},           {sorrel::engine::kInputPitchBend, 0.5f},     {sorrel::engine::kInputPitchBendRange, 0.0f},
        {sorrel::engine::kInputTranspose, 0.5f},      {sorrel::engine::kInputCutoff, 1.0f},        {sorrel::engine::kInputResonance, 0.0f},
        {sorrel::engine::kInputEgIntensity, 0.5f},    {sorrel::engine::kInputKbdTrack, 0.0f},      {sorrel::engine::kInputEgAttack, 0.0f},
        {sorrel::engine::kInputEgDecay, 0.0f},        {sorrel::engine::kInputEgSustain, 1.0f},     {sorrel::engine::kInputEgRelease, 0.0f},
        {sorrel::engine::kInputVcaMode, 1.0f},        {sorrel::engine::kInputMgDestination, 1.0f}, {sorrel::engine::kInputVoicesUnison, 0.0f},
    };

    float rate = 44100.0f;
    std::unique_ptr<sorrel::engine::Engine> engine;
    std::vector<float> right;
};
