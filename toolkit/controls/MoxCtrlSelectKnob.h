// A rotary selector with a fixed number of positions, its travel given by the
// descriptor's start and sweep angles.
#pragma once

#include "toolkit/controls/MoxRotaryControl.h"

class CMoxCtrlSelectKnob : public CMoxRotaryControl {
public:
    virtual bool Setup(const MoxSelectKnobSetup* setup, std::int32_t tag, std::int32_t subTag);
    void Draw(CMoxDrawContext& context) override;

protected:
    void StartDrag() override;
    std::int32_t AbsoluteValue(double fraction) const override;
    std::int32_t TurnBy(double angle) override;
    std::int32_t MoveLinearly(int pixelsUp, bool movingDown, MoxModifiers modifiers) override;

private:
    // The position a travel fraction selects: detents centred in equal sectors.
    std::int32_t PositionOf(double fraction) const;

    MoxSelectKnobSetup setup_;
    double fraction_ = 0.0;
    std::int64_t pixels_ = 0;
};
