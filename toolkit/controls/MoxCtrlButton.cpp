/*
 * A momentary button that reports its index only when a press ends over it. A press marks it
 * pressed and takes the capture. Each captured move tests again whether the pointer is inside. The
 * release runs that same test before it reports, and Draw picks the frame from the index and the
 * pressed state.
 */
#include "toolkit/controls/MoxCtrlButton.h"

#include "toolkit/graphics/MoxDrawContext.h"

bool CMoxCtrlButton::Setup(const MoxFramesSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // Each index needs two frames, so 3 frames need a strip of 6.
    if (setup == nullptr || setup->frames < 1 || !SetupHead(&setup->head, 2 * setup->frames))
        return false;
    setup_ = *setup;
    FinishSetup(tag, subTag, 0, setup->frames - 1);
    return true;
}

void CMoxCtrlButton::SetPressed(bool pressed)
{
    // Only a change marks dirty, so repeated moves inside cause no redraw.
    if (pressed != pressed_)
        dirty_ = true;
    pressed_ = pressed;
}

bool CMoxCtrlButton::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (PreButtonDown(x, y, modifiers))
        return true;
    SetPressed(true);
    TakeCapture();
    return true;
}

bool CMoxCtrlButton::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers)
{
    if (!HoldsCapture())
        return false;
    SetPressed(x >= 0 && y >= 0 && x < rect_.Width() && y < rect_.Height());
    return true;
}

bool CMoxCtrlButton::OnLButtonUp(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers)
{
    // The release point counts even when no move came before it.
    if (!OnMouseMove(mouse, x, y, modifiers))
        return false;
    if (pressed_) {
        SetPressed(false);
        ValueChanged(index_);
    }
    ReleaseCapture();
    return true;
}

void CMoxCtrlButton::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    DrawBackground(context, setup_.head);
    // Index 2 draws frame 5 while pressed and frame 4 when released.
    DrawFrame(context, *setup_.head.strip, index_ * 2 + (pressed_ ? 1 : 0), DrawOpacity());
    if (HasKeyFocus())
        DrawFocusFrame(context);
}
