/*
 * Maps MIDI ticks to sample frames and to the song position the host reports. The constructor
 * picks an integer time unit from the file's division and seeds one tempo segment and a 4/4 metre
 * at tick 0. It then walks the meta events, appending a segment for each tempo change and a metre
 * for each time signature. Each new entry's start values are computed from the entries already
 * there, and the binary searches need entries in increasing order, so events are taken in tick
 * order. frameAt rounds exact 128-bit unit counts, while positionAt searches segments by seconds
 * and metres by quarters.
 */
#include "tools/render/TempoMap.h"

#include <algorithm>
#include <cmath>

namespace sorrel::render {

namespace {

// The MIDI default of 500000 microseconds per quarter applies until the first tempo event.
constexpr std::uint32_t kDefaultMicrosecondsPerQuarter = 500000; // 120 quarters a minute
constexpr double kMicrosecondsPerMinute = 60e6;
constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;
// Denominators are stored as a power of two; 6 gives 2^6 = 64, the largest accepted.
constexpr int kMaxDenominatorPower = 6; // 64th notes

struct FrameRate {
    std::uint64_t numerator;
    std::uint64_t denominator;
};

// 29 stands for 30-frame drop-frame; any other format is taken as whole frames per second.
FrameRate smpteFrameRate(int format)
{
    // Format 29 is 30-frame drop-frame timecode: 30000 frames every 1001 seconds.
    return format == 29 ? FrameRate{30000, 1001} : FrameRate{static_cast<std::uint64_t>(format), 1};
}

} // namespace

TempoMap::TempoMap(const MidiFile& file) : division_(file.division())
{
    std::uint64_t unitsPerTick = 0;
    if (division_.isSmpte()) {
        const FrameRate rate = smpteFrameRate(division_.smpteFormat);
        // SMPTE example: format 29 with 40 ticks per frame gives 30000 × 40 = 1200000 units a
        // second, and each tick lasts 1001 units, 1001 / 1200000 s.
        unitsPerSecond_ = rate.numerator * static_cast<std::uint64_t>(division_.ticksPerFrame);
        unitsPerTick = rate.denominator;
    } else {
        // Metric example: with 480 ticks per quarter a second has 480000000 units, and at 500000
        // units a tick lasts 500000 / 480000000 s, about 1.04 ms.
        unitsPerSecond_ = static_cast<std::uint64_t>(division_.ticksPerQuarter) * kMicrosecondsPerSecond;
        unitsPerTick = kDefaultMicrosecondsPerQuarter;
    }
    // The segment at tick 0, with zero units, seconds and quarters, lets every tick and every
    // non-negative time find a segment.
    tempos_.push_back(TempoSegment{0, 0, unitsPerTick, 0.0, 0.0, kDefaultMicrosecondsPerQuarter});
    metres_.push_back(Metre{0.0, 4, 4});

    for (const MidiFileEvent& event : file.events()) {
        if (event.kind != MidiEventKind::Meta) {
            continue;
        }
        const auto& data = event.bytes;
        // Events with impossible values are ignored rather than trusted.
        if (event.metaType == meta::kTempo && data.size() == 3) {
            // Three big-endian bytes form microseconds per quarter, e.g. 0x07, 0xA1, 0x20 give
            // 500000.
            const std::uint32_t microseconds = static_cast<std::uint32_t>(data[0]) << 16 | data[1] << 8 | data[2];
            // A zero tempo is skipped, since quarters and tempo are later computed by dividing by
            // it.
            if (microseconds > 0) {
                addTempo(event.tick, microseconds);
            }
        } else if (event.metaType == meta::kTimeSignature && data.size() >= 2 && data[0] > 0 &&
                   data[1] <= kMaxDenominatorPower) {
            // data[1] is a power-of-two exponent: bytes 6 and 3 give 6/8.
            addMetre(event.tick, data[0], 1 << data[1]);
        }
    }
}

// The new segment's start units, seconds and quarters are computed from the segment in force
// before it, so time stays continuous across the change. In SMPTE files the tick length stays
// fixed by the frame rate, and only the beat length changes.
void TempoMap::addTempo(std::uint64_t tick, std::uint32_t microsecondsPerQuarter)
{
    const TempoSegment& last = tempos_.back();
    TempoSegment next{tick,
                      unitsAt(tick),
                      division_.isSmpte() ? last.unitsPerTick : microsecondsPerQuarter,
                      secondsAt(tick),
                      quartersAt(tick),
                      static_cast<double>(microsecondsPerQuarter)};
    // Of several tempo events at one tick the last one counts.
    if (last.startTick == tick) {
        // Replacing keeps segment start ticks strictly increasing, which the binary search needs.
        tempos_.back() = next;
    } else {
        tempos_.push_back(next);
    }
}

void TempoMap::addMetre(std::uint64_t tick, int numerator, int denominator)
{
    // Metres are keyed by quarters so positionAt can search them with the position it computes; a
    // second signature at the same quarter replaces the first.
    const Metre next{quartersAt(tick), numerator, denominator};
    if (metres_.back().startQuarters == next.startQuarters) {
        metres_.back() = next;
    } else {
        metres_.push_back(next);
    }
}

const TempoMap::TempoSegment& TempoMap::segmentAtTick(std::uint64_t tick) const
{
    // Finds the last segment starting at or before the tick. The first segment starts at tick 0,
    // so prev never steps before begin.
    const auto after = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                                        [](std::uint64_t value, const TempoSegment& s) { return value < s.startTick; });
    return *std::prev(after);
}

const TempoMap::TempoSegment& TempoMap::segmentAtSeconds(double seconds) const
{
    const auto after = std::upper_bound(tempos_.begin(), tempos_.end(), seconds,
                                        [](double value, const TempoSegment& s) { return value < s.startSeconds; });
    // A negative time falls before every segment and uses the first one.
    return after == tempos_.begin() ? tempos_.front() : *std::prev(after);
}

unsigned __int128 TempoMap::unitsAt(std::uint64_t tick) const
{
    const TempoSegment& segment = segmentAtTick(tick);
    // The product of a 64-bit tick count and a tick length can exceed 64 bits, hence the 128-bit
    // arithmetic.
    return segment.startUnits + static_cast<unsigned __int128>(tick - segment.startTick) * segment.unitsPerTick;
}

double TempoMap::secondsAt(std::uint64_t tick) const
{
    return static_cast<double>(unitsAt(tick)) / static_cast<double>(unitsPerSecond_);
}

double TempoMap::quartersAt(std::uint64_t tick) const
{
    // With metric division, quarters follow ticks directly, whatever the tempo.
    if (!division_.isSmpte()) {
        return static_cast<double>(tick) / division_.ticksPerQuarter;
    }
    const TempoSegment& segment = segmentAtTick(tick);
    // SMPTE quarters follow elapsed seconds at the segment's tempo: 1.5 s into a 500000 µs segment
    // adds 3 quarters.
    return segment.startQuarters +
           (secondsAt(tick) - segment.startSeconds) * kMicrosecondsPerSecond / segment.microsecondsPerQuarter;
}

std::int64_t TempoMap::frameAt(std::uint64_t tick, int sampleRate) const
{
    const unsigned __int128 scaled = unitsAt(tick) * static_cast<unsigned>(sampleRate);
    // Rounds half up as (2·units·rate + unitsPerSecond) / (2·unitsPerSecond). Example: tick 480 at
    // 480 ticks per quarter and 120 bpm is 240000000 units, and at 44100 Hz that gives 240000000 ×
    // 44100 / 480000000 = 22050 frames.
    return static_cast<std::int64_t>((2 * scaled + unitsPerSecond_) / (2 * static_cast<unsigned __int128>(unitsPerSecond_)));
}

host::SongPosition TempoMap::positionAt(double samplePosition, double sampleRate) const
{
    const double seconds = samplePosition / sampleRate;
    const TempoSegment& segment = segmentAtSeconds(seconds);
    const double quarters =
        segment.startQuarters + (seconds - segment.startSeconds) * kMicrosecondsPerSecond / segment.microsecondsPerQuarter;

    // A tiny tolerance keeps a position that lands on a bar line from
    // counting as the end of the bar before it.
    constexpr double kTolerance = 1e-9;
    const auto metre = std::upper_bound(metres_.begin(), metres_.end(), quarters + kTolerance,
                                        [](double value, const Metre& m) { return value < m.startQuarters; });
    const Metre& current = metre == metres_.begin() ? metres_.front() : *std::prev(metre);
    // Bar length in quarters: 6/8 gives 4 × 6 / 8 = 3.
    const double barLength = 4.0 * current.numerator / current.denominator;
    // Bars are counted from the metre's own start, e.g. quarter 7 under 4/4 from 0 gives a bar
    // start of 4.
    const double bars = std::floor((quarters - current.startQuarters) / barLength + kTolerance);
    // Tempo in quarters a minute: 60000000 / 500000 = 120.
    return host::SongPosition{kMicrosecondsPerMinute / segment.microsecondsPerQuarter, quarters,
                              current.startQuarters + std::max(bars, 0.0) * barLength, current.numerator,
                              current.denominator};
}

} // namespace sorrel::render
