// A push or toggle switch: two frames per position, released and pressed. It
// reports index | 0x80000000 while pressed and the plain index on release.
#pragma once

#include "toolkit/controls/MoxControl.h"

class CMoxCtrlSwitch : public CMoxControl {
public:
    // Style flags: a disabled switch shows the strip's second half at full
    // opacity; the pressed frame is never shown.
    enum Style { kDisabledFrames = 1, kNoPressedFrame = 2 };

    bool Setup(const MoxSwitchSetup* setup, std::int32_t tag, std::int32_t subTag);
    void SetStyle(int style) { style_ = style; }
    // Lets the space bar press the switch while it has the key focus.
    void EnableKeyboard(bool enable) { keyboard_ = enable; }
    bool IsPressed() const { return pressed_; }

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override;
    void Draw(CMoxDrawContext& context) override;
    // A negative index presses the switch, any other releases it.
    void SetIndex(std::int32_t index, bool markDirty) override;
    void reset() override;
    bool OnCharSelf(std::uint32_t character, std::uint32_t data) override;

    // The strip frame for the current state.
    int CurrentFrame() const;

private:
    MoxSwitchSetup setup_;
    int style_ = 0;
    bool pressed_ = false;
    bool keyboard_ = false;
};
