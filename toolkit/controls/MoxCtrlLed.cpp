/*
 * A lamp whose value is the frame it shows, from 0 to frames - 1. A press opens an edit and
 * reports the index with the kPressed bit. Losing the capture reports the plain index and closes
 * the edit. Draw lays an optional fill colour, then the background and the frame. GetProperty and
 * SetProperty read and write descriptor fields by key.
 */
#include "toolkit/controls/MoxCtrlLed.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/graphics/MoxDrawContext.h"

bool CMoxCtrlLed::Setup(const MoxLedSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // A descriptor with fewer than one frame is rejected before SetupHead sees it.
    if (setup == nullptr || setup->frames < 1 || !SetupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    FinishSetup(tag, subTag, 0, setup->frames - 1);
    return true;
}

bool CMoxCtrlLed::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (PreButtonDown(x, y, modifiers))
        return true;
    ReleaseRouterFocus();
    TakeCapture();
    BeginEdit(index_);
    // The index itself does not change; the press reports the same index with the pressed bit
    // added.
    ValueChanged(static_cast<std::int32_t>(static_cast<std::uint32_t>(index_) | kPressed));
    return true;
}

// The release ends the capture, whose loss reports it: once, as for a capture
// taken away.
void CMoxCtrlLed::OnCaptureLost(CMoxMouse*)
{
    ValueChanged(index_);
    EndEdit();
}

bool CMoxCtrlLed::OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    // A right click counts as handled only when the listener claims it.
    return listener_ != nullptr && listener_->OnControlRButtonDown(this, x, y, modifiers);
}

bool CMoxCtrlLed::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    PreMouseMove(x, y, modifiers); // the lamp itself ignores moves
    return true;
}

void CMoxCtrlLed::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    // A fill colour of 0 means no fill.
    if (fillColour_ != 0) {
        context.SetFillColor(fillColour_);
        context.FillRect(rect_);
    }
    DrawBackground(context, setup_.head);
    // The strip can be replaced through SetProperty, so it is checked here before drawing.
    if (setup_.head.strip != nullptr)
        DrawFrame(context, *setup_.head.strip, index_, DrawOpacity());
}

std::int32_t CMoxCtrlLed::GetProperty(int key) const
{
    // kStrip and kBackground are not readable and, like unknown keys, give 0.
    switch (key) {
    case kX:
        return setup_.head.x;
    case kY:
        return setup_.head.y;
    case kWidth:
        return setup_.head.width;
    case kHeight:
        return setup_.head.height;
    case kBackgroundX:
        return setup_.head.backgroundX;
    case kBackgroundY:
        return setup_.head.backgroundY;
    case kExtra:
        return setup_.extra;
    case kFrames:
        return setup_.frames;
    default:
        return 0;
    }
}

void CMoxCtrlLed::SetProperty(int key, std::int32_t value, const CMoxBmp* bitmap)
{
    // Only the stored descriptor copy changes; the control is not marked dirty, and the range set
    // up from frames stays as it was.
    switch (key) {
    case kX:
        setup_.head.x = value;
        break;
    case kY:
        setup_.head.y = value;
        break;
    case kWidth:
        setup_.head.width = value;
        break;
    case kHeight:
        setup_.head.height = value;
        break;
    // Only kStrip and kBackground use the bitmap, and they ignore value.
    case kStrip:
        setup_.head.strip = bitmap;
        break;
    case kBackground:
        setup_.head.background = bitmap;
        break;
    case kBackgroundX:
        setup_.head.backgroundX = value;
        break;
    case kBackgroundY:
        setup_.head.backgroundY = value;
        break;
    case kExtra:
        setup_.extra = value;
        break;
    case kFrames:
        setup_.frames = value;
        break;
    default:
        break;
    }
}
