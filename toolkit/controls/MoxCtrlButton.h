// A momentary button: pressed while the pointer, held down, is over it; the
// release over it reports the index, a release elsewhere nothing.
#pragma once

#include "toolkit/controls/MoxControl.h"

class CMoxCtrlButton : public CMoxControl {
public:
    // The strip holds two frames per index: released and pressed.
    bool Setup(const MoxFramesSetup* setup, std::int32_t tag, std::int32_t subTag);
    bool IsPressed() const { return pressed_; }

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnLButtonUp(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override { SetPressed(false); }
    void Draw(CMoxDrawContext& context) override;
    void SetIndex(std::int32_t index, bool markDirty) override { ClampIndex(index, markDirty); }

private:
    void SetPressed(bool pressed);

    MoxFramesSetup setup_;
    bool pressed_ = false;
};
