/*
 * A switch whose position follows the pointer's height. A press captures the mouse and opens an
 * edit. The press and each later move report a value only when the position changes. The release
 * ends the edit and the capture, and Draw shows the index's frame, capped at the last frame.
 */
#include "toolkit/controls/MoxCtrlSlideSwitch.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/graphics/MoxDrawContext.h"

#include <algorithm>

bool CMoxCtrlSlideSwitch::Setup(const MoxFramesSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->frames < 1 || !SetupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    FinishSetup(tag, subTag, 0, setup->frames - 1);
    return true;
}

std::int32_t CMoxCtrlSlideSwitch::PositionAt(int y) const
{
    // A descriptor height of 0 falls back to the control's height.
    const int height = setup_.head.height != 0 ? setup_.head.height : rect_.Height();
    const int perPosition = std::max(1, height / setup_.frames);
    // With height 60 and 3 frames each band is 20 pixels, so y 25 gives 2 - 1 = 1; the top band
    // gives indexMax_, and heights past either end are clamped.
    return std::clamp(indexMax_ - y / perPosition, 0, std::max(0, indexMax_));
}

void CMoxCtrlSlideSwitch::Report(int y)
{
    const std::int32_t position = PositionAt(y);
    if (position != lastReported_) {
        lastReported_ = position;
        ValueChanged(position);
    }
}

bool CMoxCtrlSlideSwitch::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    // A disabled switch still swallows the press.
    if (!enabled_ || PreButtonDown(x, y, modifiers))
        return true;
    ReleaseRouterFocus();
    TakeCapture();
    ApplyCursor();
    BeginEdit(index_);
    // Seeding with the current index means a press on the current position reports nothing.
    lastReported_ = index_;
    Report(y);
    return true;
}

bool CMoxCtrlSlideSwitch::OnLButtonUp(CMoxMouse*, int, int, MoxModifiers)
{
    if (!HoldsCapture())
        return false;
    EndEdit();
    ReleaseCapture();
    return true;
}

bool CMoxCtrlSlideSwitch::OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    return listener_ != nullptr && listener_->OnControlRButtonDown(this, x, y, modifiers);
}

bool CMoxCtrlSlideSwitch::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    if (!PreMouseMove(x, y, modifiers))
        Report(y);
    return true;
}

void CMoxCtrlSlideSwitch::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    DrawBackground(context, setup_.head);
    // An index past the last frame shows the last frame.
    DrawFrame(context, *setup_.head.strip, std::min(index_, setup_.frames - 1), DrawOpacity());
}
