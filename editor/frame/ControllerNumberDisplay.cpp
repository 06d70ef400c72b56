/*
 * Shows a controller number as a few bitmap-font characters in an outlined, translucent box. setup
 * copies the settings and sizes the box from the font when no size is given; setText trims the
 * text and marks the control dirty only when it changes. setIndex turns the learn blinking on
 * (index 1) or off, and tick, given the elapsed time, flips the fill every 500 ms.
 */
#include "editor/frame/ControllerNumberDisplay.h"

#include "toolkit/graphics/DrawContext.h"

#include <algorithm>

namespace sorrel::editor {

bool ControllerNumberDisplay::setup(const ControllerNumberDisplaySetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // A box of no characters is refused before anything is copied.
    if (setup == nullptr || setup->characters < 1)
        return false;
    setup_ = *setup;
    sorrel::toolkit::ControlHead head = setup->head;
    // The font's height holds 128 glyphs, not frames of the box.
    if (!setupHead(&head, 128))
        return false;
    // Only a missing dimension is derived: with a font 7 pixels wide and 1024 tall, glyphs are 7
    // by 8, so 2 characters give a 14 by 8 box.
    if (head.width == 0 || head.height == 0) {
        const int glyphWidth = setup->glyphWidth != 0 ? setup->glyphWidth : head.strip->getWidth();
        const int glyphHeight = setup->glyphHeight != 0 ? setup->glyphHeight : head.strip->getHeight() / 128;
        rect_ = sorrel::toolkit::Rect::fromSize(head.x, head.y, head.width != 0 ? head.width : setup->characters * glyphWidth,
                                   head.height != 0 ? head.height : glyphHeight);
    }
    outerRect_ = rect_;
    finishSetup(tag, subTag, 0, 1);
    return true;
}

void ControllerNumberDisplay::draw(sorrel::toolkit::DrawContext& context)
{
    if (!visible_)
        return;
    // Clearing and repainting the panel first keeps the translucent fill from building up over
    // earlier frames.
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
    context.setFillColor(index_ == 1 && learnPhase_ ? setup_.learnFill : setup_.fill);
    context.fillRect(rect_);
    context.setPenColor(setup_.outline);
    context.setPenWidth(1.0f);
    // Width and height less one keep the 1-pixel outline inside the box.
    context.frameRect(rect_.left, rect_.top, rect_.width() - 1, rect_.height() - 1);
    if (setup_.head.strip != nullptr && !text_.empty())
        context.drawText(rect_.left + setup_.textX, rect_.top + setup_.textY, text_.c_str(),
                         static_cast<int>(text_.size()), *setup_.head.strip, setup_.glyphWidth, setup_.glyphHeight);
}

// A hidden display gives the panel picture back.
void ControllerNumberDisplay::erase(sorrel::toolkit::DrawContext& context)
{
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
}

void ControllerNumberDisplay::setText(const char* text, toolkit::Dirty markDirty)
{
    std::string kept(text != nullptr ? text : "");
    // Text longer than the box is cut: "127" in a 2-character box keeps "12"; unchanged text
    // returns without marking dirty.
    kept.resize(std::min<std::size_t>(kept.size(), static_cast<std::size_t>(setup_.characters)));
    if (kept == text_)
        return;
    text_ = std::move(kept);
    if (markDirty == toolkit::Dirty::Mark)
        dirty_ = true;
}

void ControllerNumberDisplay::setIndex(std::int32_t index, toolkit::Dirty markDirty)
{
    clampIndex(index, markDirty);
    // Entering index 1 starts lit with the timer reset; any other index turns the learn fill off.
    learnPhase_ = index_ == 1;
    phaseMs_ = 0;
}

void ControllerNumberDisplay::tick(int elapsedMs)
{
    if (index_ != 1)
        return;
    phaseMs_ += elapsedMs;
    if (phaseMs_ < kBlinkPeriodMs)
        return;
    // The remainder is kept: 480 ms plus 40 ms flips once and leaves 20 ms; a gap over 1000 ms
    // still flips only once.
    phaseMs_ %= kBlinkPeriodMs;
    learnPhase_ = !learnPhase_;
    dirty_ = true;
}

} // namespace sorrel::editor
