/*
 * Implements a rotary knob on top of RotaryControl, whose drag and wheel handling calls the hooks
 * here. setup checks and copies the descriptor, sets the angle geometry and the index range.
 * startDrag seeds accumulated_ with index_, and turnBy, moveLinearly and wheelValue move that
 * double value and return it clamped; absoluteValue maps a fraction of the range directly. draw
 * shows the strip frame chosen by frameOfIndex.
 */
#include "toolkit/controls/Knob.h"

#include "toolkit/controls/LinearDrag.h"
#include "toolkit/core/ControlListener.h"
#include "toolkit/graphics/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorrel::toolkit {

namespace {

// A relative drag turns the whole range in 300 degrees.
constexpr double kRangeAngle = 300.0 * std::numbers::pi / 180.0;

} // namespace

bool Knob::setup(const KnobSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || !setupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    setGeometry(kStartAngle, kSweepAngle, kGapAngle);
    finishSetup(tag, subTag, setup->indexMin, setup->indexMax);
    return true;
}

bool Knob::onLButtonDblClk(MouseRouter* mouse, int x, int y, Modifiers modifiers)
{
    if (listener_ != nullptr && listener_->onPreLButtonDblClk(this, x, y, modifiers))
        return true;
    return onLButtonDown(mouse, x, y, modifiers);
}

// Fewer than two frames or a zero maximum give frame 0, which also keeps both divisions away from
// zero.
int Knob::frameOfIndex() const
{
    const int frames = setup_.frames;
    if (frames < 2 || indexMax_ == 0)
        return 0;
    // E.g. 64 frames and indexMax 127: index 127 gives 64 - 0.016 = 63.98, so frame 63; index 0
    // gives -0.016, which truncates to 0.
    const double frame = static_cast<double>(index_) / indexMax_ * frames - 1.0 / (frames - 1);
    return std::clamp(static_cast<int>(frame), 0, frames - 1);
}

void Knob::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
    drawFrame(context, *setup_.head.strip, frameOfIndex(), drawOpacity());
}

void Knob::setBackground(const Bitmap* background, Dirty markDirty)
{
    setup_.head.background = background;
    if (markDirty == Dirty::Mark)
        dirty_ = true;
}

std::int32_t Knob::absoluteValue(double fraction) const
{
    // E.g. range 0..127 and fraction 0.5 give 63.5, stored as 63.
    return clamped(indexMin_ + static_cast<std::int64_t>((indexMax_ - indexMin_) * fraction));
}

std::int32_t Knob::turnBy(double angle)
{
    // The fraction is kept between calls, so slow turns add up; e.g. range 127 and a 30-degree
    // turn add 12.7.
    accumulated_ += (indexMax_ - indexMin_) * (angle / kRangeAngle);
    return clamped(static_cast<std::int64_t>(std::trunc(accumulated_)));
}

std::int32_t Knob::moveLinearly(int pixelsUp, bool movingDown, Modifiers modifiers)
{
    // Modifier bit 1 forces single steps; otherwise dragStep is used, at least 1.
    const int step = (modifiers & 1) != 0 ? 1 : std::max(1, setup_.dragStep);
    // accumulated_ is stored unclamped and clamped only on return, e.g. value 10, step 4, three
    // pixels up: snaps to 8, then 8 + 12 = 20.
    accumulated_ = static_cast<double>(linearDrag(static_cast<std::int64_t>(accumulated_), pixelsUp, movingDown, step));
    return clamped(static_cast<std::int64_t>(accumulated_));
}

std::optional<std::int32_t> Knob::wheelValue(int notches, Modifiers modifiers)
{
    constexpr int kPixelsPerNotch = 10;
    // Each wheel event starts again from the current index, and negative notches count as moving
    // down.
    startDrag();
    return moveLinearly(notches * kPixelsPerNotch, notches < 0, modifiers);
}

} // namespace sorrel::toolkit
