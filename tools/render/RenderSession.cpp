/*
 * Plays a MIDI file's non-meta events through the plug-in block by block and passes each block's
 * output to a sink. The constructor converts every event's tick to a frame through the tempo map
 * and allocates one blockSize buffer per plug-in output. run points the host's time info at the
 * tempo map, and per block renderBlock sends the events that fall inside it and processes, and
 * keptFrames decides where the tail may end. nextEvent_ and quietFrames_ carry over between blocks
 * and are reset at the start of each run.
 */
#include "tools/render/RenderSession.h"

#include "tools/render/RenderError.h"
#include "host/SongTimeline.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace sorrel::render {

namespace {

constexpr double kSilenceLevel = 3.1622776601683795e-5; // -90 dBFS
constexpr double kSilenceSeconds = 0.5;
constexpr VstInt32 kTimeFlags =
    kVstTransportPlaying | kVstTempoValid | kVstPpqPosValid | host::kVstBarsValid | host::kVstTimeSigValid;

// Measures only the calling thread's CPU time, so waits and work on other threads are not counted.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Points the host's time info at the tempo map for as long as the render runs.
class TimelineScope {
public:
    TimelineScope(host::HostContext& host, const host::SongTimeline& timeline) : host_(host)
    {
        host_.setTimeline(&timeline);
        host_.setTimeFlags(kTimeFlags);
    }
    // Detaches the timeline when run ends, including by an exception; the time flags are left as
    // set.
    ~TimelineScope() { host_.setTimeline(nullptr); }

    TimelineScope(const TimelineScope&) = delete;
    TimelineScope& operator=(const TimelineScope&) = delete;

private:
    host::HostContext& host_;
};

} // namespace

RenderSession::RenderSession(host::VstPlugin& plugin, const MidiFile& midi, const TempoMap& tempoMap,
                             RenderSettings settings)
    : plugin_(plugin), tempoMap_(tempoMap), settings_(settings),
      songFrames_(tempoMap.frameAt(midi.endTick(), settings.sampleRate))
{
    for (const MidiFileEvent& event : midi.events()) {
        if (event.kind != MidiEventKind::Meta) {
            // renderBlock only walks schedule_ forward, so it expects the frames here in
            // non-decreasing order.
            schedule_.push_back(ScheduledEvent{tempoMap.frameAt(event.tick, settings.sampleRate), &event});
        }
    }
    // A negative output count gives zero channels rather than a huge size.
    const auto channels = static_cast<std::size_t>(std::max(plugin.effect().numOutputs, 0));
    buffers_.assign(channels, std::vector<float>(static_cast<std::size_t>(settings.blockSize)));
    for (auto& buffer : buffers_) {
        channels_.push_back(buffer.data());
    }
}

RenderStats RenderSession::run(const BlockSink& sink, const Progress& progress, const StopRequest& stop)
{
    TimelineScope timeline(plugin_.host(), tempoMap_);
    plugin_.host().setSamplePosition(0.0);
    RenderStats stats{0, 0.0, LevelMeter(static_cast<int>(channels_.size()))};
    // The maximum length is the song plus the whole tail: at 44100 Hz, 441000 song frames and a 5
    // s tail give 661500; keptFrames may end the loop earlier.
    const std::int64_t end = songFrames_ + std::llround(settings_.tailSeconds * settings_.sampleRate);
    nextEvent_ = 0;
    quietFrames_ = 0;

    for (std::int64_t start = 0; start < end;) {
        if (stop && stop()) {
            // The stop request is checked once per block, so a stop takes effect before the next
            // block.
            throw RenderError("interrupted");
        }
        // The last block is shortened so no frames beyond end are processed.
        const int frames = static_cast<int>(std::min<std::int64_t>(settings_.blockSize, end - start));
        stats.processCpuSeconds += renderBlock(start, frames);
        const int kept = keptFrames(start, frames);
        stats.levels.measure(channels_.data(), kept);
        sink(channels_.data(), kept);
        stats.frames += kept;
        start += frames;
        if (progress) {
            // Progress is measured against the maximum end, so a tail that ends early leaves the
            // bar short of 100% on its last update.
            progress(stats.frames, end);
        }
        if (kept < frames) {
            break;
        }
    }
    return stats;
}

double RenderSession::renderBlock(std::int64_t start, int frames)
{
    events_.clear();
    // Sends every event not yet sent whose frame lies before this block's end; the delta is its
    // offset in the block, so frame 1000 in the block starting at 512 gets delta 488.
    for (; nextEvent_ < schedule_.size() && schedule_[nextEvent_].frame < start + frames; ++nextEvent_) {
        const ScheduledEvent& scheduled = schedule_[nextEvent_];
        const auto delta = static_cast<VstInt32>(scheduled.frame - start);
        const std::vector<std::uint8_t>& bytes = scheduled.event->bytes;
        if (scheduled.event->kind == MidiEventKind::SysEx) {
            events_.addSysEx(delta, bytes);
        } else {
            // Missing data bytes of a short message are sent as 0.
            events_.addMidi(delta, bytes[0], bytes.size() > 1 ? bytes[1] : 0, bytes.size() > 2 ? bytes[2] : 0);
        }
    }

    // Only event delivery and processing are timed, not queueing the events.
    const double before = threadCpuSeconds();
    if (!events_.empty()) {
        plugin_.processEvents(events_);
    }
    process(frames);
    return threadCpuSeconds() - before;
}

void RenderSession::process(int frames)
{
    // processReplacing overwrites the buffers; process adds to them, so they are zeroed first.
    if (plugin_.effect().flags & effFlagsCanReplacing) {
        plugin_.processReplacing(channels_.data(), frames);
        return;
    }
    for (auto& buffer : buffers_) {
        std::fill(buffer.begin(), buffer.end(), 0.0f);
    }
    plugin_.process(channels_.data(), frames);
}

int RenderSession::keptFrames(std::int64_t start, int frames)
{
    // At 44100 Hz, half a second of silence is 22050 frames.
    const auto needed = static_cast<std::int64_t>(std::llround(kSilenceSeconds * settings_.sampleRate));
    // Frames before the song's end never count toward silence: songFrames_ 1000 with a block of
    // 512 starting at 512 gives firstAfterSong 488.
    const auto firstAfterSong = static_cast<int>(std::clamp<std::int64_t>(songFrames_ - start, 0, frames));
    for (int frame = firstAfterSong; frame < frames; ++frame) {
        const bool quiet = std::all_of(channels_.begin(), channels_.end(),
                                       [&](const float* channel) { return std::fabs(channel[frame]) < kSilenceLevel; });
        // A frame is quiet only if every channel is below -90 dBFS; any louder frame restarts the
        // count, which carries across blocks.
        quietFrames_ = quiet ? quietFrames_ + 1 : 0;
        if (quietFrames_ >= needed) {
            // Keeps the frames up to and including the one that completes the silent stretch, and
            // run stops after this block.
            return frame + 1;
        }
    }
    return frames;
}

} // namespace sorrel::render
