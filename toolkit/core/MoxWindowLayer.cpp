/*
 * Implements a layer's life. create makes the offscreen pixels and joins the window's stack; Close
 * gives up focus and capture, removes the controls and leaves the stack, in that order. Moves and
 * resizes go back to the window as redraw areas in window coordinates, taken from rect_. Mouse
 * events arrive in screen coordinates, become layer coordinates and are offered to the controls.
 * Key focus calls pass through to the window, so a layer without one refuses or ignores them.
 */
#include "toolkit/core/MoxWindowLayer.h"

#include "toolkit/controls/MoxControl.h"
#include "toolkit/core/MoxKey.h"
#include "toolkit/core/MoxMouse.h"
#include "toolkit/core/MoxWindow.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxUiLock.h"

#include <algorithm>

CMoxWindowLayer::CMoxWindowLayer() = default;

CMoxWindowLayer::~CMoxWindowLayer()
{
    if (created_)
        Close();
}

bool CMoxWindowLayer::create(int x, int y, int width, int height, CMoxWindow* window)
{
    CMoxUiLock ui;
    // The pixels are made at the window's scale, or 1 without a window, before any member changes,
    // so a failure leaves the layer as it was.
    auto offscreen = std::make_unique<CMoxOffscreenContext>(width, height, window != nullptr ? window->GetScale() : 1);
    if (!offscreen->IsValid())
        return false;
    offscreen_ = std::move(offscreen);
    rect_ = CMoxRect::FromSize(x, y, width, height);
    window_ = window;
    created_ = true;
    // Joins without a redraw; visible_ stays false, so the new layer is hidden until Show.
    if (window != nullptr)
        window->AddLayer(this, false);
    // created_ is already set here, so a false OnCreate still leaves a created layer in the stack
    // for Close to undo.
    return OnCreate();
}

bool CMoxWindowLayer::Close()
{
    CMoxUiLock ui;
    if (!created_)
        return false;
    // Focus and capture are given up before CanClose is asked, so a refused close still loses
    // them.
    if (window_ != nullptr && window_->GetKeyFocus().GetListener() == this)
        window_->ReleaseKeyFocus(this);
    if (CMoxKey* key = CMoxKey::Get(); key != nullptr && key->GetFocus() == this)
        key->ReleaseFocus();
    if (CMoxMouse* mouse = CMoxMouse::Get(); mouse != nullptr && mouse->GetCapture() == this)
        mouse->ReleaseCapture();
    if (!CanClose())
        return false;
    visible_ = false;
    // Controls go while window_ is still set, so RemoveControl can release their key focus.
    RemoveAllControls();
    // A closed layer must not stay in the window's stack, where it would dangle.
    if (window_ != nullptr)
        window_->RemoveLayer(this, false);
    offscreen_.reset();
    window_ = nullptr;
    rect_ = {};
    created_ = false;
    return true;
}

bool CMoxWindowLayer::SetSize(int width, int height, bool redraw)
{
    // OnSizing takes the sizes by reference and may change them; on a failed resize rect_ keeps
    // its old size.
    OnSizing(width, height, redraw);
    if (offscreen_ == nullptr || !offscreen_->Resize(width, height))
        return false;
    const int oldWidth = rect_.Width();
    const int oldHeight = rect_.Height();
    rect_.right = rect_.left + width;
    rect_.bottom = rect_.top + height;
    OnSizeChanged(width, height);
    if (redraw && window_ != nullptr) {
        // The larger of the old and new sizes also covers what a shrink uncovers: 200x100 resized
        // to 150x120 redraws 200x120 from the layer's corner.
        const CMoxRect area = CMoxRect::FromSize(rect_.left, rect_.top, std::max(oldWidth, width), std::max(oldHeight, height));
        window_->Redraw(&area, true);
    }
    return true;
}

bool CMoxWindowLayer::SetPosition(int x, int y, bool now)
{
    OnMoving(x, y, now);
    const CMoxRect old = rect_;
    rect_ = CMoxRect::FromSize(x, y, old.Width(), old.Height());
    OnMoved(x, y);
    // A hidden layer moves without a redraw; a visible one redraws the union, so (0,0,100,50)
    // moved to x 30 redraws (0,0,130,50).
    if (window_ != nullptr && visible_) {
        const CMoxRect area = old.Union(rect_);
        window_->Redraw(&area, now);
    }
    return true;
}

bool CMoxWindowLayer::Show(bool now)
{
    if (!created_)
        return false;
    visible_ = true;
    if (window_ != nullptr)
        window_->Redraw(&rect_, now);
    return true;
}

bool CMoxWindowLayer::Hide(bool now)
{
    if (!created_)
        return false;
    visible_ = false;
    if (window_ != nullptr)
        window_->Redraw(&rect_, now);
    return true;
}

bool CMoxWindowLayer::AddControl(CMoxControl* control, bool redraw)
{
    if (control == nullptr)
        return false;
    control->layer_ = this;
    controls_.push_back(control);
    control->SetDirty(true);
    if (redraw)
        control->Update(false, true);
    return true;
}

bool CMoxWindowLayer::RemoveControl(CMoxControl* control)
{
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end())
        return false;
    // Key focus and capture go before OnDetach, so the control holds neither when told it has
    // left.
    if (window_ != nullptr)
        window_->ReleaseKeyFocus(control);
    // A control that leaves its layer keeps no capture.
    if (CMoxMouse* mouse = CMoxMouse::Get(); mouse != nullptr && mouse->GetCapture() == control)
        mouse->ReleaseCapture();
    control->OnDetach();
    controls_.erase(std::find(controls_.begin(), controls_.end(), control));
    return true;
}

void CMoxWindowLayer::RemoveAllControls()
{
    // Each call erases the control it is given, so the list shrinks on every pass.
    while (!controls_.empty())
        RemoveControl(controls_.back());
}

void CMoxWindowLayer::InvalidateLayer()
{
    if (window_ != nullptr)
        window_->InvalidateRect(&rect_);
}

void CMoxWindowLayer::InvalidateLayerRect(const CMoxRect& rect)
{
    if (window_ != nullptr) {
        // Layer to window coordinates: a layer at (10,20) turns (0,0,5,5) into (10,20,15,25).
        const CMoxRect area = rect.Offset(rect_.left, rect_.top);
        window_->InvalidateRect(&area);
    }
}

void CMoxWindowLayer::OnDetach()
{
    if (window_ != nullptr) {
        // Only a focus held by one of this layer's controls is released; focus elsewhere in the
        // window stays.
        CMoxKeyFocusListener* holder = window_->GetKeyFocus().GetListener();
        if (std::any_of(controls_.begin(), controls_.end(),
                        [holder](CMoxControl* control) { return static_cast<CMoxKeyFocusListener*>(control) == holder; }))
            window_->ReleaseKeyFocus(holder);
    }
    window_ = nullptr;
}

bool CMoxWindowLayer::DispatchToControls(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    // Each control gets coordinates relative to its own rect, so (40,30) on a control at (30,20)
    // arrives as (10,10); a control returning true ends the search.
    if (mouse == nullptr || mouse->GetCapture() != this) {
        // A copy: a handler may change the list.
        const std::vector<CMoxControl*> controls = controls_;
        for (CMoxControl* control : controls) {
            const CMoxRect& place = control->GetRect();
            if (control->IsVisible() && control->IsEnabled() && place.Contains(args.x, args.y) &&
                control->OnMouseEvent(mouse, args.At(args.x - place.left, args.y - place.top)))
                return true;
        }
    }
    return OnMouseEvent(mouse, args);
}

bool CMoxWindowLayer::OnScreenMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    CMoxPoint point{args.x, args.y};
    if (created_)
        ScreenToLayer(point);
    return DispatchToControls(mouse, args.At(point.x, point.y));
}

void CMoxWindowLayer::Redraw(const CMoxRect& rect, bool now)
{
    if (!created_ || window_ == nullptr)
        return;
    const CMoxRect area = rect.Offset(rect_.left, rect_.top);
    window_->Redraw(&area, now);
}

bool CMoxWindowLayer::ScreenToLayer(CMoxPoint& point) const
{
    if (!created_)
        return false;
    if (window_ != nullptr)
        point = window_->ScreenToClient(point);
    // Screen to window client first, then the layer's corner is subtracted.
    point = {point.x - rect_.left, point.y - rect_.top};
    return true;
}

bool CMoxWindowLayer::SetControlKeyFocus(CMoxKeyFocusListener* listener, bool takeKeyboard)
{
    return window_ != nullptr && window_->SetKeyFocus(listener, takeKeyboard);
}

void CMoxWindowLayer::ReleaseControlKeyFocus(CMoxKeyFocusListener* listener)
{
    if (window_ != nullptr)
        window_->ReleaseKeyFocus(listener);
}

bool CMoxWindowLayer::HasKeyFocus(const CMoxKeyFocusListener* listener) const
{
    // Holding the listener slot is not enough: HasFocus must also be true.
    return window_ != nullptr && window_->GetKeyFocus().GetListener() == listener && window_->GetKeyFocus().HasFocus();
}

int CMoxWindowLayer::GetOffscreenWidth() const { return offscreen_ ? offscreen_->GetBitmap().GetWidth() : 0; }

int CMoxWindowLayer::GetOffscreenHeight() const { return offscreen_ ? offscreen_->GetBitmap().GetHeight() : 0; }
