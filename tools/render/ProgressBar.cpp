/*
 * Draws a one-line text progress bar on the given stream, redrawing it in place by erasing the
 * current line each time, and clear removes it.
 */
#include "tools/render/ProgressBar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace sorrel::render {

namespace {

constexpr int kBarWidth = 40;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr const char* kEraseLine = "\r\033[K";

} // namespace

void ProgressBar::update(std::int64_t done, std::int64_t atMost)
{
    const auto now = std::chrono::steady_clock::now();
    // Once the bar is showing, redraws are limited to one every 100 ms; the first call always
    // draws.
    if (shown_ && now - lastDrawn_ < kRedrawInterval) {
        return;
    }
    // A non-positive atMost shows a full bar; done 22050 of 88200 gives 0.25, 10 of 40 cells
    // filled and " 25%", and 0.5 s at 44100 Hz.
    const double fraction = atMost > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(atMost), 0.0, 1.0) : 1.0;
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "] %3d%%  %.1f s", static_cast<int>(fraction * 100.0),
                  static_cast<double>(done) / sampleRate_);
    out_ << kEraseLine << "rendering [" << std::string(static_cast<std::size_t>(filled), '#')
         << std::string(static_cast<std::size_t>(kBarWidth - filled), '-') << text.data() << std::flush;
    shown_ = true;
    lastDrawn_ = now;
}

void ProgressBar::clear()
{
    // Erases only when something was drawn, so clear without a prior update writes nothing.
    if (shown_) {
        out_ << kEraseLine << std::flush;
        shown_ = false;
    }
}

} // namespace sorrel::render
