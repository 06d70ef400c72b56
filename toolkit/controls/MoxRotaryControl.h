// The drag gesture that the knob and the select knob share: absolute rotary (the
// control points at the cursor), relative rotary (it turns as far as the cursor
// travels around its centre) or linear vertical, chosen by the process-wide drag
// mode and toggled by Alt at the press.
#pragma once

#include "toolkit/controls/MoxControl.h"
#include "toolkit/graphics/MoxPoint.h"

class CMoxRotaryControl : public CMoxControl {
public:
    enum DragMode { kAbsoluteRotary = 0, kRelativeRotary = 1, kLinear = 2 };

    static void SetDragMode(int mode);
    static int GetDragMode();

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override { EndEdit(); }
    void SetIndex(std::int32_t index, bool markDirty) override { ClampIndex(index, markDirty); }

    // The travel fraction 0-1 under a point (control coordinates): the angle from
    // the centre, measured from the end of the sweep; in the dead zone the half
    // next to the minimum reads 0 and the half next to the maximum 1.
    double AngleFraction(int x, int y) const;

protected:
    // Angles in radians; sweep negative = clockwise; gap = half the dead zone;
    // centreOffset = half the descriptor's width field.
    void SetGeometry(double start, double sweep, double gap, int centreOffset);

    // The drag is starting from the current index.
    virtual void StartDrag() = 0;
    virtual std::int32_t AbsoluteValue(double fraction) const = 0;
    // The control turned by an angle (radians, positive towards the maximum).
    virtual std::int32_t TurnBy(double angle) = 0;
    virtual std::int32_t MoveLinearly(int pixelsUp, bool movingDown, MoxModifiers modifiers) = 0;
    std::int32_t Clamped(std::int64_t value) const;

    double sweep_ = 0.0;

private:
    void Report(std::int32_t value);

    double start_ = 0.0;
    double gap_ = 0.0;
    int centreOffset_ = 0;
    int mode_ = kAbsoluteRotary;
    CMoxPoint last_;
    double lastFraction_ = 0.0;
    std::int32_t lastReported_ = 0;
};
