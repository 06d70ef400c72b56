// A momentary button: pressed while the pointer, held down, is over it; the
// release over it reports the index, a release elsewhere nothing.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/core/Control.h"

namespace sorrel::toolkit {

class Button : public Control {
public:
    // The strip holds two frames per index: released and pressed.
    bool setup(const FramesSetup* setup, std::int32_t tag, std::int32_t subTag);
    bool isPressed() const { return pressed_; }

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onLButtonUp(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override { setPressed(false); }
    void draw(DrawContext& context) override;
    void setIndex(std::int32_t index, Dirty markDirty) override { clampIndex(index, markDirty); }

private:
    void setPressed(bool pressed);

    FramesSetup setup_;
    bool pressed_ = false;
};

} // namespace sorrel::toolkit
