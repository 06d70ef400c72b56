// An engine at 44100 Hz with six voices and a stereo buffer to render into.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kSampleRate = 44100.0f;

    void SetUp() override
    {
        engine = sorrel::engine::Engine::create(kSampleRate, 6);
        ASSERT_NE(engine, nullptr);
    }

    // Renders one block with processReplacing into left and right.
    void renderBlock(std::int32_t frames)
    {
        left.assign(static_cast<std::size_t>(frames), 0.0f);
        right.assign(static_cast<std::size_t>(frames), 0.0f);
        float* outputs[2] = {left.data(), right.data()};
        engine->processReplacing(nullptr, outputs, frames);
    }

    float current(sorrel::engine::ControlBank::Entry entry) const { return engine->controls().current(entry); }
    float target(sorrel::engine::ControlBank::Entry entry) const { return engine->controls().target(entry); }

    std::unique_ptr<sorrel::engine::Engine> engine;
    std::vector<float> left;
    std::vector<float> right;
};
