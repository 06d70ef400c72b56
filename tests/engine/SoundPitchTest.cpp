// Pitch and band limiting, measured on the engine's rendered output.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/engine/SoundFixture.h"

namespace {

// 65536 samples, about 1.49 s at 44100 Hz, giving bins about 0.67 Hz wide.
constexpr int kWindow = 1 << 16;
constexpr double kTolerance = 0.0005; // 0.05 %

struct PitchCase {
    std::string name;
    std::function<void(sorrel::engine::Engine&)> apply;
    double semitones; // expected distance of note 69 from 440 Hz
};

void param(sorrel::engine::Engine& dsp, sorrel::engine::EngineInput input, float value)
{
    dsp.setParameter(0, input, value);
}

// Pitch class A (9) moved by the given cents through the scale table.
void scaleA(sorrel::engine::Engine& dsp, double cents)
{
    // Maps −99..+99 cents onto 0..1: 50 cents gives 149 / 198 ≈ 0.753 and −99 gives 0. Pitch-class
    // entries start at index 2; index 0 is the master tune set in MasterTuneTop.
    dsp.setTuning(2 + 9, static_cast<float>((cents + 99.0) / 198.0));
}

class PitchTest : public SoundTest, public ::testing::WithParamInterface<std::tuple<float, PitchCase>> {};

TEST_P(PitchTest, NoteSixtyNineMovesByExactlyTheOffset)
{
    const auto& [sampleRate, c] = GetParam();
    create(sampleRate);
    // The case's controls are set before the settling render so their glides finish before the
    // note starts.
    c.apply(*engine);
    render(seconds(0.5)); // controls settle before the note
    const std::vector<float> out = Note(69, kWindow);
    // For example TransposeDown's −24 semitones expects 440 / 4 = 110 Hz.
    const double expected = 440.0 * std::exp2(c.semitones / 12.0);
    const double measured = fundamentalHz(out, expected);
    // 0.05 % is about ±0.22 Hz at 440 Hz.
    EXPECT_NEAR(measured / expected, 1.0, kTolerance) << measured << " Hz";
}

// The cases imply a transpose span of 48 semitones around 0.5 (0.75 → +12, 0 → −24, 25/48 → +1), a
// bend range of 12 semitones at 1.0 and 6 at 0.5, no bend without a range, and a master tune top
// of 460 Hz, 12 × log2(460 / 440) ≈ 0.77 semitones.
INSTANTIATE_TEST_SUITE_P(
    Offsets, PitchTest,
    ::testing::Combine(
        ::testing::Values(44100.0f, 48000.0f),
        ::testing::Values(
            PitchCase{"none", [](sorrel::engine::Engine&) {}, 0.0},
            PitchCase{"TuneUp", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputTune, 1.0f); }, 1.0},
            PitchCase{"TuneDown", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputTune, 0.0f); }, -1.0},
            PitchCase{"TransposeUp", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputTranspose, 0.75f); }, 12.0},
            PitchCase{"TransposeDown", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputTranspose, 0.0f); }, -24.0},
            PitchCase{"TransposeStep", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputTranspose, 25.0f / 48.0f); }, 1.0},
            PitchCase{"OctaveUp", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputVcoOctave, 1.0f); }, 12.0},
            PitchCase{"OctaveDown", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputVcoOctave, 0.0f); }, -12.0},
            PitchCase{"BendFullRangeUp",
                      [](sorrel::engine::Engine& d) {
                          param(d, sorrel::engine::kInputPitchBendRange, 1.0f);
                          param(d, sorrel::engine::kInputPitchBend, 1.0f);
                      },
                      12.0},
            PitchCase{"BendHalfRangeDown",
                      [](sorrel::engine::Engine& d) {
                          param(d, sorrel::engine::kInputPitchBendRange, 0.5f);
                          param(d, sorrel::engine::kInputPitchBend, 0.0f);
                      },
                      -6.0},
            PitchCase{"BendWithoutRange", [](sorrel::engine::Engine& d) { param(d, sorrel::engine::kInputPitchBend, 1.0f); }, 0.0},
            PitchCase{"ScaleHalfUp", [](sorrel::engine::Engine& d) { scaleA(d, 50.0); }, 0.5},
            PitchCase{"ScaleLowest", [](sorrel::engine::Engine& d) { scaleA(d, -99.0); }, -0.99},
            PitchCase{"MasterTuneTop", [](sorrel::engine::Engine& d) { d.setTuning(0, 1.0f); }, 12.0 * std::log2(460.0 / 440.0)})),
    [](const auto& info) {
        // Gives names like TuneUp_44100; the rate is truncated to an integer for the suffix.
        return std::get<1>(info.param).name + "_" + std::to_string(static_cast<int>(std::get<0>(info.param)));
    });

// A held note keeps its pitch sum, so only new tables can move it.
TEST_F(SoundTest, HeldNoteFollowsTheMasterTuneAndTheSampleRate)
{
    create(44100.0f);
    play(69);
    render(seconds(0.2));
    // Changed while note 69 is already sounding, with no settling render before the measurement.
    engine->setTuning(0, 1.0f);
    EXPECT_NEAR(fundamentalHz(render(kWindow), 460.0) / 460.0, 1.0, kTolerance);

    // The engine renders at the new rate from here on: 460 Hz takes fewer samples a cycle.
    engine->setSampleRate(48000.0f);
    // The fixture's rate stays 44100, so bins are converted as if at 44100 Hz: a 460 Hz tone
    // rendered at 48000 Hz reads as 460 × 44100 / 48000 ≈ 422.6 Hz.
    EXPECT_NEAR(fundamentalHz(render(kWindow), 460.0 * 44100.0 / 48000.0) / (460.0 * 44100.0 / 48000.0), 1.0,
                kTolerance);
}

class KeyboardPitchTest : public SoundTest, public ::testing::WithParamInterface<float> {};

// Tune and bend glide away and back to centre first: a glide that ended a
// rounding step short of centre would leave every note 1/128 semitone flat.
TEST_P(KeyboardPitchTest, EveryNoteIsOnItsEqualTemperedPitch)
{
    // 0.005 % is about ±0.022 Hz at 440 Hz, hence the phase-refined exactFundamentalHz below
    // rather than the peak alone.
    constexpr double kExactTolerance = 0.00005; // 0.005 %
    create(GetParam());
    set(sorrel::engine::kInputAnalog, 0.0f);
    set(sorrel::engine::kInputTune, 0.0f);
    set(sorrel::engine::kInputPitchBendRange, 1.0f);
    set(sorrel::engine::kInputPitchBend, 1.0f);
    render(seconds(0.3));
    set(sorrel::engine::kInputTune, 0.5f);
    set(sorrel::engine::kInputPitchBendRange, 0.0f);
    set(sorrel::engine::kInputPitchBend, 0.5f);
    render(seconds(0.5));
    double worst = 0.0;
    // Keys 21 to 108, the 88 keys of a piano.
    for (int note = 21; note <= 108; ++note) {
        const double expected = 440.0 * std::exp2((note - 69) / 12.0);
        const std::vector<float> out = Note(note, kWindow);
        lift(note);
        const double measured = exactFundamentalHz(out, expected);
        EXPECT_NEAR(measured / expected, 1.0, kExactTolerance) << "note " << note << ": " << measured << " Hz";
        worst = std::max(worst, std::abs(measured / expected - 1.0));
    }
    std::printf("largest pitch error at %.0f Hz: %.2g %%\n", rate, 100.0 * worst);
}

INSTANTIATE_TEST_SUITE_P(Rates, KeyboardPitchTest, ::testing::Values(44100.0f, 48000.0f, 96000.0f));

// Power more than six bins away from every harmonic (the window's main lobe
// is four bins each side) is what folded back from above Nyquist.
double foldedDecibels(std::span<const float> samples, double fundamentalHz, double rate)
{
    const std::vector<double> power = powerSpectrum(samples);
    // Harmonic spacing in bins: 440 Hz over 65536 samples at 44100 Hz is about 653.9 bins.
    const double harmonicBins = fundamentalHz * static_cast<double>(samples.size()) / rate;
    double fundamental = 0.0;
    double folded = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k) {
        const double position = static_cast<double>(k) / harmonicBins;
        // Distance in bins to the nearest harmonic: bin 1000 at 653.9 bins per harmonic is
        // position 1.53, so 0.47 × 653.9 ≈ 308 bins from harmonic 2, and it counts as folded.
        const double distance = std::abs(position - std::round(position)) * harmonicBins;
        if (distance > 6.0) {
            folded += power[k];
        } else if (std::round(position) == 1.0) {
            fundamental += power[k];
        }
    }
    // −40 dB means the folded power is one ten-thousandth of the fundamental's.
    return 10.0 * std::log10(folded / fundamental);
}

class AliasingTest : public SoundTest, public ::testing::WithParamInterface<float> {};

// Across the keyboard, including pitches just below the next table row,
// where the row's top harmonics lie highest.
TEST_P(AliasingTest, FoldedEnergyStaysFarBelowTheFundamental)
{
    create(GetParam());
    double worst = -300.0;
    for (const double fraction : {0.0, 0.99}) {
        for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
            // Fraction 0 gives (0 + 99) / 198 = 0.5, no offset; 0.99 gives 198 / 198 = 1.0, +99
            // cents on every pitch class.
            engine->setTuning(2 + pitchClass, static_cast<float>((fraction * 100.0 + 99.0) / 198.0));
        }
        for (const int note : {24, 36, 48, 60, 69, 72, 84, 96, 102, 108, 114, 120, 126}) {
            // Note 69 + 0.99 expects 440 × 2^(0.99 / 12) ≈ 465.9 Hz.
            const double hz = 440.0 * std::exp2((note + fraction - 69.0) / 12.0);
            const std::vector<float> out = Note(note, kWindow);
            lift(note);
            render(seconds(0.1));
            // The measured fundamental, not the nominal one, sets the harmonic grid, so a small
            // pitch offset does not push harmonic power past the 6-bin limit.
            const double measuredHz = fundamentalHz(out, hz);
            const double db = foldedDecibels(out, measuredHz, rate);
            EXPECT_LT(db, -40.0) << "note " << note << " + " << fraction;
            worst = std::max(worst, db);
        }
    }
    std::printf("worst folded energy at %.0f Hz: %.1f dB\n", rate, worst);
}

INSTANTIATE_TEST_SUITE_P(Rates, AliasingTest, ::testing::Values(44100.0f, 48000.0f));

} // namespace
