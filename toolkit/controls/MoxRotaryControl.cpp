/*
 * Shares one drag gesture between rotary controls. The process-wide dragMode, optionally swapped
 * by modifier bit 4 at the press, fixes mode_ for the whole drag. Absolute rotary maps the pointer
 * angle to a travel fraction through AngleFraction. Relative rotary passes the signed angle turned
 * since the last point to TurnBy. Linear passes the vertical pixel delta to MoveLinearly.
 * Subclasses convert each result into a value, and Report forwards it through ValueChanged only
 * when it differs from the previous one.
 */
#include "toolkit/controls/MoxRotaryControl.h"

#include "toolkit/controls/MoxControlListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Atomic because this mode is read by every rotary control and may be set from elsewhere;
// SetDragMode clamps it to the three modes.
std::atomic<int> dragMode{CMoxRotaryControl::kAbsoluteRotary};

double wrapped(double angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

} // namespace

void CMoxRotaryControl::SetDragMode(int mode) { dragMode = std::clamp(mode, 0, 2); }

int CMoxRotaryControl::GetDragMode() { return dragMode; }

void CMoxRotaryControl::SetGeometry(double start, double sweep, double gap, int centreOffset)
{
    start_ = start;
    sweep_ = sweep;
    gap_ = gap;
    centreOffset_ = centreOffset;
}

double CMoxRotaryControl::AngleFraction(int x, int y) const
{
    const int dx = x - rect_.Width() / 2;
    const int dy = y - rect_.Height() / 2;
    // Screen y points down, so it is negated for a counter-clockwise angle. centreOffset_ moves
    // the centre centreOffset_ pixels right of and below the rect's middle.
    const double angle = wrapped(std::atan2(centreOffset_ - dy, dx - centreOffset_));
    const double t = wrapped(angle - start_ - sweep_);
    // Example: start 0, sweep -pi and a point straight below the centre give angle 3pi/2 and t =
    // pi/2, so the fraction is 1 + (pi/2) / (-pi) = 0.5.
    if (sweep_ < 0.0) {
        if (t > gap_ - sweep_)
            return 1.0;
        if (t > -sweep_)
            return 0.0;
        return 1.0 + t / sweep_;
    }
    // Example: start 0, sweep pi and a point straight above the centre give t = 3pi/2, past 2pi -
    // sweep = pi, so 1 + (3pi/2 - 2pi) / pi = 0.5.
    if (t <= gap_)
        return 1.0;
    if (t < kTwoPi - sweep_)
        return 0.0;
    return 1.0 + (t - kTwoPi) / sweep_;
}

std::int32_t CMoxRotaryControl::Clamped(std::int64_t value) const
{
    // Using max(indexMin_, indexMax_) as the upper bound keeps the bounds ordered for std::clamp;
    // a maximum below the minimum collapses to the minimum.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, indexMin_, std::max(indexMin_, indexMax_)));
}

bool CMoxRotaryControl::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (PreButtonDown(x, y, modifiers))
        return true;
    std::int32_t preset = 0;
    if ((modifiers & 2) != 0 && listener_ != nullptr && listener_->GetDefaultValue(this, preset))
        SetIndex(preset, true);
    last_ = {x, y};
    lastReported_ = index_;
    mode_ = GetDragMode();
    // Modifier bit 4 swaps linear with absolute rotary; relative rotary becomes linear.
    if ((modifiers & 4) != 0)
        mode_ = mode_ == kLinear ? kAbsoluteRotary : kLinear;
    StartDrag();
    if (mode_ == kRelativeRotary) {
        BeginEdit(y);
    } else if (mode_ == kLinear) {
        BeginEdit(index_);
        ValueChanged(index_);
    } else {
        // An absolute drag jumps the value straight to the pointer's angle at the press, before
        // any move.
        lastFraction_ = AngleFraction(x, y);
        lastReported_ = AbsoluteValue(lastFraction_);
        BeginEdit(lastReported_);
        ValueChanged(lastReported_);
    }
    TakeCapture();
    ApplyCursor();
    ReleaseRouterFocus();
    return true;
}

bool CMoxRotaryControl::OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    return listener_ != nullptr && listener_->OnControlRButtonDown(this, x, y, modifiers);
}

bool CMoxRotaryControl::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    if (PreMouseMove(x, y, modifiers))
        return true;
    if (mode_ == kAbsoluteRotary) {
        const double fraction = AngleFraction(x, y);
        double reading = fraction;
        // A jump of more than half the travel means the pointer crossed the dead zone, such as
        // from 0.9 to 0.1. The end it left is held, and lastFraction_ is not updated until the
        // pointer comes back within half the travel.
        if (lastFraction_ - fraction > 0.5)
            reading = 1.0; // passed the maximum through the dead zone
        else if (fraction - lastFraction_ > 0.5)
            reading = 0.0;
        else
            lastFraction_ = fraction;
        Report(AbsoluteValue(reading));
    } else if (mode_ == kRelativeRotary) {
        const double cx = rect_.Width() / 2;
        const double cy = rect_.Height() / 2;
        const double ax = last_.x - cx;
        const double ay = last_.y - cy;
        const double bx = x - cx;
        const double by = y - cy;
        // Screen y points down: a positive angle turns clockwise, the shorter way.
        const double angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by);
        if (angle == 0.0)
            return true;
        last_ = {x, y};
        // A clockwise sweep counts clockwise turns as positive, towards the maximum; a
        // counter-clockwise sweep flips the sign.
        Report(TurnBy(sweep_ < 0.0 ? angle : -angle));
    } else {
        // pixelsUp is positive when the pointer moves up.
        const std::int32_t value = MoveLinearly(last_.y - y, y > last_.y, modifiers);
        last_ = {x, y};
        Report(value);
    }
    return true;
}

void CMoxRotaryControl::Report(std::int32_t value)
{
    if (value == lastReported_)
        return;
    lastReported_ = value;
    ValueChanged(value);
}
