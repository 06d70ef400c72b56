/*
 * Accumulates each channel's peak magnitude and sum of squares across every block passed to
 * measure. It also counts samples above full scale and non-finite samples. rms divides by all
 * frames seen so far.
 */
#include "tools/render/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace sorrel::render {

LevelMeter::LevelMeter(int channels)
    : peaks_(static_cast<std::size_t>(channels), 0.0), sumsOfSquares_(static_cast<std::size_t>(channels), 0.0)
{
}

void LevelMeter::measure(float* const* channels, int frames)
{
    // peaks_.size() channels are read, so channels must point to at least as many buffers as the
    // constructor was given.
    for (std::size_t channel = 0; channel < peaks_.size(); ++channel) {
        float* samples = channels[channel];
        for (int frame = 0; frame < frames; ++frame) {
            // Non-finite samples are zeroed in place in the caller's buffer before they are
            // measured.
            if (!std::isfinite(samples[frame])) {
                samples[frame] = 0.0f;
                ++nonFinite_;
            }
            const double magnitude = std::fabs(samples[frame]);
            peaks_[channel] = std::max(peaks_[channel], magnitude);
            sumsOfSquares_[channel] += magnitude * magnitude;
            // Counted per sample across all channels: a stereo frame above 1.0 on both sides
            // counts twice.
            overs_ += magnitude > 1.0 ? 1 : 0;
        }
    }
    frames_ += frames;
}

double LevelMeter::rms(int channel) const
{
    // Returns 0 before any frames are measured; a constant 0.5 signal gives 0.5.
    return frames_ > 0 ? std::sqrt(sumsOfSquares_[static_cast<std::size_t>(channel)] / static_cast<double>(frames_))
                       : 0.0;
}

} // namespace sorrel::render
