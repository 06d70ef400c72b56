// A program change under a held chord mutes and fades back in without a click.
#include "tests/support/SorrelModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

using sorrel::host::MidiEventList;
using sorrel::test::loadSorrel;

namespace {

// Sample rate for every test in this file; `Session::render` turns seconds into frames with it and
// the ramp check below divides by it.
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;
constexpr VstInt32 kCutoffParameter = 7;
constexpr int kChord[] = {60, 64, 67};

// The fixture loads a fresh instrument for each test through the member initializer of `plugin`,
// which runs before `SetUp` opens it at `kRate` and `kBlock`.
class ProgramChangeTest : public ::testing::Test {
protected:
    void SetUp() override { plugin->open(kRate, kBlock); }

    // Sends all three note-ons at frame 0 on channel 0 with velocity 100 as one event list, so
    // they start together at the first frame of the next rendered block.
    void playChord()
    {
        MidiEventList events;
        for (const int key : kChord) {
            events.addNoteOn(0, 0, key, 100);
        }
        plugin->processEvents(events);
    }

    // Appends the left channel of `blocks` blocks to out.
    void render(int blocks)
    {
        std::vector<float> left(kBlock);
        std::vector<float> right(kBlock);
        for (int b = 0; b < blocks; ++b) {
            float* outputs[2] = {left.data(), right.data()};
            plugin->processReplacing(outputs, kBlock);
            out.insert(out.end(), left.begin(), left.end());
        }
    }

    // Largest absolute sample in the span, or 0 for an empty span.
    static float peak(std::span<const float> s)
    {
        float peak = 0.0f;
        for (const float x : s) {
            peak = std::max(peak, std::abs(x));
        }
        return peak;
    }

    // Largest difference between neighbouring samples, or 0 for a span with fewer than two
    // samples. A click shows up here as one large jump.
    static float largestStep(std::span<const float> s)
    {
        float step = 0.0f;
        for (std::size_t i = 1; i < s.size(); ++i) {
            step = std::max(step, std::abs(s[i] - s[i - 1]));
        }
        return step;
    }

    std::unique_ptr<sorrel::host::VstPlugin> plugin = loadSorrel();
    // Collects every render of a test in order, so an index saved from `out.size()` marks a moment
    // in the whole performance.
    std::vector<float> out;
};

TEST_F(ProgramChangeTest, HeldChordFadesToSilenceAndTheNewProgramFadesIn)
{
    // Slot 1 gets a darker copy of the current program, which then goes back
    // to how it was.
    const float cutoff = plugin->getParameter(kCutoffParameter);
    // The copy must be taken while the cutoff is changed, so that slot 1 differs from the current
    // program once the cutoff is restored.
    plugin->setParameter(kCutoffParameter, 0.4f);
    // Copies the current program into slot 1 and returns 1 on success.
    ASSERT_EQ(plugin->dispatch(effCopyProgram, 1), 1);
    plugin->setParameter(kCutoffParameter, cutoff);

    playChord();
    render(40);
    // After 40 blocks this is 40 * 512 = 20480, the index of the first sample rendered after the
    // program change.
    const std::size_t change = out.size();
    // The program number goes in the value argument, not the index.
    plugin->dispatch(effSetProgram, 0, 1);
    ASSERT_EQ(plugin->dispatch(effGetProgram), 1);
    render(3); // the mute ends and silences the old voices
    // The chord is struck again after the old voices have gone, so the new program has notes to
    // fade in.
    playChord();
    render(60);

    const std::span<const float> all(out);
    // `before` is the 20 blocks just ahead of the change, the held chord at steady level. `after`
    // is the last 20 of the 63 blocks rendered after the change, the new program at steady level.
    const std::span<const float> before = all.subspan(change - 20 * kBlock, 20 * kBlock);
    const std::span<const float> after = all.last(20 * kBlock);
    // Both stretches must be audible, or the silence and step checks below would pass trivially.
    ASSERT_GT(peak(before), 0.01f);
    ASSERT_GT(peak(after), 0.01f);

    // Silent for a while in between.
    std::size_t longestSilence = 0;
    std::size_t run = 0;
    for (std::size_t i = change; i < out.size(); ++i) {
        // Counts consecutive exact zeros; any non-zero sample resets the run. More than 256
        // samples is just over 5.8 ms at 44100 Hz.
        run = out[i] == 0.0f ? run + 1 : 0;
        longestSilence = std::max(longestSilence, run);
    }
    EXPECT_GT(longestSilence, 256u);

    // The squared gain ramp moves by at most 2 / (0.02 fs) per sample, on
    // top of the signal's own steps.
    const float rampStep = static_cast<float>(2.0 / (0.02 * kRate));
    // The bound is the signal's own largest step plus the ramp's step scaled by the louder peak.
    // For example, a peak of 0.5 adds about 0.00113.
    const float allowed = std::max(largestStep(before), largestStep(after)) +
                          std::max(peak(before), peak(after)) * rampStep;
    // Checks from one block before the change to the end, with a 5% margin. A jump at the start of
    // the mute or at the fade-in would exceed it.
    EXPECT_LE(largestStep(all.subspan(change - kBlock)), 1.05f * allowed);
}

} // namespace

namespace {

// A fresh instrument at one block size, rendering mono (left) output.
struct Session {
    // `plugin` is loaded by its member initializer before the body runs, so `open` always has an
    // instance to open.
    explicit Session(int block) : block(block) { plugin->open(kRate, block); }

    void send(MidiEventList& events) { plugin->processEvents(events); }

    // Renders at least `seconds`, whole blocks, and appends them to out.
    void render(double seconds)
    {
        std::vector<float> left(static_cast<std::size_t>(block)), right(static_cast<std::size_t>(block));
        const auto frames = static_cast<std::size_t>(seconds * kRate);
        for (std::size_t done = 0; done < frames; done += static_cast<std::size_t>(block)) {
            float* outputs[2] = {left.data(), right.data()};
            plugin->processReplacing(outputs, block);
            out.insert(out.end(), left.begin(), left.end());
        }
    }

    // Largest absolute sample from `start` to the end of `out`, or 0 if `start` is at or past the
    // end.
    float peakFrom(std::size_t start) const
    {
        float peak = 0.0f;
        for (std::size_t i = start; i < out.size(); ++i)
            peak = std::max(peak, std::abs(out[i]));
        return peak;
    }

    int block;
    std::unique_ptr<sorrel::host::VstPlugin> plugin = loadSorrel();
    std::vector<float> out;
};

// Includes 100, which is not a power of two, and 1024 and 4096, which are longer than the 882
// frames of a 20 ms mute at 44100 Hz.
constexpr int kBlockSizes[] = {32, 64, 100, 256, 512, 1024, 4096};

} // namespace

// How a MIDI file starts a part: the program, then the note at the same moment.
TEST(NoteWithProgramChange, ANoteAtTheChangeSoundsAndFadesIn)
{
    for (const int block : kBlockSizes) {
        SCOPED_TRACE(block);
        // Puts the change and the note on the first, the middle and the last frame of the first
        // block.
        for (const VstInt32 offset : {0, block / 2, block - 1}) {
            Session session(block);
            MidiEventList events;
            // Status 0xC0 with data 1 is a change to program 1 on channel 0. It is added before
            // the note at the same offset.
            events.addMidi(offset, 0xC0, 1, 0);
            events.addNoteOn(offset, 0, 60, 100);
            session.send(events);
            session.render(0.5);
            EXPECT_EQ(session.plugin->dispatch(effGetProgram), 1);

            // The level over the last 4096 samples, well after the fade.
            const float peak = session.peakFrom(session.out.size() - 4096);
            ASSERT_GT(peak, 0.05f) << "offset " << offset;
            // Silent through the mute, then a fade: the first millisecond of sound
            // stays far below the level the note reaches.
            const auto first = static_cast<std::size_t>(
                std::find_if(session.out.begin(), session.out.end(), [](float x) { return x != 0.0f; }) -
                session.out.begin());
            // Even at offset 0, at least 0.02 * 44100 = 882 samples must be exactly zero before
            // the first sound.
            EXPECT_GE(first, static_cast<std::size_t>(0.02 * kRate)) << "offset " << offset;
            float onset = 0.0f;
            // Scans the first 44 samples of sound (0.001 * 44100, truncated) and requires them to
            // stay below 1% of the final peak.
            for (std::size_t i = first; i < first + static_cast<std::size_t>(0.001 * kRate); ++i)
                onset = std::max(onset, std::abs(session.out[i]));
            EXPECT_LT(onset, 0.01f * peak) << "offset " << offset;
        }
    }
}

TEST(NoteWithProgramChange, NotesOffsAndPedalDuringTheMuteActInOrderAfterIt)
{
    for (const int block : {32, 100, 256}) { // blocks that leave room inside the 20 ms mute
        SCOPED_TRACE(block);
        struct Case {
            const char* what;
            bool sounds;
            bool pedal;
        };
        for (const Case c : {Case{"note 10 ms after the change", true, false},
                             Case{"note and its release during the mute", false, false},
                             Case{"released under the pedal during the mute", true, true}}) {
            Session session(block);
            MidiEventList change;
            // Program change at frame 0; the roughly 10 ms rendered next leaves the note inside
            // the mute. At block 32 this is 14 blocks (448 samples); at 256 it is 2 blocks (512
            // samples).
            change.addMidi(0, 0xC0, 1, 0);
            session.send(change);
            session.render(0.01);
            MidiEventList note;
            note.addNoteOn(0, 0, 64, 100);
            if (c.pedal)
                note.addControlChange(0, 0, 64, 127);
            session.send(note);
            // The release and pedal cases send the note-off after one more short render, about 1
            // ms rounded up to whole blocks. Under the pedal the note must keep sounding after its
            // note-off.
            if (!c.sounds || c.pedal) {
                MidiEventList off;
                off.addNoteOff(0, 0, 64);
                session.render(0.001);
                session.send(off);
            }
            session.render(0.5);
            EXPECT_EQ(session.peakFrom(session.out.size() - 4096) > 0.01f, c.sounds) << c.what;
            if (c.pedal) {
                MidiEventList up;
                // Lifting the pedal after the note-off must end the note within a second.
                up.addControlChange(0, 0, 64, 0);
                session.send(up);
                session.render(1.0);
                EXPECT_LT(session.peakFrom(session.out.size() - 4096), 1e-4f) << "pedal up releases it";
            }
        }
    }
}

TEST(NoteWithProgramChange, ANoteRightAfterLoadingAProgramChunkSounds)
{
    Session session(256);
    void* data = nullptr;
    // Index 1 asks for the current program's chunk. The returned memory belongs to the plugin, so
    // it is copied into `chunk` before being handed back.
    const VstIntPtr size = session.plugin->dispatch(effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    std::vector<char> chunk(static_cast<const char*>(data), static_cast<const char*>(data) + size);
    ASSERT_EQ(session.plugin->dispatch(effSetChunk, 1, size, chunk.data()), 1);
    MidiEventList note;
    note.addNoteOn(0, 0, 60, 100);
    session.send(note);
    session.render(0.5);
    // A note sent right after the load must be audible by the end of half a second.
    EXPECT_GT(session.peakFrom(session.out.size() - 4096), 0.05f);
}
