/*
 * Drives the drag gesture shared by the knob and the select knob in one of three modes. The mode
 * comes from the owning window's knob modes at the press, or linear when there is no window, and
 * modifier bit 4 can swap it. Absolute rotary reads a travel fraction from the pointer angle,
 * relative rotary feeds the turned angle to turnBy, and linear feeds vertical pixels to
 * moveLinearly. report then calls valueChanged only when the subclass's value differs from the
 * last one sent.
 */
#include "toolkit/controls/RotaryControl.h"

#include "toolkit/core/ControlListener.h"
#include "toolkit/core/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorrel::toolkit {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double wrapped(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

} // namespace

void RotaryControl::setGeometry(double start, double sweep, double gap)
{
    start_ = start;
    sweep_ = sweep;
    gap_ = gap;
}

double RotaryControl::angleFraction(int x, int y) const
{
    const int dx = x - rect_.width() / 2;
    const int dy = y - rect_.height() / 2;
    // -dy turns screen coordinates into a counter-clockwise angle measured about the rect's exact
    // middle.
    const double angle = wrapped(std::atan2(-dy, dx));
    const double t = wrapped(angle - start_ - sweep_);
    // Example: start 0, sweep -pi, a point straight below: angle 3pi/2, t = wrapped(3pi/2 + pi) =
    // pi/2, fraction 1 + (pi/2) / (-pi) = 0.5.
    if (sweep_ < 0.0) {
        if (t > gap_ - sweep_)
            return 1.0;
        if (t > -sweep_)
            return 0.0;
        return 1.0 + t / sweep_;
    }
    // Just past the sweep's end, up to gap_, reads 1; the rest of the dead zone, nearer the start,
    // reads 0.
    if (t <= gap_)
        return 1.0;
    if (t < kTwoPi - sweep_)
        return 0.0;
    return 1.0 + (t - kTwoPi) / sweep_;
}

bool RotaryControl::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (preButtonDown(x, y, modifiers))
        return true;
    std::int32_t preset = 0;
    if ((modifiers & 2) != 0 && listener_ != nullptr && listener_->getDefaultValue(this, preset))
        setIndex(preset, Dirty::Mark);
    last_ = {x, y};
    lastReported_ = index_;
    const Window* window = getWindow();
    // The mode is fixed for the whole drag, so changing the window's mode mid-drag has no effect
    // until the next press.
    mode_ = window != nullptr ? window->knobModes().current() : kLinear;
    if ((modifiers & 4) != 0)
        mode_ = mode_ == kLinear ? kAbsoluteRotary : kLinear;
    startDrag();
    if (mode_ == kRelativeRotary) {
        beginEdit(y);
    } else if (mode_ == kLinear) {
        beginEdit(index_);
        valueChanged(index_);
    } else {
        lastFraction_ = angleFraction(x, y);
        lastReported_ = absoluteValue(lastFraction_);
        beginEdit(lastReported_);
        valueChanged(lastReported_);
    }
    takeCapture();
    applyCursor();
    releaseRouterFocus();
    return true;
}

bool RotaryControl::onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    return listener_ != nullptr && listener_->onControlRButtonDown(this, x, y, modifiers);
}

bool RotaryControl::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    if (preMouseMove(x, y, modifiers))
        return true;
    if (mode_ == kAbsoluteRotary) {
        const double fraction = angleFraction(x, y);
        double reading = fraction;
        // Example: lastFraction_ 0.95 and fraction 0.05 means the pointer crossed the dead zone
        // past the maximum, so 1 is reported and lastFraction_ stays at 0.95.
        if (lastFraction_ - fraction > 0.5)
            reading = 1.0; // passed the maximum through the dead zone
        else if (fraction - lastFraction_ > 0.5)
            reading = 0.0;
        else
            lastFraction_ = fraction;
        report(absoluteValue(reading));
    } else if (mode_ == kRelativeRotary) {
        const double cx = rect_.width() / 2;
        const double cy = rect_.height() / 2;
        const double ax = last_.x - cx;
        const double ay = last_.y - cy;
        const double bx = x - cx;
        const double by = y - cy;
        // Screen y points down: a positive angle turns clockwise, the shorter way.
        const double angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        if (angle == 0.0)
            return true;
        last_ = {x, y};
        // last_ moves only when an angle was turned; turnBy gets a positive angle for motion
        // towards the maximum.
        report(turnBy(sweep_ < 0.0 ? angle : -angle));
    } else {
        const std::int32_t value = moveLinearly(last_.y - y, y > last_.y, modifiers);
        last_ = {x, y};
        report(value);
    }
    return true;
}

void RotaryControl::report(std::int32_t value)
{
    // Repeated values are dropped, so listeners see each change once.
    if (value == lastReported_)
        return;
    lastReported_ = value;
    valueChanged(value);
}

} // namespace sorrel::toolkit
