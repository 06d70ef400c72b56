// A rotary selector with a fixed number of positions, its travel given by the
// descriptor's start and sweep angles.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/controls/RotaryControl.h"

namespace sorrel::toolkit {

class SelectKnob : public RotaryControl {
public:
    virtual bool setup(const SelectKnobSetup* setup, std::int32_t tag, std::int32_t subTag);
    void draw(DrawContext& context) override;

protected:
    void startDrag() override;
    std::int32_t absoluteValue(double fraction) const override;
    std::int32_t turnBy(double angle) override;
    std::int32_t moveLinearly(int pixelsUp, bool movingDown, Modifiers modifiers) override;
    // A notch is a position.
    std::optional<std::int32_t> wheelValue(int notches, Modifiers) override { return steppedBy(notches); }

private:
    // The position a travel fraction selects: detents centred in equal sectors.
    std::int32_t positionOf(double fraction) const;

    SelectKnobSetup setup_;
    double fraction_ = 0.0;
    std::int64_t pixels_ = 0;
};

} // namespace sorrel::toolkit
