/*
 * Maps the shared rotary drag onto a fixed number of positions 0 to positions - 1. setup converts
 * the descriptor's degrees into the base geometry, with the dead zone split evenly on both sides.
 * startDrag seeds a running fraction and a running pixel count from the current index. Absolute,
 * relative and linear drags then convert those into a position, and draw shows the strip frame for
 * the index.
 */
#include "toolkit/controls/SelectKnob.h"

#include "toolkit/graphics/DrawContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorrel::toolkit {

namespace {

constexpr double kRadians = std::numbers::pi / 180.0;

} // namespace

bool SelectKnob::setup(const SelectKnobSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->positions < 1 || !setupHead(&setup->head, setup->positions))
        return false;
    setup_ = *setup;
    const double sweep = setup->sweepAngle * kRadians;
    // The gap is half of what the sweep leaves of the circle. Example: a 270 degree sweep gives
    // (360 - 270) / 2 = 45 degrees.
    setGeometry(setup->startAngle * kRadians, sweep, (2.0 * std::numbers::pi - std::fabs(sweep)) / 2.0);
    finishSetup(tag, subTag, 0, setup->positions - 1);
    return true;
}

void SelectKnob::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
    drawFrame(context, *setup_.head.strip, index_, drawOpacity());
}

std::int32_t SelectKnob::positionOf(double fraction) const
{
    const int positions = setup_.positions;
    // Example: 4 positions and fraction 0.6 give 2.4 - 0.125 = 2.275, which truncates to position
    // 2.
    const double position = positions * fraction - 1.0 / (2.0 * positions);
    return clamped(std::clamp(static_cast<std::int64_t>(position), std::int64_t{0}, std::int64_t{positions - 1}));
}

void SelectKnob::startDrag()
{
    fraction_ = (index_ + 0.5) / setup_.positions;
    // Seeds pixels_ at the middle of the current position's band. Example: index 2 at 10 pixels
    // per position gives 25; dragging 6 pixels up gives 31, which floors to 3.
    pixels_ = std::int64_t{index_} * setup_.pixelsPerPosition + setup_.pixelsPerPosition / 2;
}

std::int32_t SelectKnob::absoluteValue(double fraction) const { return positionOf(fraction); }

std::int32_t SelectKnob::turnBy(double angle)
{
    // Half the swept angle; a third of that for sweeps under 90 degrees.
    const double sweep = std::fabs(sweep_);
    // Example: a 270 degree sweep (about 4.71 rad) halves a 0.2 rad turn to 0.1, adding about
    // 0.021 to fraction_. fraction_ is not clamped.
    const double turned = angle * (sweep < std::numbers::pi / 2.0 ? 0.5 / 3.0 : 0.5);
    fraction_ += turned / sweep;
    return positionOf(fraction_);
}

std::int32_t SelectKnob::moveLinearly(int pixelsUp, bool, Modifiers)
{
    pixels_ += pixelsUp;
    const int perPosition = std::max(1, setup_.pixelsPerPosition);
    return clamped(static_cast<std::int64_t>(std::floor(static_cast<double>(pixels_) / perPosition)));
}

} // namespace sorrel::toolkit
