/*
 * Draws the two-line tool tip layer: setLine and setWidth store text and a width in characters
 * and, unless told to paint now, only flag a redraw that the next tick performs once. draw clears
 * the layer, fills a box sized by boxWidth and boxHeight with the style's outline colour, fills
 * its inset with the fill colour and writes the name line upper-cased above the value line.
 */
#include "editor/frame/ToolTip.h"

#include "toolkit/graphics/OffscreenContext.h"

#include <algorithm>
#include <cctype>

namespace sorrel::editor {

bool ToolTip::create(int x, int y, int width, int height, sorrel::toolkit::Window* window,
                                const ToolTipStyle& style)
{
    style_ = style;
    return sorrel::toolkit::Layer::create(x, y, width, height, window);
}

bool ToolTip::onCreate()
{
    // Single spaces give both lines content before any text is set, and the first tick draws
    // fully.
    lines_ = {" ", " "};
    fullRedraw_ = true;
    return true;
}

void ToolTip::setLine(int line, const char* text, bool requestRedraw)
{
    if (line < 0 || line > 1)
        return;
    std::string kept(text != nullptr ? text : "");
    // Lines longer than kMaxCharacters are truncated when stored.
    kept.resize(std::min<std::size_t>(kept.size(), kMaxCharacters));
    lines_[static_cast<std::size_t>(line)] = std::move(kept);
    if (requestRedraw)
        redrawRequested_ = true;
}

void ToolTip::setWidth(int characters, toolkit::Paint now)
{
    // The width is clamped to 1..kMaxCharacters, e.g. 0 becomes 1; an unchanged width requests
    // nothing.
    const int width = std::clamp(characters, 1, kMaxCharacters);
    if (width == width_)
        return;
    width_ = width;
    if (now == toolkit::Paint::Now)
        draw();
    else
        redrawRequested_ = true;
}

void ToolTip::requestFullRedraw(toolkit::Paint now)
{
    if (now == toolkit::Paint::Now)
        draw();
    else
        fullRedraw_ = true;
}

void ToolTip::tick(int)
{
    // While suspended the flags stay set, so the redraw happens on the first tick after.
    if (suspended_)
        return;
    if (fullRedraw_ || redrawRequested_) {
        fullRedraw_ = redrawRequested_ = false;
        draw();
    }
}

void ToolTip::draw()
{
    sorrel::toolkit::OffscreenContext* context = getOffscreen();
    if (context == nullptr)
        return;
    context->clearRect(0, 0, getRect().width(), getRect().height());
    const int w = boxWidth();
    const int h = boxHeight();
    context->setFillColor(style_.outline);
    context->fillRect(0, 0, w, h);
    // Clearing the inset and filling it leaves a one-pixel outline around the box.
    context->clearRect(1, 1, w - 2, h - 2);
    context->setFillColor(style_.fill);
    context->fillRect(1, 1, w - 2, h - 2);
    if (style_.font != nullptr) {
        // The name is set in capitals; the value keeps its unit as written ("dB", "ms", "Hz").
        std::string name = lines_[0];
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        const std::string* shown[] = {&name, &lines_[1]};
        for (int line = 0; line < 2; ++line) {
            const std::string& text = *shown[line];
            // Each line is drawn with at most width_ characters, one glyph height apart below the
            // margin.
            context->drawText(style_.margin, style_.margin + line * style_.glyphHeight, text.c_str(),
                              std::min(static_cast<int>(text.size()), width_), *style_.font, style_.glyphWidth,
                              style_.glyphHeight);
        }
    }
    redrawLayer(toolkit::Paint::Later);
}

} // namespace sorrel::editor
