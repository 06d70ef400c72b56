// What the tool tip says and where: the panels name the parameter under the mouse
// or being changed, and the tip reads its name and value from the plug-in at the
// next tick.
#pragma once

#include "toolkit/graphics/Point.h"

#include <string>

namespace sorrel::editor {

class Frame;
class ToolTip;

class ParameterTip {
public:
    explicit ParameterTip(Frame& frame) : frame_(frame) {}
    ParameterTip(const ParameterTip&) = delete;
    ParameterTip& operator=(const ParameterTip&) = delete;

    void setParameter(int parameter);
    // Two lines, or none (both null) to hide the tip.
    void show(const char* first, const char* second);
    void move(int x, int y);
    // The window closed: the tip is hidden without forgetting what it said.
    void hideWithWindow() { visible_ = false; }
    // The parameter's name and value, when one was named since the last tick.
    void composePending();
    // The tool tip layer shown or hidden, moved and animated to match.
    void showOn(ToolTip& layer, int elapsedMs);

    int getShownParameter() const { return shownParameter_; }
    const std::string& line(int line) const { return lines_[line & 1]; }
    bool isVisible() const { return visible_; }
    sorrel::toolkit::Point position() const { return at_; }

private:
    Frame& frame_;
    bool visible_ = false;
    bool moved_ = false;
    sorrel::toolkit::Point at_;
    int shownParameter_ = -1;
    bool pending_ = false;
    int parameter_ = -1;
    std::string lines_[2];
};

} // namespace sorrel::editor
