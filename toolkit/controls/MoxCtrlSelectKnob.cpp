/*
 * A selector knob for the rotary base class. Setup turns the descriptor's degrees into radians and
 * sets the range 0..positions - 1. StartDrag seeds two trackers at the centre of the current
 * position: fraction_ for turning and pixels_ for linear drags. PositionOf maps a travel fraction
 * to a detent.
 */
#include "toolkit/controls/MoxCtrlSelectKnob.h"

#include "toolkit/graphics/MoxDrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

} // namespace

bool CMoxCtrlSelectKnob::Setup(const MoxSelectKnobSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->positions < 1 || !SetupHead(&setup->head, setup->positions))
        return false;
    setup_ = *setup;
    const double sweep = setup->sweepAngle * kRadians;
    // The unused part of the circle is split evenly on both sides of the travel: a 270 degree
    // sweep leaves a 45 degree gap.
    SetGeometry(setup->startAngle * kRadians, sweep, (2.0 * std::numbers::pi - std::fabs(sweep)) / 2.0,
                setup->head.width / 2);
    FinishSetup(tag, subTag, 0, setup->positions - 1);
    return true;
}

void CMoxCtrlSelectKnob::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    DrawBackground(context, setup_.head);
    DrawFrame(context, *setup_.head.strip, index_, DrawOpacity());
}

std::int32_t CMoxCtrlSelectKnob::PositionOf(double fraction) const
{
    const int positions = setup_.positions;
    // With 4 positions and fraction 0.6: 2.4 - 0.125 = 2.275, which gives position 2; results are
    // clamped to 0..3.
    const double position = positions * fraction - 1.0 / (2.0 * positions);
    return Clamped(std::clamp(static_cast<std::int64_t>(position), std::int64_t{0}, std::int64_t{positions - 1}));
}

void CMoxCtrlSelectKnob::StartDrag()
{
    // This is the centre of the index's sector: index 2 of 4 gives 0.625, and with 20 pixels per
    // position pixels_ starts at 50.
    fraction_ = (index_ + 0.5) / setup_.positions;
    pixels_ = std::int64_t{index_} * setup_.pixelsPerPosition + setup_.pixelsPerPosition / 2;
}

std::int32_t CMoxCtrlSelectKnob::AbsoluteValue(double fraction) const { return PositionOf(fraction); }

std::int32_t CMoxCtrlSelectKnob::TurnBy(double angle)
{
    // Half the swept angle; a third of that for sweeps under 90 degrees.
    const double sweep = std::fabs(sweep_);
    // With a 60 degree sweep, a 30 degree turn counts as 5 degrees and adds 5/60, about 0.083, to
    // the fraction.
    const double turned = angle * (sweep < std::numbers::pi / 2.0 ? 0.5 / 3.0 : 0.5);
    fraction_ += turned / sweep;
    return PositionOf(fraction_);
}

std::int32_t CMoxCtrlSelectKnob::MoveLinearly(int pixelsUp, bool, MoxModifiers)
{
    pixels_ += pixelsUp;
    const int perPosition = std::max(1, setup_.pixelsPerPosition);
    // floor rounds negative totals downward: 50 pixels at 20 per position give 2, and -5 gives -1,
    // which Clamped then bounds.
    return Clamped(static_cast<std::int64_t>(std::floor(static_cast<double>(pixels_) / perPosition)));
}
