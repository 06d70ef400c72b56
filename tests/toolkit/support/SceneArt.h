// Strips drawn with the toolkit's own shapes for the scene tests: a
// seven-segment font and the frames of each control kind.
#pragma once

#include "toolkit/graphics/OffscreenContext.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace sorrel::test {

constexpr int kLcdGlyphWidth = 9;
constexpr int kLcdGlyphHeight = 14;

// Digits, '.' and '-' as seven segments (a to g in bits 0 to 6).
inline std::unique_ptr<toolkit::OffscreenContext> lcdFont(toolkit::Scale scale, std::uint32_t colour)
{
    auto font = std::make_unique<toolkit::OffscreenContext>(kLcdGlyphWidth, kLcdGlyphHeight * 128, scale);
    const std::array<int, 10> digits = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const float segments[7][4] = {{2, 1, 6, 1}, {7, 2, 7, 6}, {7, 8, 7, 11}, {2, 12, 6, 12},
                                  {1, 8, 1, 11}, {1, 2, 1, 6}, {2, 7, 6, 7}};
    font->setPenColor(colour);
    font->setFillColor(colour);
    font->setPenWidth(1.5f);
    for (int c = 0; c < 128; ++c) {
        const int mask = c >= '0' && c <= '9' ? digits[static_cast<std::size_t>(c - '0')] : c == '-' ? 0x40 : 0;
        const auto top = static_cast<float>(c * kLcdGlyphHeight);
        for (int s = 0; s < 7; ++s) {
            if ((mask & (1 << s)) != 0)
                font->drawLine(segments[s][0], top + segments[s][1], segments[s][2], top + segments[s][3]);
        }
        if (c == '.')
            font->fillPie(3.0f, top + 10.0f, 3.0f, 3.0f, 0.0f, 360.0f);
    }
    return font;
}

// A round knob per frame, its pointer and value arc turned to the frame's share
// of a 270-degree travel.
inline std::unique_ptr<toolkit::OffscreenContext> drawKnobStrip(toolkit::Scale scale, int size, int frames, std::uint32_t arcColour)
{
    auto strip = std::make_unique<toolkit::OffscreenContext>(size, size * frames, scale);
    for (int f = 0; f < frames; ++f) {
        const float top = static_cast<float>(f * size);
        const float value = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 0.0f;
        const float s = static_cast<float>(size);
        strip->setFillColor(0xFF1C1C20);
        strip->fillPie(4.0f, top + 4.0f, s - 8.0f, s - 8.0f, 0.0f, 360.0f);
        strip->setPenColor(0xFF505058);
        strip->setPenWidth(1.5f);
        strip->drawArc(4.0f, top + 4.0f, s - 9.0f, s - 9.0f, 0.0f, 360.0f);
        strip->setPenColor(arcColour);
        strip->setPenWidth(2.5f);
        strip->drawArc(1.5f, top + 1.5f, s - 4.0f, s - 4.0f, 135.0f, 270.0f * value);
        const float angle = (135.0f + 270.0f * value) * std::numbers::pi_v<float> / 180.0f;
        const float centre = (s - 1.0f) / 2.0f;
        strip->setPenColor(0xFFF0F0F0);
        strip->setPenWidth(2.0f);
        strip->drawLine(centre, top + centre, centre + (s / 2.0f - 7.0f) * std::cos(angle),
                        top + centre + (s / 2.0f - 7.0f) * std::sin(angle));
    }
    return strip;
}

// Frames of width x height, each filled by draw(strip, frame, top).
template <class Draw>
std::unique_ptr<toolkit::OffscreenContext> drawStrip(toolkit::Scale scale, int width, int height, int frames, Draw draw)
{
    auto strip = std::make_unique<toolkit::OffscreenContext>(width, height * frames, scale);
    for (int f = 0; f < frames; ++f)
        draw(*strip, f, f * height);
    return strip;
}

} // namespace sorrel::test
