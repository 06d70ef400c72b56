// A playable keyboard: a hit map names the key under each pixel; pressing and
// gliding report notes on (lowest + key | 0x80000000) and off (lowest + key).
// Each key shows one or two key images whose source row in the strip (8 rows)
// comes from three state bits, so a key played by the mouse, by MIDI and by the
// arpeggiator looks different. Only changed images are drawn.
#pragma once

#include "toolkit/controls/MoxControl.h"

#include <vector>

class CMoxCtrlKeyboard : public CMoxControl {
public:
    static constexpr int kNoKey = 255;
    static constexpr int kStripRows = 8;

    // Fails, destroying the control, without descriptor ("pParam = 0.") or key
    // strip ("m_pBmpKeys = 0."), or with tables that do not fit.
    virtual bool Setup(const MoxKeyboardSetup* setup, std::int32_t tag, std::int32_t subTag);
    void Destroy() override;

    bool OnLButtonDown(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers) override;
    bool OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers) override;
    void OnCaptureLost(CMoxMouse*) override;
    void Draw(CMoxDrawContext& context) override;
    // Sets (bit 31) or clears the key's state bit on its images.
    void SetIndex(std::int32_t index, bool markDirty) override;
    // Draws the images that changed (all when forced) and redraws only their span.
    void Update(bool force, bool now) override;

    // The key under a point in control coordinates, kNoKey outside.
    int KeyAt(int x, int y) const;
    std::int32_t ImageState(int image) const { return states_[static_cast<std::size_t>(image)]; }

private:
    void Fail(const char* text);
    void ReportKey(int key, bool on);

    MoxKeyboardSetup setup_;
    std::vector<std::int32_t> states_;
    int current_ = kNoKey;
    int previous_ = kNoKey;
    bool editing_ = false;
    int spanLeft_ = 0;
    int spanRight_ = 0;
};
