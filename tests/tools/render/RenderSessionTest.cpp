/*
 * Drives a RenderSession over a two-tempo song with the fake synth and checks the rendered left
 * channel frame by frame. The fake synth outputs level plus the held note numbers, so each frame
 * shows which notes are sounding. The session must place every event on its exact frame, whatever
 * the block size. It also passes time info that follows the TempoMap, ends the tail on silence or
 * at its bound, and throws when the stop callback returns true. Each render opens a fresh plugin,
 * sets parameter 0 to the level and only then builds the session.
 */
#include "tools/render/RenderSession.h"

#include "tests/host/FakeSynthProbe.h"
#include "tools/render/RenderError.h"
#include "tests/tools/render/RenderTestSupport.h"
#include "host/SongTimeline.h"

#include <gtest/gtest.h>

#include <optional>

namespace sorrel::render {
namespace {

using test::midiFile;
using test::TrackBytes;

constexpr int kRate = 44100;

// 96 ticks a quarter, 120 bpm, 240 bpm from tick 192 (one second) on. The
// fake synth plays level + the sum of held note numbers on the left.
MidiFile steppedSong()
{
    // 500000 µs per quarter is 120 bpm and 250000 is 240 bpm. The end-of-track event lands at tick
    // 192 + 108 = 300.
    const auto conductor = TrackBytes().tempo(0, 500000).tempo(192, 250000).end(108).bytes();
    // Frames are rounded to the nearest one: tick 100 is 100/96 × 0.5 s × 44100 = 22968.75, giving
    // 22969, and tick 241 is 44100 + 49/96 × 0.25 × 44100 = 49727.34, giving 49727.
    const auto notes = TrackBytes()
                           .event(1, {0x90, 60, 100})   // frame 230
                           .event(99, {0x90, 61, 100})  // tick 100: frame 22969
                           .event(92, {0x80, 60, 0})    // tick 192: frame 44100
                           .event(49, {0x90, 61, 0})    // tick 241: frame 49727
                           .end()
                           .bytes();
    return MidiFile::parse(midiFile(1, 96, {conductor, notes}));
}

// Note 60 sounds over [230, 44100) and note 61 over [22969, 49727), ended by a note on with
// velocity 0.
float expectedLeft(std::int64_t frame, float level)
{
    return level + (frame >= 230 && frame < 44100 ? 60.0f : 0.0f) + (frame >= 22969 && frame < 49727 ? 61.0f : 0.0f);
}

class RenderSessionTest : public ::testing::Test {
protected:
    host::VstPlugin& openPlugin(int blockSize)
    {
        // emplace destroys any plugin from an earlier render, so each render starts from a fresh
        // instance.
        plugin_.emplace(FAKE_SYNTH_PATH);
        plugin_->open(kRate, blockSize);
        return *plugin_;
    }

    RenderStats render(int blockSize, double tailSeconds, float level = 0.5f)
    {
        host::VstPlugin& plugin = openPlugin(blockSize);
        plugin.setParameter(0, level);
        RenderSession session(plugin, song_, tempoMap_, RenderSettings{kRate, blockSize, tailSeconds});
        left_.clear();
        // Only channel 0 is kept; across blocks it holds the whole rendered left channel.
        return session.run([this](const float* const* channels, int frames) {
            left_.insert(left_.end(), channels[0], channels[0] + frames);
        });
    }

    MidiFile song_ = steppedSong();
    // Declared after song_, so song_ is built before the tempo map reads it.
    TempoMap tempoMap_{song_};
    std::optional<host::VstPlugin> plugin_;
    std::vector<float> left_;
};

class EventTiming : public RenderSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(EventTiming, EveryEventActsOnItsOwnFrame)
{
    const RenderStats stats = render(GetParam(), 0.0);
    // Tick 300 is 44100 + 108/96 × 0.25 × 44100 = 56503.125 frames, so 56503 frames with no tail.
    ASSERT_EQ(stats.frames, 56503); // tick 300, 1.28125 s
    ASSERT_EQ(left_.size(), 56503u);
    for (std::size_t frame = 0; frame < left_.size(); ++frame) {
        ASSERT_EQ(left_[frame], expectedLeft(static_cast<std::int64_t>(frame), 0.5f)) << "frame " << frame;
    }
    // 0.5 + 60 + 61 = 121.5 while both notes are held, far past full scale.
    EXPECT_EQ(stats.levels.peak(0), 121.5);
    EXPECT_GT(stats.levels.samplesOverFullScale(), 0);
}

// 230 puts a block boundary exactly on the first note on, and 8192 exceeds no limit while still
// splitting the song into several blocks.
INSTANTIATE_TEST_SUITE_P(BlockSizes, EventTiming, ::testing::Values(1, 7, 64, 230, 4096, 8192));

TEST_F(RenderSessionTest, TimeInfoFollowsTheTempoMap)
{
    render(64, 0.0);
    // The probe opcode returns a pointer to what the fake synth recorded from its time info
    // queries.
    const auto& seen = *reinterpret_cast<const fake_synth::Observations*>(
        plugin_->dispatch(fake_synth::kProbeOpcode, fake_synth::kObserve));
    // The last block starts at frame 56448, 0.28 s into the 240 bpm part.
    ASSERT_TRUE(seen.timeAnswered);
    EXPECT_EQ(seen.lastTime.samplePos, 56448.0);
    EXPECT_EQ(seen.lastTime.tempo, 240.0);
    // Tick 192 (quarter 2) is one second in, and 240 bpm adds 4 quarters a second, so 56448/44100
    // = 1.28 s gives 2 + 0.28 × 4 = 3.12.
    EXPECT_NEAR(seen.lastTime.ppqPos, 2.0 + 56448.0 / kRate * 4.0 - 4.0, 1e-9);
    EXPECT_EQ(seen.lastTime.flags, kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid | host::kVstBarsValid |
                                       host::kVstTimeSigValid);
}

TEST_F(RenderSessionTest, TailEndsHalfASecondIntoSilence)
{
    const RenderStats stats = render(512, 5.0, 0.0f);
    // With level 0, the output is already silent at the song's end, so the tail runs exactly 22050
    // frames.
    EXPECT_EQ(stats.frames, 56503 + kRate / 2);
}

TEST_F(RenderSessionTest, TailStopsAtItsBoundWhenTheSoundGoesOn)
{
    // Level 0.5 never falls silent, so the tail runs to its one-second bound.
    EXPECT_EQ(render(512, 1.0, 0.5f).frames, 56503 + kRate);
    // A block size of 100 does not divide 11025, yet the frame count stops exactly at the bound.
    EXPECT_EQ(render(100, 0.25, 0.0f).frames, 56503 + kRate / 4);
}

TEST_F(RenderSessionTest, StopRequestEndsTheRender)
{
    host::VstPlugin& plugin = openPlugin(512);
    RenderSession session(plugin, song_, tempoMap_, RenderSettings{kRate, 512, 0.0});
    int blocks = 0;
    // The stop callback is asked once a block and answers true on its fourth call, which makes run
    // throw.
    EXPECT_THROW(session.run([](const float* const*, int) {}, {}, [&blocks] { return ++blocks > 3; }), RenderError);
    EXPECT_EQ(blocks, 4);
}

} // namespace
} // namespace sorrel::render
