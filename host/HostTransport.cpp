/*
 * Tracks a sample position and a musical position in quarter notes, and builds the VstTimeInfo
 * record from them. Setting the position recomputes the quarter notes at the current tempo, while
 * advance adds to both. A set timeline supplies tempo, musical position and metre; otherwise a 4/4
 * bar is assumed.
 */
#include "host/HostTransport.h"

#include <cmath>

namespace sorrel::host {

namespace {

constexpr VstInt32 kBeatsPerBar = 4;

} // namespace

HostTransport::HostTransport(double sampleRate, double tempo, VstInt32 flags, bool available)
    : sampleRate_(sampleRate), tempo_(tempo), flags_(flags), available_(available)
{
}

void HostTransport::setSamplePosition(double samplePosition)
{
    samplePosition_ = samplePosition;
    // At 120 bpm and 48000 Hz that is 2/48000 quarter notes per sample, so position 96000 gives
    // ppq 4.
    ppqPosition_ = samplePosition * quarterNotesPerSample();
}

void HostTransport::advance(VstInt32 frames)
{
    samplePosition_ += frames;
    // Accumulated rather than derived from the sample position, so a tempo
    // change bends the musical position instead of jumping it.
    ppqPosition_ += frames * quarterNotesPerSample();
}

std::optional<VstTimeInfo> HostTransport::timeInfo() const
{
    if (!available_) {
        return std::nullopt;
    }
    const SongPosition position =
        timeline_ != nullptr
            ? timeline_->positionAt(samplePosition_, sampleRate_)
            : SongPosition{tempo_, ppqPosition_, std::floor(ppqPosition_ / kBeatsPerBar) * kBeatsPerBar, kBeatsPerBar, 4};
    VstTimeInfo info{};
    info.samplePos = samplePosition_;
    info.sampleRate = sampleRate_;
    info.ppqPos = position.ppqPosition;
    info.tempo = position.tempo;
    info.barStartPos = position.barStartPosition;
    info.timeSigNumerator = position.timeSigNumerator;
    info.timeSigDenominator = position.timeSigDenominator;
    info.flags = flags_;
    return info;
}

double HostTransport::quarterNotesPerSample() const
{
    // A sample rate of zero or below gives 0, so the musical position stops moving instead of
    // dividing by zero.
    return sampleRate_ > 0.0 ? tempo_ / 60.0 / sampleRate_ : 0.0;
}

} // namespace sorrel::host
