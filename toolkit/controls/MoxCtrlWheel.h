// A pitch or modulation wheel dragged vertically; with spring return it reports
// its rest position when let go, wherever the pointer is.
#pragma once

#include "toolkit/controls/MoxControl.h"

class CMoxCtrlWheel : public CMoxControl {
public:
    bool Setup(const MoxWheelSetup* setup, std::int32_t tag, std::int32_t subTag);

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override;
    void Draw(CMoxDrawContext& context) override;
    void SetIndex(std::int32_t index, bool markDirty) override { ClampIndex(index, markDirty); }

    int CurrentFrame() const;

private:
    MoxWheelSetup setup_;
    int lastY_ = 0;
    std::int64_t accumulated_ = 0;
    std::int32_t lastReported_ = 0;
};
