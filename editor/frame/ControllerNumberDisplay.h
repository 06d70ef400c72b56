// A small box over a control that shows the MIDI controller number assigned to
// its parameter: a few LCD characters on a translucent fill with an outline,
// over the panel picture. While it is the learn target it blinks in the learn fill.
#pragma once

#include "toolkit/core/Control.h"

#include <string>

namespace sorrel::editor {

struct ControllerNumberDisplaySetup {
    sorrel::toolkit::ControlHead head; // the strip is the font of 128 glyphs
    int glyphWidth = 0;  // 0: from the font
    int glyphHeight = 0;
    int characters = 2;
    int textX = 2;
    int textY = 2;
    std::uint32_t outline = 0xFFFFFFFF;
    std::uint32_t fill = 0x80000000;
    std::uint32_t learnFill = 0x80FFFFFF;
};

class ControllerNumberDisplay : public sorrel::toolkit::Control {
public:
    bool setup(const ControllerNumberDisplaySetup* setup, std::int32_t tag, std::int32_t subTag);
    void draw(sorrel::toolkit::DrawContext& context) override;
    void erase(sorrel::toolkit::DrawContext& context) override;
    // At most the set-up number of characters are kept.
    void setText(const char* text, toolkit::Dirty markDirty) override;
    int getTextLength() const override { return static_cast<int>(text_.size()); }
    const std::string& getText() const { return text_; }
    // Index 1 blinks, 0 is steady.
    void setIndex(std::int32_t index, toolkit::Dirty markDirty) override;
    // Advances the blinking by the elapsed time.
    void tick(int elapsedMs);

private:
    static constexpr int kBlinkPeriodMs = 500;

    ControllerNumberDisplaySetup setup_;
    std::string text_;
    bool learnPhase_ = false;
    int phaseMs_ = 0;
};

} // namespace sorrel::editor
