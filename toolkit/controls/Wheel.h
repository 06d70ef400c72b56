// A pitch or modulation wheel dragged vertically; with spring return it reports
// its rest position when let go, wherever the pointer is.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/core/Control.h"

namespace sorrel::toolkit {

class Wheel : public Control {
public:
    bool setup(const WheelSetup* setup, std::int32_t tag, std::int32_t subTag);

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override;
    void draw(DrawContext& context) override;
    void setIndex(std::int32_t index, Dirty markDirty) override { clampIndex(index, markDirty); }

    int currentFrame() const;

private:
    WheelSetup setup_;
    int lastY_ = 0;
    std::int64_t accumulated_ = 0;
    std::int32_t lastReported_ = 0;
};

} // namespace sorrel::toolkit
