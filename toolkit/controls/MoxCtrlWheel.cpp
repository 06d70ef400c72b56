/*
 * Turns vertical drags into index changes. A press opens an edit at the current index and records
 * the pointer's y. Each move passes the y delta through MoxLinearDrag into accumulated_, clamps
 * the result to the index range, and calls ValueChanged only when that clamped value differs from
 * the last one sent. When capture is lost, the edit ends; with spring return, springIndex is
 * reported first. Draw picks the strip frame in proportion to the index within its range.
 */
#include "toolkit/controls/MoxCtrlWheel.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/controls/MoxLinearDrag.h"
#include "toolkit/graphics/MoxDrawContext.h"

#include <algorithm>

bool CMoxCtrlWheel::Setup(const MoxWheelSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    // Refuses a null descriptor, fewer than one frame, or a head that SetupHead rejects, and
    // leaves setup_ untouched in each case.
    if (setup == nullptr || setup->frames < 1 || !SetupHead(&setup->head, setup->frames))
        return false;
    setup_ = *setup;
    FinishSetup(tag, subTag, setup->indexMin, setup->indexMax);
    return true;
}

bool CMoxCtrlWheel::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (PreButtonDown(x, y, modifiers))
        return true;
    ReleaseRouterFocus();
    BeginEdit(index_);
    std::int32_t preset = 0;
    // Modifier bit 2 first resets the index to the listener's default, so the drag then starts
    // from that value.
    if ((modifiers & 2) != 0 && listener_ != nullptr && listener_->GetDefaultValue(this, preset))
        SetIndex(preset, true);
    lastY_ = y;
    accumulated_ = index_;
    lastReported_ = index_;
    TakeCapture();
    return true;
}

bool CMoxCtrlWheel::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    if (PreMouseMove(x, y, modifiers))
        return true;
    // Modifier bit 1 gives single-unit steps; otherwise dragStep is used, floored at 1 so a zero
    // or negative step still moves.
    const int step = (modifiers & 1) != 0 ? 1 : std::max(1, setup_.dragStep);
    accumulated_ = MoxLinearDrag(accumulated_, lastY_ - y, y > lastY_, step);
    lastY_ = y;
    // The clamp is not stored back into accumulated_; only lastReported_ holds the clamped value.
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(accumulated_, indexMin_, indexMax_));
    if (value != lastReported_) {
        lastReported_ = value;
        ValueChanged(value);
    }
    return true;
}

void CMoxCtrlWheel::OnCaptureLost(CMoxMouse*)
{
    if (setup_.springReturn)
        ValueChanged(setup_.springIndex);
    EndEdit();
}

int CMoxCtrlWheel::CurrentFrame() const
{
    // Example: range 0 to 127 gives span 128; with 64 frames, index 100 maps to 100 x 64 / 128 =
    // frame 50.
    const int span = indexMax_ - indexMin_ + 1;
    return span > 0 ? std::clamp((index_ - indexMin_) * setup_.frames / span, 0, setup_.frames - 1) : 0;
}

void CMoxCtrlWheel::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    context.ClearRect(rect_);
    if (setup_.head.background != nullptr) {
        DrawBackground(context, setup_.head);
    } else {
        context.SetFillColor(0xFF000000);
        context.FillRect(rect_);
    }
    DrawFrame(context, *setup_.head.strip, CurrentFrame(), DrawOpacity());
}
