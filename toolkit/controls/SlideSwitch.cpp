/*
 * Provides a vertical switch whose positions run from indexMax_ at the top down to 0. A press
 * captures the pointer, opens an edit and jumps at once to the position under the pointer. Moves
 * report only position changes, and release ends the edit and frees capture. draw shows the strip
 * frame for the index, and each wheel notch steps one position.
 */
#include "toolkit/controls/SlideSwitch.h"

#include "toolkit/core/ControlListener.h"
#include "toolkit/graphics/DrawContext.h"

#include <algorithm>

namespace sorrel::toolkit {

bool SlideSwitch::setup(const FramesSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->frames < 1 || !setupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    finishSetup(tag, subTag, 0, setup->frames - 1);
    return true;
}

std::int32_t SlideSwitch::positionAt(int y) const
{
    const int height = setup_.head.height != 0 ? setup_.head.height : rect_.height();
    const int perPosition = std::max(1, height / setup_.frames);
    // Example: height 60 and 3 frames give 20 pixels per position. y = 5 gives 2 - 0 = 2 and y =
    // 45 gives 2 - 2 = 0, clamped to 0 to indexMax_.
    return std::clamp(indexMax_ - y / perPosition, 0, std::max(0, indexMax_));
}

void SlideSwitch::report(int y)
{
    const std::int32_t position = positionAt(y);
    if (position != lastReported_) {
        lastReported_ = position;
        valueChanged(position);
    }
}

bool SlideSwitch::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    // A disabled switch still returns true, consuming the press.
    if (!enabled_ || preButtonDown(x, y, modifiers))
        return true;
    releaseRouterFocus();
    takeCapture();
    applyCursor();
    beginEdit(index_);
    // Seeding lastReported_ with the index means a press on the current position sends no change.
    lastReported_ = index_;
    report(y);
    return true;
}

bool SlideSwitch::onLButtonUp(MouseRouter*, int, int, Modifiers)
{
    if (!holdsCapture())
        return false;
    endEdit();
    releaseCapture();
    return true;
}

bool SlideSwitch::onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    return listener_ != nullptr && listener_->onControlRButtonDown(this, x, y, modifiers);
}

bool SlideSwitch::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    if (!preMouseMove(x, y, modifiers))
        report(y);
    return true;
}

void SlideSwitch::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
    // The frame is capped at the last strip frame in case the index exceeds it.
    drawFrame(context, *setup_.head.strip, std::min(index_, setup_.frames - 1), drawOpacity());
}

std::optional<std::int32_t> SlideSwitch::wheelValue(int notches, Modifiers)
{
    return steppedBy(notches);
}

} // namespace sorrel::toolkit
