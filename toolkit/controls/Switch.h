// A push or toggle switch: two frames per position, released and pressed. It
// reports index | 0x80000000 while pressed and the plain index on release.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/core/Control.h"

namespace sorrel::toolkit {

class Switch : public Control {
public:
    // Style flags: a disabled switch shows the strip's second half at full
    // opacity; the pressed frame is never shown.
    enum Style { kDisabledFrames = 1, kNoPressedFrame = 2 };

    bool setup(const SwitchSetup* setup, std::int32_t tag, std::int32_t subTag);
    void setStyle(int style) { style_ = style; }
    // Lets the space bar press the switch while it has the key focus.
    void enableKeyboard(bool enable) { keyboard_ = enable; }
    bool isPressed() const { return pressed_; }

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override;
    void draw(DrawContext& context) override;
    // A negative index presses the switch, any other releases it.
    void setIndex(std::int32_t index, Dirty markDirty) override;
    void reset() override;
    bool onCharSelf(std::uint32_t character, std::uint32_t data) override;

    // The strip frame for the current state.
    int currentFrame() const;

private:
    SwitchSetup setup_;
    int style_ = 0;
    bool pressed_ = false;
    bool keyboard_ = false;
};

} // namespace sorrel::toolkit
