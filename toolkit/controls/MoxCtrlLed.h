// A lamp showing one of its frames, optionally on a fill colour; a click reports
// index | 0x80000000, the release the plain index.
#pragma once

#include "toolkit/controls/MoxControl.h"

class CMoxCtrlLed : public CMoxControl {
public:
    // Keys of GetProperty and SetProperty.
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

    bool Setup(const MoxLedSetup* setup, std::int32_t tag, std::int32_t subTag);
    void SetFillColour(std::uint32_t colour) { fillColour_ = colour; }

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override;
    void Draw(CMoxDrawContext& context) override;
    void SetIndex(std::int32_t index, bool markDirty) override { ClampIndex(index, markDirty); }
    std::int32_t GetProperty(int key) const override;
    void SetProperty(int key, std::int32_t value, const CMoxBmp* bitmap) override;

private:
    MoxLedSetup setup_;
    std::uint32_t fillColour_ = 0;
};
