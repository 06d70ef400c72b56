/*
 * A push or toggle switch. A press sets pressed_ and reports the index with kPressed; losing the
 * capture clears pressed_ and reports the plain index. The strip frame is twice the index plus one
 * when pressed, shifted past all positions when disabled frames are used. SetIndex reads the same
 * bit-31 form, so the owner can show the pressed look.
 */
#include "toolkit/controls/MoxCtrlSwitch.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/graphics/MoxDrawContext.h"

bool CMoxCtrlSwitch::Setup(const MoxSwitchSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // The strip must hold two frames per position.
    if (setup == nullptr || setup->positions < 1 || !SetupHead(&setup->head, 2 * setup->positions))
        return false;
    setup_ = *setup;
    FinishSetup(tag, subTag, 0, setup->positions - 1);
    return true;
}

bool CMoxCtrlSwitch::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!enabled_ || PreButtonDown(x, y, modifiers))
        return true;
    // A switch that wants focus takes the key focus; otherwise any key focus is dropped.
    if (wantsFocus_)
        SetFocusIndex(0);
    else
        ReleaseKeyFocus();
    TakeCapture();
    pressed_ = true;
    dirty_ = true;
    BeginEdit(index_);
    ValueChanged(static_cast<std::int32_t>(static_cast<std::uint32_t>(index_) | kPressed));
    return true;
}

bool CMoxCtrlSwitch::OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    return listener_ != nullptr && listener_->OnControlRButtonDown(this, x, y, modifiers);
}

bool CMoxCtrlSwitch::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    PreMouseMove(x, y, modifiers); // the switch itself ignores moves
    return true;
}

void CMoxCtrlSwitch::OnCaptureLost(CMoxMouse*)
{
    pressed_ = false;
    dirty_ = true;
    ValueChanged(index_);
    EndEdit();
}

int CMoxCtrlSwitch::CurrentFrame() const
{
    // For example, index 2 pressed gives frame 5; when disabled with 3 positions and
    // kDisabledFrames, it gives 11.
    const int frame = index_ * 2 + (pressed_ && (style_ & kNoPressedFrame) == 0 ? 1 : 0);
    return !enabled_ && (style_ & kDisabledFrames) != 0 ? frame + 2 * setup_.positions : frame;
}

void CMoxCtrlSwitch::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    DrawBackground(context, setup_.head);
    const bool ownDisabledFrames = (style_ & kDisabledFrames) != 0;
    // The disabled frames are drawn at full opacity instead of the dimmed DrawOpacity.
    DrawFrame(context, *setup_.head.strip, CurrentFrame(), ownDisabledFrames ? 1.0f : DrawOpacity());
    if (HasKeyFocus())
        DrawFocusFrame(context);
}

void CMoxCtrlSwitch::SetIndex(std::int32_t index, bool markDirty)
{
    const bool pressed = index < 0;
    // The control is marked dirty for a change in the pressed look only when the caller asks for
    // it.
    if (pressed != pressed_ && markDirty)
        dirty_ = true;
    pressed_ = pressed;
    ClampIndex(index & 0x7FFFFFFF, markDirty);
}

void CMoxCtrlSwitch::reset()
{
    // Clears the pressed look without reporting a value.
    pressed_ = false;
    dirty_ = true;
}

bool CMoxCtrlSwitch::OnCharSelf(std::uint32_t character, std::uint32_t)
{
    // The space bar works only with the keyboard enabled and no mouse capture held; it reports
    // only the pressed form and leaves pressed_ and the drawing unchanged.
    if (character != ' ' || !keyboard_ || HoldsCapture())
        return false;
    ValueChanged(static_cast<std::int32_t>(static_cast<std::uint32_t>(index_) | kPressed));
    return true;
}
