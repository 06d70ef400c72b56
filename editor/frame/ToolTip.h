// The parameter tip: a box of two LCD lines (name, value) in a translucent fill
// with an outline, sized to the longer line. It draws at its tick, only when a
// line or its width changed.
#pragma once

#include "toolkit/core/Layer.h"

#include <array>
#include <cstdint>
#include <string>

namespace sorrel::toolkit { class Bitmap; }

namespace sorrel::editor {

struct ToolTipStyle {
    const sorrel::toolkit::Bitmap* font = nullptr; // 128 glyphs one above the other
    std::uint32_t fill = 0;
    std::uint32_t outline = 0xFFFFFFFF;
    int glyphWidth = 6;
    int glyphHeight = 9;
    int margin = 3;
};

class ToolTip : public sorrel::toolkit::Layer {
public:
    static constexpr int kMaxCharacters = 32;

    bool create(int x, int y, int width, int height, sorrel::toolkit::Window* window, const ToolTipStyle& style);
    bool onCreate() override;

    virtual void draw();
    // Line 0 or 1; at most 32 bytes are kept.
    virtual void setLine(int line, const char* text, bool requestRedraw);
    virtual void tick(int elapsedMs);
    virtual void setRedrawRequested(bool requested) { redrawRequested_ = requested; }

    // 1 to 32 characters.
    void setWidth(int characters, toolkit::Paint now);
    void setSuspended(bool suspended) { suspended_ = suspended; }
    void requestFullRedraw(toolkit::Paint now);

    int getWidthInCharacters() const { return width_; }
    const std::string& getLine(int line) const { return lines_[static_cast<std::size_t>(line & 1)]; }
    // The box's size in pixels for the current width.
    int boxWidth() const { return style_.margin * 2 + style_.glyphWidth * width_; }
    int boxHeight() const { return style_.margin * 2 + style_.glyphHeight * 2; }

    using sorrel::toolkit::Layer::create;

private:
    ToolTipStyle style_;
    std::array<std::string, 2> lines_;
    int width_ = kMaxCharacters;
    bool redrawRequested_ = false;
    bool fullRedraw_ = false;
    bool suspended_ = false;
};

} // namespace sorrel::editor
