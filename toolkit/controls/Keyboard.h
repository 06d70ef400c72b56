// A playable keyboard: a hit map names the key under each pixel; pressing and
// gliding report notes on (lowest + key | 0x80000000) and off (lowest + key).
// Each key shows one or two key images whose source row in the strip (8 rows)
// comes from three state bits, so a key played by the mouse, by MIDI and by the
// arpeggiator looks different. Only changed images are drawn.
#pragma once

#include "toolkit/controls/ControlSetups.h"
#include "toolkit/core/Control.h"

#include <vector>

namespace sorrel::toolkit {

class Keyboard : public Control {
public:
    static constexpr int kNoKey = 255;
    static constexpr int kStripRows = 8;

    // Fails, destroying the control, without descriptor ("pParam = 0.") or key
    // strip ("m_pBmpKeys = 0."), or with tables that do not fit.
    virtual bool setup(const KeyboardSetup* setup, std::int32_t tag, std::int32_t subTag);
    void destroy() override;

    bool onLButtonDown(MouseRouter* mouse, int x, int y, Modifiers modifiers) override;
    bool onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers) override;
    void onCaptureLost(MouseRouter*) override;
    void draw(DrawContext& context) override;
    // Sets (bit 31) or clears the key's state bit on its images.
    void setIndex(std::int32_t index, Dirty markDirty) override;
    // Draws the images that changed (all when forced) and redraws only their span.
    void update(Update force, Paint now) override;

    // The key under a point in control coordinates, kNoKey outside.
    int keyAt(int x, int y) const;
    std::int32_t imageState(int image) const { return states_[static_cast<std::size_t>(image)]; }

private:
    void fail(const char* text);
    void reportKey(int key, bool on);

    KeyboardSetup setup_;
    std::vector<std::int32_t> states_;
    int current_ = kNoKey;
    int previous_ = kNoKey;
    bool editing_ = false;
    int spanLeft_ = 0;
    int spanRight_ = 0;
};

} // namespace sorrel::toolkit
