// The drag gesture that the knob and the select knob share: absolute rotary (the
// control points at the cursor), relative rotary (it turns as far as the cursor
// travels around its centre) or linear vertical, chosen by the window's knob
// mode and toggled by Alt at the press.
#pragma once

#include "toolkit/core/Control.h"
#include "toolkit/core/KnobModes.h"
#include "toolkit/graphics/Point.h"

namespace sorrel::toolkit {

class RotaryControl : public Control {
public:
    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override { endEdit(); }
    void setIndex(std::int32_t index, Dirty markDirty) override { clampIndex(index, markDirty); }

    // The travel fraction 0-1 under a point (control coordinates): the angle from
    // the centre, measured from the end of the sweep; in the dead zone the half
    // next to the minimum reads 0 and the half next to the maximum 1.
    double angleFraction(int x, int y) const;

protected:
    // Angles in radians; sweep negative = clockwise; gap = half the dead zone.
    void setGeometry(double start, double sweep, double gap);

    // The drag is starting from the current index.
    virtual void startDrag() = 0;
    virtual std::int32_t absoluteValue(double fraction) const = 0;
    // The control turned by an angle (radians, positive towards the maximum).
    virtual std::int32_t turnBy(double angle) = 0;
    virtual std::int32_t moveLinearly(int pixelsUp, bool movingDown, Modifiers modifiers) = 0;

    double sweep_ = 0.0;

private:
    void report(std::int32_t value);

    double start_ = 0.0;
    double gap_ = 0.0;
    KnobMode mode_ = kLinear;
    Point last_;
    double lastFraction_ = 0.0;
    std::int32_t lastReported_ = 0;
};

} // namespace sorrel::toolkit
