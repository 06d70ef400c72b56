/*
 * Supplies the knob's value mapping to the rotary base class. Setup sets the geometry and range.
 * StartDrag seeds accumulated_ from the index, and TurnBy or MoveLinearly then move accumulated_
 * during a drag. AbsoluteValue maps a travel fraction straight onto the range, and FrameOfIndex
 * picks the strip frame that Draw shows.
 */
#include "toolkit/controls/MoxCtrlKnob.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/controls/MoxLinearDrag.h"
#include "toolkit/graphics/MoxDrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A relative drag turns the whole range in 300 degrees.
constexpr double kRangeAngle = 300.0 * std::numbers::pi / 180.0;

} // namespace

bool CMoxCtrlKnob::Setup(const MoxKnobSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || !SetupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    // The radius is half the descriptor's width.
    SetGeometry(kStartAngle, kSweepAngle, kGapAngle, setup->head.width / 2);
    FinishSetup(tag, subTag, setup->indexMin, setup->indexMax);
    return true;
}

bool CMoxCtrlKnob::OnLButtonDblClk(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers)
{
    if (listener_ != nullptr && listener_->OnPreLButtonDblClk(this, x, y, modifiers))
        return true;
    return OnLButtonDown(mouse, x, y, modifiers);
}

int CMoxCtrlKnob::FrameOfIndex() const
{
    const int frames = setup_.frames;
    // With fewer than two frames, or a zero maximum, frame 0 is shown; this avoids dividing by
    // zero below.
    if (frames < 2 || indexMax_ == 0)
        return 0;
    // For example, index 64 with maximum 127 and 128 frames gives 64.5 - 1/127, about 64.49, which
    // gives frame 64; index 0 gives a negative value that is clamped to 0.
    const double frame = static_cast<double>(index_) / indexMax_ * frames - 1.0 / (frames - 1);
    return std::clamp(static_cast<int>(frame), 0, frames - 1);
}

void CMoxCtrlKnob::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    DrawBackground(context, setup_.head);
    DrawFrame(context, *setup_.head.strip, FrameOfIndex(), DrawOpacity());
}

void CMoxCtrlKnob::SetBackground(const CMoxBmp* background, bool markDirty)
{
    setup_.head.background = background;
    if (markDirty)
        dirty_ = true;
}

std::int32_t CMoxCtrlKnob::AbsoluteValue(double fraction) const
{
    // The fraction is scaled over the range from the minimum: min 0, max 127 and 0.5 give 63.
    return Clamped(indexMin_ + static_cast<std::int64_t>((indexMax_ - indexMin_) * fraction));
}

std::int32_t CMoxCtrlKnob::TurnBy(double angle)
{
    // accumulated_ is kept in index units with its fraction, so many small turns add up instead of
    // each being truncated away.
    accumulated_ += (indexMax_ - indexMin_) * (angle / kRangeAngle);
    return Clamped(static_cast<std::int64_t>(std::trunc(accumulated_)));
}

std::int32_t CMoxCtrlKnob::MoveLinearly(int pixelsUp, bool movingDown, MoxModifiers modifiers)
{
    // Modifier bit 1 forces single steps; a descriptor step below 1 counts as 1.
    const int step = (modifiers & 1) != 0 ? 1 : std::max(1, setup_.dragStep);
    accumulated_ = static_cast<double>(MoxLinearDrag(static_cast<std::int64_t>(accumulated_), pixelsUp, movingDown, step));
    return Clamped(static_cast<std::int64_t>(accumulated_));
}
