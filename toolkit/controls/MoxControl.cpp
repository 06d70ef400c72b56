/*
 * Provides the base behaviour every control shares: mouse routing from screen to control
 * coordinates, capture, key focus, visibility, the dirty flag and repainting into the layer's
 * offscreen. Key and focus events go to the listener first and reach the control's own hooks only
 * when the listener declines. Subclasses call SetupHead to size the rectangle from the strip, then
 * FinishSetup to store the tag and range and mark the control created. Update draws into the
 * layer's offscreen when dirty or forced, or erases once after Hide, and then asks the layer to
 * redraw the rectangle, enlarged by the margin when there is one.
 */
#include "toolkit/controls/MoxControl.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/core/MoxKey.h"
#include "toolkit/core/MoxMouse.h"
#include "toolkit/core/MoxWindow.h"
#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxOffscreenContext.h"

#include <algorithm>

namespace {

bool isLeftButton(MoxMouseEvent event)
{
    return event == MoxMouseEvent::LButtonDown || event == MoxMouseEvent::LButtonDblClk ||
           event == MoxMouseEvent::LButtonUp;
}

} // namespace

CMoxControl::~CMoxControl()
{
    // The qualified call runs this class's Destroy; a derived override would not run during
    // destruction anyway.
    if (created_)
        CMoxControl::Destroy();
}

bool CMoxControl::OnScreenMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    // Left-button events pass only while enabled, moves always; any other event is left to others.
    if (!(isLeftButton(args.event) && enabled_) && args.event != MoxMouseEvent::MouseMove)
        return false;
    CMoxPoint point{args.x, args.y};
    if (layer_ != nullptr)
        layer_->ScreenToLayer(point);
    // E.g. layer point (120, 50) and a rectangle at (100, 40) give control coordinates (20, 10).
    return OnMouseEvent(mouse, args.At(point.x - rect_.left, point.y - rect_.top));
}

bool CMoxControl::OnMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    if (args.event == MoxMouseEvent::MouseMove && !HoldsCapture()) {
        // Hovering: the control itself ignores the move, but its owner hears where
        // the pointer is (cursor, tip), and nothing under the control does.
        PreMouseMove(args.x, args.y, args.modifiers);
        return true;
    }
    return CMoxMouseListener::OnMouseEvent(mouse, args);
}

void CMoxControl::Destroy()
{
    // Focus is released from the window only when this control holds it; the global key router and
    // the capture are then checked the same way.
    if (created_ && layer_ != nullptr) {
        if (CMoxWindow* window = GetWindow(); window != nullptr && window->GetKeyFocus().GetListener() == this)
            window->ReleaseKeyFocus(this);
        focusIndex_ = -1;
        dirty_ = true;
    }
    if (CMoxKey* key = CMoxKey::Get(); key != nullptr && key->GetFocus() == this)
        key->ReleaseFocus();
    if (HoldsCapture())
        ReleaseCapture();
    if (layer_ != nullptr)
        layer_->RemoveControl(this);
    // Clearing the rectangles and created_ makes Place, Show, Hide and SetFocusIndex no-ops until
    // setup runs again.
    rect_ = outerRect_ = {};
    created_ = false;
}

bool CMoxControl::OnLButtonUp(CMoxMouse*, int, int, MoxModifiers)
{
    if (!HoldsCapture())
        return false;
    // The release works through the capture: subclasses do their release work when the capture is
    // lost.
    ReleaseCapture();
    return true;
}

bool CMoxControl::Place(const CMoxRect& rect, bool markDirty)
{
    if (!created_)
        return false;
    // The rectangles change even without a layer, but the call then returns false and marks
    // nothing dirty.
    rect_ = rect;
    outerRect_ = rect_.Inflate(margin_);
    if (layer_ == nullptr)
        return false;
    if (markDirty)
        dirty_ = true;
    return true;
}

bool CMoxControl::SetPosition(int x, int y, bool markDirty)
{
    // Keeps the current size.
    return Place(CMoxRect::FromSize(x, y, rect_.Width(), rect_.Height()), markDirty);
}

bool CMoxControl::SetSize(int width, int height, bool markDirty)
{
    // Keeps the current top-left corner.
    return Place(CMoxRect::FromSize(rect_.left, rect_.top, width, height), markDirty);
}

void CMoxControl::Draw(CMoxDrawContext& context)
{
    if (visible_)
        context.ClearRect(rect_);
}

void CMoxControl::DrawFocusFrame(CMoxDrawContext& context)
{
    // A colour with zero alpha draws no focus frame at all.
    if ((focusFrameColour_ >> 24) == 0)
        return;
    const float penWidth = context.GetPenWidth();
    if (margin_ == 0) {
        // Short strokes into the four corners.
        context.SetPenColor(focusFrameColour_);
        const auto left = static_cast<float>(rect_.left);
        const auto top = static_cast<float>(rect_.top);
        // right and bottom are exclusive, so the corner strokes start one pixel in.
        const auto right = static_cast<float>(rect_.right - 1);
        const auto bottom = static_cast<float>(rect_.bottom - 1);
        context.DrawLine(left, top, left + 2, top + 2);
        context.DrawLine(right, top, right - 2, top + 2);
        context.DrawLine(left, bottom, left + 2, bottom - 2);
        context.DrawLine(right, bottom, right - 2, bottom - 2);
        return;
    }
    // Outlines outside the rectangle, more opaque outward.
    context.SetPenWidth(1.0f);
    const int growth = thinFrame_ ? 1 : 2;
    const std::uint32_t alpha = focusFrameColour_ >> 24;
    // One outline per margin pixel, alpha scaled by (i + 1) / margin, e.g. margin 2 and alpha 255
    // give 127 for the inner ring and 255 for the outer.
    for (int i = 0; i < margin_; ++i) {
        context.SetPenColor((alpha * static_cast<std::uint32_t>(i + 1) / static_cast<std::uint32_t>(margin_)) << 24 |
                            (focusFrameColour_ & 0x00FFFFFFu));
        context.FrameRect(rect_.left - (i + 1), rect_.top - (i + 1), rect_.Width() + 2 * i + 1,
                          rect_.Height() + (i + 1) * growth - 1);
    }
    // The pen width is restored for the drawing that follows.
    context.SetPenWidth(penWidth);
}

void CMoxControl::Update(bool force, bool now)
{
    if (layer_ == nullptr || layer_->GetOffscreen() == nullptr)
        return;
    if (visible_) {
        if (!dirty_ && !force)
            return;
        dirty_ = false;
        Draw(*layer_->GetOffscreen());
    } else {
        // After Hide, the control is erased once, then left alone until shown again.
        if (!needsErase_)
            return;
        needsErase_ = false;
        Erase(*layer_->GetOffscreen());
    }
    // With a margin the outer rectangle is redrawn so the focus frame area is refreshed too.
    layer_->Redraw(margin_ != 0 ? outerRect_ : rect_, now);
}

void CMoxControl::Show(bool markDirty)
{
    if (!created_)
        return;
    visible_ = true;
    if (markDirty)
        dirty_ = true;
}

void CMoxControl::Hide(bool markDirty)
{
    if (!created_)
        return;
    // needsErase_ is set only on the change from visible to hidden.
    if (visible_) {
        visible_ = false;
        needsErase_ = true;
    }
    if (markDirty)
        dirty_ = true;
}

void CMoxControl::Enable(bool enable, bool markDirty)
{
    // Dirty only when the state actually changes and marking was asked for.
    if (enable != enabled_ && markDirty)
        dirty_ = true;
    enabled_ = enable;
}

void CMoxControl::OnFocusGained(CMoxKeyFocus*, std::uint32_t, std::uint32_t)
{
    dirty_ = true;
    if (listener_ != nullptr)
        listener_->OnControlFocusGained(this);
    OnFocusGainedSelf();
}

void CMoxControl::OnFocusLost(CMoxKeyFocus*, std::uint32_t, std::uint32_t)
{
    focusIndex_ = -1;
    dirty_ = true;
    if (listener_ != nullptr)
        listener_->OnControlFocusLost(this);
    OnFocusLostSelf();
}

bool CMoxControl::OnFocusKeyDown(CMoxKeyFocus*, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers)
{
    // A true answer from the listener stops the control's own handler from running; the same holds
    // for the three handlers below.
    return (listener_ != nullptr && listener_->OnControlKeyDown(this, code, data, modifiers)) ||
           OnKeyDownSelf(code, data, modifiers);
}

bool CMoxControl::OnFocusKeyRepeat(CMoxKeyFocus*, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers)
{
    return (listener_ != nullptr && listener_->OnControlKeyRepeat(this, code, data, modifiers)) ||
           OnKeyRepeatSelf(code, data, modifiers);
}

bool CMoxControl::OnFocusKeyUp(CMoxKeyFocus*, std::uint32_t code, std::uint32_t data, MoxModifiers modifiers)
{
    return (listener_ != nullptr && listener_->OnControlKeyUp(this, code, data, modifiers)) ||
           OnKeyUpSelf(code, data, modifiers);
}

bool CMoxControl::OnFocusChar(CMoxKeyFocus*, std::uint32_t character, std::uint32_t data)
{
    return (listener_ != nullptr && listener_->OnControlChar(this, character, data)) || OnCharSelf(character, data);
}

void CMoxControl::SetMargin(int pixels)
{
    // Negative margins count as 0, and the outer rectangle follows at once.
    margin_ = std::max(0, pixels);
    outerRect_ = rect_.Inflate(margin_);
}

void CMoxControl::SetFocusIndex(int index)
{
    if (!created_ || layer_ == nullptr)
        return;
    // Indices at or above kEditingFocus take focus in editing mode; -1 releases focus.
    if (index != -1)
        layer_->SetControlKeyFocus(this, index >= kEditingFocus);
    else
        layer_->ReleaseControlKeyFocus(this);
    focusIndex_ = index;
    dirty_ = true;
}

void CMoxControl::ReleaseKeyFocus()
{
    if (layer_ != nullptr)
        layer_->ReleaseControlKeyFocus(this);
}

bool CMoxControl::HasKeyFocus() const { return layer_ != nullptr && layer_->HasKeyFocus(this); }

void CMoxControl::ApplyCursor() const
{
    if (cursor_ != -1 && CMoxMouse::Get() != nullptr)
        CMoxMouse::Get()->SetCursor(cursor_);
}

bool CMoxControl::ContainsScreenPoint(int x, int y) const
{
    CMoxPoint point{x, y};
    // False without a layer or when the point does not convert into it.
    return layer_ != nullptr && layer_->ScreenToLayer(point) && rect_.Contains(point.x, point.y);
}

bool CMoxControl::SetupHead(const MoxControlHead* head, int frames)
{
    if (head == nullptr || head->strip == nullptr || head->strip->IsEmpty())
        return false;
    // A width or height of 0 takes the strip's width, or its height divided by the frame count,
    // e.g. a 40x1280 strip with 32 frames gives 40x40.
    const int width = head->width != 0 ? head->width : head->strip->GetWidth();
    const int height = head->height != 0 ? head->height : head->strip->GetHeight() / std::max(1, frames);
    rect_ = CMoxRect::FromSize(head->x, head->y, width, height);
    outerRect_ = rect_.Inflate(margin_);
    return true;
}

void CMoxControl::FinishSetup(std::int32_t tag, std::int32_t subTag, std::int32_t indexMin, std::int32_t indexMax)
{
    tag_ = tag;
    subTag_ = subTag;
    indexMin_ = indexMin;
    indexMax_ = indexMax;
    // E.g. range 0..127 brings a stored 200 down to 127; a maximum below the minimum pins the
    // index to the minimum.
    index_ = std::clamp(index_, indexMin, std::max(indexMin, indexMax));
    created_ = true;
    enabled_ = true;
}

void CMoxControl::ClampIndex(std::int32_t index, bool markDirty)
{
    const std::int32_t limited = std::clamp(index, indexMin_, std::max(indexMin_, indexMax_));
    // An unchanged index leaves the control clean.
    if (limited == index_)
        return;
    index_ = limited;
    if (markDirty)
        dirty_ = true;
}

CMoxWindow* CMoxControl::GetWindow() const { return layer_ != nullptr ? layer_->GetWindow() : nullptr; }

void CMoxControl::TakeCapture()
{
    if (CMoxMouse* mouse = CMoxMouse::Get())
        mouse->SetCapture(this, GetWindow());
}

void CMoxControl::ReleaseCapture() const
{
    // The capture is released only when this control holds it.
    if (CMoxMouse* mouse = CMoxMouse::Get(); mouse != nullptr && mouse->GetCapture() == this)
        mouse->ReleaseCapture();
}

bool CMoxControl::HoldsCapture() const
{
    const CMoxMouse* mouse = CMoxMouse::Get();
    return mouse != nullptr && mouse->GetCapture() == this;
}

void CMoxControl::ReleaseRouterFocus()
{
    // The key router's focus is released whoever holds it, unlike the owner check in Destroy.
    if (CMoxKey* key = CMoxKey::Get())
        key->ReleaseFocus();
}

void CMoxControl::DrawFrame(CMoxDrawContext& context, const CMoxBmp& strip, int frame, float opacity) const
{
    // Frames stack vertically, each one control height tall, read from column 0.
    const int sourceY = frame * rect_.Height();
    if (opacity >= 1.0f)
        context.DrawBitmap(rect_, strip, 0, sourceY);
    else
        context.DrawBitmapAlpha(rect_, strip, opacity, 0, sourceY);
}

void CMoxControl::DrawBackground(CMoxDrawContext& context, const MoxControlHead& head) const
{
    if (head.background != nullptr)
        context.DrawBitmap(rect_, *head.background, head.backgroundX, head.backgroundY);
}

bool CMoxControl::PreButtonDown(int x, int y, MoxModifiers modifiers)
{
    // Without a listener these hooks do nothing and the pre-handlers answer false.
    return listener_ != nullptr && listener_->OnPreLButtonDown(this, x, y, modifiers);
}

bool CMoxControl::PreMouseMove(int x, int y, MoxModifiers modifiers)
{
    return listener_ != nullptr && listener_->OnPreMouseMove(this, x, y, modifiers);
}

void CMoxControl::BeginEdit(std::int32_t value)
{
    if (listener_ != nullptr)
        listener_->OnBeginEdit(this, value);
}

void CMoxControl::EndEdit()
{
    if (listener_ != nullptr)
        listener_->OnEndEdit(this);
}

void CMoxControl::ValueChanged(std::int32_t value)
{
    if (listener_ != nullptr)
        listener_->OnValueChanged(this, value);
}
