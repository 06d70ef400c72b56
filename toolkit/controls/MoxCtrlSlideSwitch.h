// A switch with several positions stacked vertically: the position follows the
// pointer's height, the top being the highest position.
#pragma once

#include "toolkit/controls/MoxControl.h"

class CMoxCtrlSlideSwitch : public CMoxControl {
public:
    bool Setup(const MoxFramesSetup* setup, std::int32_t tag, std::int32_t subTag);

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnLButtonUp(CMoxMouse*, int, int, MoxModifiers) override;
    bool OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void Draw(CMoxDrawContext& context) override;
    void SetIndex(std::int32_t index, bool markDirty) override { ClampIndex(index, markDirty); }

    // The position under a height in control coordinates.
    std::int32_t PositionAt(int y) const;

private:
    void Report(int y);

    MoxFramesSetup setup_;
    std::int32_t lastReported_ = 0;
};
