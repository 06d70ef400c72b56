/*
 * Holds the tool tip's two lines, position and visibility between ticks: setParameter and move
 * only record a request, composePending reads the named parameter's texts from the port once per
 * request, and showOn carries the state to the ToolTip layer. show also pushes the text and width
 * straight to the frame's tip layer when one exists, so that layer redraws at its own next tick.
 */
#include "editor/frame/ParameterTip.h"

#include "editor/frame/Frame.h"
#include "editor/frame/ToolTip.h"

#include <algorithm>

namespace sorrel::editor {

void ParameterTip::setParameter(int parameter)
{
    parameter_ = parameter;
    pending_ = true;
}

void ParameterTip::show(const char* first, const char* second)
{
    visible_ = first != nullptr || second != nullptr;
    lines_[0] = first != nullptr ? first : "";
    lines_[1] = second != nullptr ? second : "";
    if (!visible_)
        shownParameter_ = -1;
    ToolTip* layer = frame_.views().getToolTip();
    if (visible_ && layer != nullptr) {
        layer->setWidth(static_cast<int>(std::max(lines_[0].size(), lines_[1].size())), toolkit::Paint::Later);
        layer->setLine(0, lines_[0].c_str(), true);
        layer->setLine(1, lines_[1].c_str(), true);
    }
}

void ParameterTip::move(int x, int y)
{
    // moved_ stays set until showOn consumes it, so several moves between ticks cost one
    // setPosition.
    moved_ = moved_ || at_ != sorrel::toolkit::Point{x, y};
    at_ = {x, y};
}

void ParameterTip::composePending()
{
    if (!pending_)
        return;
    pending_ = false;
    const int index = parameter_;
    // An out-of-range index, including the -1 meaning no parameter, hides the tip and clears the
    // shown parameter.
    if (index < 0 || index >= frame_.port().parameterCount()) {
        show(nullptr, nullptr);
        return;
    }
    const plugin::EditorPort::ParameterTexts texts = frame_.port().parameterTexts(index);
    const char* name = texts.name.data();
    const char* display = texts.display.data();
    const char* label = texts.label.data();
    // A hidden parameter's name starts with a zero byte.
    const std::string shownName = name[0] == '\0' ? std::string(name + 1) : std::string(name);
    std::string value = std::string(display) + label;
    // The value is right-aligned under the name by left padding; e.g. a 6-character name and the
    // 5-character value "440Hz" give one leading space.
    if (value.size() < shownName.size())
        value.insert(0, shownName.size() - value.size(), ' ');
    show(shownName.c_str(), value.c_str());
    shownParameter_ = index;
}

void ParameterTip::showOn(ToolTip& layer, int elapsedMs)
{
    if (visible_) {
        if (!layer.isVisible())
            layer.show(toolkit::Paint::Later);
        if (moved_) {
            moved_ = false;
            layer.setPosition(at_.x, at_.y, toolkit::Paint::Later);
        }
        layer.tick(elapsedMs);
    } else if (layer.isVisible()) {
        layer.hide(toolkit::Paint::Later);
    }
}

} // namespace sorrel::editor
