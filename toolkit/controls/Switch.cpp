/*
 * Drives a push or toggle switch from a bitmap strip holding two frames per position, released
 * then pressed, with an optional second half of disabled frames. A left press takes the mouse
 * capture, opens an edit and reports the index with bit 31 set. The base onLButtonUp releases the
 * capture, and losing it clears the pressed state, reports the plain index and closes the edit.
 * With the keyboard enabled, the space bar reports only the pressed value.
 */
#include "toolkit/controls/Switch.h"

#include "toolkit/core/ControlListener.h"
#include "toolkit/graphics/DrawContext.h"

namespace sorrel::toolkit {

bool Switch::setup(const SwitchSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // Asking for 2 * positions frames makes each row the strip's height divided by that count, for
    // example 3 positions in a 300-pixel strip give 50-pixel rows.
    if (setup == nullptr || setup->positions < 1 || !setupHead(&setup->head, 2 * setup->positions))
        return false;
    setup_ = *setup;
    finishSetup(tag, subTag, 0, setup->positions - 1);
    return true;
}

bool Switch::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!enabled_ || preButtonDown(x, y, modifiers))
        return true;
    if (wantsFocus_)
        setFocusIndex(0);
    else
        releaseKeyFocus();
    takeCapture();
    pressed_ = true;
    dirty_ = true;
    beginEdit(index_);
    // Setting bit 31 makes the reported value negative, for example index 2 is reported as
    // 0x80000002.
    valueChanged(static_cast<std::int32_t>(static_cast<std::uint32_t>(index_) | kPressed));
    return true;
}

bool Switch::onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    return listener_ != nullptr && listener_->onControlRButtonDown(this, x, y, modifiers);
}

bool Switch::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    // The listener's pre-move hook still hears the pointer during the press.
    preMouseMove(x, y, modifiers); // the switch itself ignores moves
    return true;
}

void Switch::onCaptureLost(MouseRouter*)
{
    pressed_ = false;
    dirty_ = true;
    valueChanged(index_);
    endEdit();
}

int Switch::currentFrame() const
{
    // Index 2 pressed gives frame 5, or 4 with kNoPressedFrame; disabled with kDisabledFrames and
    // 3 positions, that becomes 11.
    const int frame = index_ * 2 + (pressed_ && (style_ & kNoPressedFrame) == 0 ? 1 : 0);
    return !enabled_ && (style_ & kDisabledFrames) != 0 ? frame + 2 * setup_.positions : frame;
}

void Switch::draw(DrawContext& context)
{
    if (!visible_)
        return;
    context.clearRect(rect_);
    drawBackground(context, setup_.head);
    const bool ownDisabledFrames = (style_ & kDisabledFrames) != 0;
    // Dedicated disabled frames are drawn opaque; otherwise the normal frame is dimmed.
    drawFrame(context, *setup_.head.strip, currentFrame(), ownDisabledFrames ? 1.0f : drawOpacity());
    if (hasKeyFocus())
        drawFocusFrame(context);
}

void Switch::setIndex(std::int32_t index, Dirty markDirty)
{
    // Bit 31 marks the pressed state, and the mask strips it, so 0x80000002 stores index 2.
    const bool pressed = index < 0;
    if (pressed != pressed_ && markDirty == Dirty::Mark)
        dirty_ = true;
    pressed_ = pressed;
    clampIndex(index & 0x7FFFFFFF, markDirty);
}

void Switch::reset()
{
    pressed_ = false;
    dirty_ = true;
}

bool Switch::onCharSelf(std::uint32_t character, std::uint32_t)
{
    if (character != ' ' || !keyboard_ || holdsCapture())
        return false;
    valueChanged(static_cast<std::int32_t>(static_cast<std::uint32_t>(index_) | kPressed));
    return true;
}

} // namespace sorrel::toolkit
