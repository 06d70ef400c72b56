// A continuous rotary knob drawn from a strip of frames. Its travel starts 24
// degrees left of straight down and turns 312 degrees clockwise.
#pragma once

#include "toolkit/controls/MoxRotaryControl.h"

class CMoxCtrlKnob : public CMoxRotaryControl {
public:
    static constexpr double kStartAngle = 4.2935100;  // 246 degrees
    static constexpr double kSweepAngle = -5.4454274; // -312 degrees
    static constexpr double kGapAngle = 0.41887903;   // 24 degrees

    // False, with the control not created, without a descriptor or strip.
    virtual bool Setup(const MoxKnobSetup* setup, std::int32_t tag, std::int32_t subTag);

    // Asks the listener before treating a double click as a press.
    bool OnLButtonDblClk(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    void Draw(CMoxDrawContext& context) override;
    void SetBackground(const CMoxBmp* background, bool markDirty) override;

    // The strip frame that shows the current index.
    int FrameOfIndex() const;

protected:
    void StartDrag() override { accumulated_ = index_; }
    std::int32_t AbsoluteValue(double fraction) const override;
    std::int32_t TurnBy(double angle) override;
    std::int32_t MoveLinearly(int pixelsUp, bool movingDown, MoxModifiers modifiers) override;

private:
    MoxKnobSetup setup_;
    double accumulated_ = 0.0;
};
