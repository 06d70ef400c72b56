#include "toolkit/controls/Button.h"

#include "toolkit/graphics/DrawContext.h"

namespace sorrel::toolkit {

bool Button::setup(const FramesSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->frames < 1 || !setupHead(&setup->head, 2 * setup->frames))
        return false;
    setup_ = *setup;
    finishSetup(tag, subTag, 0, setup->frames - 1);
    return true;
}

void Button::setPressed(bool pressed)
{
    if (pressed != pressed_)
        dirty_ = true;
    pressed_ = pressed;
}

bool Button::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (preButtonDown(x, y, modifiers))
        return true;
    setPressed(true);
    takeCapture();
    return true;
}

bool Button::onMouseMove(MouseRouter*, int x, int y, Modifiers)
{
    if (!holdsCapture())
        return false;
    setPressed(x >= 0 && y >= 0 && x < rect_.width() && y < rect_.height());
    return true;
}

bool Button::onLButtonUp(MouseRouter* mouse, int x, int y, Modifiers modifiers)
{
    // The release point counts even when no move came before it.
    if (!onMouseMove(mouse, x, y, modifiers))
        return false;
    const bool clicked = pressed_;
    setPressed(false);
    // The pointer is free before the action runs: an action may open a modal dialog,
    // which needs the pointer, or close the layer that holds this button.
    releaseCapture();
    if (clicked)
        valueChanged(index_);
    return true;
}

void Button::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
    drawFrame(context, *setup_.head.strip, index_ * 2 + (pressed_ ? 1 : 0), drawOpacity());
    if (hasKeyFocus())
        drawFocusFrame(context);
}

} // namespace sorrel::toolkit
