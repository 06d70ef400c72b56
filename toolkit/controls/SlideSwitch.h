// A switch with several positions stacked vertically: the position follows the
// pointer's height, the top being the highest position.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/core/Control.h"

namespace sorrel::toolkit {

class SlideSwitch : public Control {
public:
    bool setup(const FramesSetup* setup, std::int32_t tag, std::int32_t subTag);

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onLButtonUp(MouseRouter*, int, int, Modifiers) override;
    bool onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void draw(DrawContext& context) override;
    void setIndex(std::int32_t index, Dirty markDirty) override { clampIndex(index, markDirty); }

    // The position under a height in control coordinates.
    std::int32_t positionAt(int y) const;

protected:
    // A notch is a position, away from the user towards the top.
    std::optional<std::int32_t> wheelValue(int notches, Modifiers) override;

private:
    void report(int y);

    FramesSetup setup_;
    std::int32_t lastReported_ = 0;
};

} // namespace sorrel::toolkit
