// The voice filter heard through the engine.
#include <cmath>

#include "tests/engine/SoundFixture.h"

namespace {

constexpr int kWindow = 1 << 14;

// Power-weighted mean bin, skipping bin 0 so a DC offset does not pull it down, turned into Hz by
// rate / N: a mean bin of 100 over 16384 samples at 44100 Hz gives about 269 Hz.
double centroidHz(std::span<const float> samples, double rate)
{
    const std::vector<double> power = powerSpectrum(samples);
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t k = 1; k < power.size(); ++k) {
        weighted += static_cast<double>(k) * power[k];
        total += power[k];
    }
    return weighted / total * rate / static_cast<double>(samples.size());
}

class FilterSoundTest : public SoundTest {
protected:
    void SetUp() override { create(44100.0f); }

    // The leading 0.3 s lets the previous note's release and any control glide finish; the
    // trailing 0.1 s after the lift leaves the voice released for the next call.
    std::vector<float> heldNote(int key)
    {
        render(seconds(0.3));
        std::vector<float> out = Note(key, kWindow);
        lift(key);
        render(seconds(0.1));
        return out;
    }
};

TEST_F(FilterSoundTest, LowerCutoffLowersTheSpectralCentroid)
{
    // Starts above any real centroid so the fully open cutoff passes; each lower cutoff must then
    // beat the one before.
    double previous = 1e9;
    for (const float cutoff : {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f}) {
        set(sorrel::engine::kInputCutoff, cutoff);
        const double centroid = centroidHz(heldNote(48), rate);
        EXPECT_LT(centroid, previous) << "cutoff " << cutoff;
        previous = centroid;
    }
}

TEST_F(FilterSoundTest, FullResonancePeaksAtTheCutoff)
{
    constexpr int kPosition = 76; // 1046.5 Hz
    // Assumes position 64 is 523.25 Hz and 12 positions per octave: (76 − 64) / 12 is one octave
    // up, 1046.5 Hz.
    const double cutoffHz = 523.2511306011972 * std::exp2((kPosition - 64) / 12.0);
    set(sorrel::engine::kInputCutoff, kPosition / 128.0f);
    const double binHz = rate / kWindow;
    auto peakHz = [&](std::span<const float> samples) {
        const std::vector<double> power = powerSpectrum(samples);
        // Above the lowest harmonics, which the filter passes anyway.
        const auto first = static_cast<std::size_t>(300.0 / binHz);
        // The range excludes last, so at 44100 Hz this searches bins 111 to 2971.
        const auto last = static_cast<std::size_t>(8000.0 / binHz);
        return static_cast<double>(std::max_element(power.begin() + first, power.begin() + last) - power.begin()) *
               binHz;
    };
    auto bandRatio = [&](std::span<const float> samples) {
        const std::vector<double> power = powerSpectrum(samples);
        double band = 0.0;
        double all = 0.0;
        for (std::size_t k = 1; k < power.size(); ++k) {
            const double hz = static_cast<double>(k) * binHz;
            all += power[k];
            // A quarter octave either side of the cutoff: about 880 to 1244 Hz around 1046.5 Hz.
            band += std::abs(std::log2(hz / cutoffHz)) < 0.25 ? power[k] : 0.0;
        }
        return band / all;
    };

    const double plain = bandRatio(heldNote(36));
    set(sorrel::engine::kInputResonance, 1.0f);
    const std::vector<float> resonant = heldNote(36);
    EXPECT_NEAR(std::log2(peakHz(resonant) / cutoffHz), 0.0, 1.0 / 12.0);
    EXPECT_GT(bandRatio(resonant), 10.0 * plain);
}

TEST_F(FilterSoundTest, FullResonanceIsHeldBelowTheLimitAbovePositionNinety)
{
    set(sorrel::engine::kInputResonance, 1.0f);
    struct Case {
        int position;
        float feedback;
    };
    // Feedback stays 6.0 up to position 90, then falls (5.887 at 95, 5.549 at 100) to 4.01 from
    // 111 on.
    const Case cases[] = {{40, 6.0f}, {89, 6.0f}, {90, 6.0f}, {95, 5.8871882f}, {100, 5.5487528f},
                          {111, 4.01f}, {120, 4.01f}, {128, 4.01f}};
    for (const Case& c : cases) {
        set(sorrel::engine::kInputCutoff, c.position / 128.0f);
        render(seconds(0.3));
        play(60);
        render(64);
        EXPECT_NEAR(engine->voice(0).feedback, c.feedback, 2e-3f) << "position " << c.position;
        lift(60);
        render(seconds(0.1));
    }
}

} // namespace
