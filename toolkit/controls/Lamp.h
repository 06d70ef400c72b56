// A lamp showing one of its frames, optionally on a fill colour; a click reports
// index | 0x80000000, the release the plain index.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/core/Control.h"

namespace sorrel::toolkit {

class Lamp : public Control {
public:
    // Keys of getProperty and setProperty.
    enum Property {
        kX = 0,
        kY = 1,
        kWidth = 2,
        kHeight = 3,
        kStrip = 4,      // set only
        kBackground = 5, // set only
        kBackgroundX = 6,
        kBackgroundY = 7,
        kExtra = 8,
        kFrames = 9,
    };

    bool setup(const LampSetup* setup, std::int32_t tag, std::int32_t subTag);
    void setFillColour(std::uint32_t colour) { fillColour_ = colour; }

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override;
    void draw(DrawContext& context) override;
    void setIndex(std::int32_t index, Dirty markDirty) override { clampIndex(index, markDirty); }
    std::int32_t getProperty(int key) const override;
    void setProperty(int key, std::int32_t value, const Bitmap* bitmap) override;

private:
    LampSetup setup_;
    std::uint32_t fillColour_ = 0;
};

} // namespace sorrel::toolkit
