// A continuous rotary knob drawn from a strip of frames. Its travel starts 24
// degrees left of straight down and turns 312 degrees clockwise.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/controls/RotaryControl.h"

namespace sorrel::toolkit {

class Knob : public RotaryControl {
public:
    static constexpr double kStartAngle = 4.2935100;  // 246 degrees
    static constexpr double kSweepAngle = -5.4454274; // -312 degrees
    static constexpr double kGapAngle = 0.41887903;   // 24 degrees

    // False, with the control not created, without a descriptor or strip.
    virtual bool setup(const KnobSetup* setup, std::int32_t tag, std::int32_t subTag);

    // Asks the listener before treating a double click as a press.
    bool onLButtonDblClk(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    void draw(DrawContext& context) override;
    void setBackground(const Bitmap* background, Dirty markDirty) override;

    // The strip frame that shows the current index.
    int frameOfIndex() const;

protected:
    void startDrag() override { accumulated_ = index_; }
    std::int32_t absoluteValue(double fraction) const override;
    std::int32_t turnBy(double angle) override;
    std::int32_t moveLinearly(int pixelsUp, bool movingDown, Modifiers modifiers) override;
    // A notch moves as far as a linear drag of ten pixels.
    std::optional<std::int32_t> wheelValue(int notches, Modifiers modifiers) override;

private:
    KnobSetup setup_;
    double accumulated_ = 0.0;
};

} // namespace sorrel::toolkit
