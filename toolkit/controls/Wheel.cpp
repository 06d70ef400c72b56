/*
 * Maps vertical drags onto an index range and shows the index as one of the strip's frames. A
 * press opens an edit, may jump to the listener's default, and seeds the accumulator and the last
 * reported value before taking the capture. Each move feeds the pixel delta through linearDrag and
 * reports the clamped result only when it changes. Losing the capture can report the spring index
 * and then closes the edit.
 */
#include "toolkit/controls/Wheel.h"

#include "toolkit/controls/LinearDrag.h"
#include "toolkit/core/ControlListener.h"
#include "toolkit/graphics/DrawContext.h"

#include <algorithm>

namespace sorrel::toolkit {

bool Wheel::setup(const WheelSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->frames < 1 || !setupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    finishSetup(tag, subTag, setup->indexMin, setup->indexMax);
    return true;
}

bool Wheel::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (preButtonDown(x, y, modifiers))
        return true;
    releaseRouterFocus();
    beginEdit(index_);
    std::int32_t preset = 0;
    // With modifier bit 2 and a listener default, the wheel jumps there after the edit has opened
    // with the old index.
    if ((modifiers & 2) != 0 && listener_ != nullptr && listener_->getDefaultValue(this, preset))
        setIndex(preset, Dirty::Mark);
    lastY_ = y;
    accumulated_ = index_;
    lastReported_ = index_;
    takeCapture();
    return true;
}

bool Wheel::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    if (preMouseMove(x, y, modifiers))
        return true;
    // Modifier bit 1 forces a step of 1, and a dragStep below 1 counts as 1; lastY_ - y is
    // positive when the pointer rises.
    const int step = (modifiers & 1) != 0 ? 1 : std::max(1, setup_.dragStep);
    accumulated_ = linearDrag(accumulated_, lastY_ - y, y > lastY_, step);
    lastY_ = y;
    // Only the report is clamped; the accumulator itself can run past the range.
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(accumulated_, indexMin_, indexMax_));
    // index_ is not changed here; only the listener hears the new value.
    if (value != lastReported_) {
        lastReported_ = value;
        valueChanged(value);
    }
    return true;
}

void Wheel::onCaptureLost(MouseRouter*)
{
    // A spring-return wheel reports its rest index however far it was dragged.
    if (setup_.springReturn)
        valueChanged(setup_.springIndex);
    endEdit();
}

int Wheel::currentFrame() const
{
    // For the range 0..127 with 8 frames, index 64 gives 64 * 8 / 128 = frame 4; an empty or
    // inverted range shows frame 0.
    const int span = indexMax_ - indexMin_ + 1;
    return span > 0 ? std::clamp((index_ - indexMin_) * setup_.frames / span, 0, setup_.frames - 1) : 0;
}

void Wheel::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    if (setup_.head.background != nullptr) {
        drawBackground(context, setup_.head);
    } else {
        // Without a background, the wheel sits on opaque black.
        context.setFillColor(0xFF000000);
        context.fillRect(rect_);
    }
    drawFrame(context, *setup_.head.strip, currentFrame(), drawOpacity());
}

} // namespace sorrel::toolkit
