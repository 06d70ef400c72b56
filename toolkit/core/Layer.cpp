/*
 * A layer owns an offscreen context at the window's scale, a rectangle in window coordinates and a
 * list of control pointers that it never deletes. create joins the window's stack; close gives up
 * focus and capture, removes the controls and leaves the stack, in that order, and the destructor
 * closes a layer that is still created. Mouse events arrive in screen coordinates and are turned
 * into layer coordinates and then into each control's own. Redraws in layer coordinates are offset
 * by the layer's origin before they reach the window, and updateChangedControls walks the controls
 * only when the global marking count has moved.
 */
#include "toolkit/core/Layer.h"

#include "toolkit/core/Control.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/Window.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/UiLock.h"

#include <algorithm>

namespace sorrel::toolkit {

Layer::Layer() = default;

Layer::~Layer()
{
    if (created_)
        close();
}

bool Layer::create(int x, int y, int width, int height, Window* window)
{
    UiLock ui;
    // Without a window the pixels are made at scale 1.
    auto offscreen = std::make_unique<OffscreenContext>(width, height, window != nullptr ? window->getScale() : Scale(1));
    // When the pixels cannot be made, the layer is left exactly as it was, not created.
    if (!offscreen->isValid())
        return false;
    offscreen_ = std::move(offscreen);
    rect_ = Rect::fromSize(x, y, width, height);
    window_ = window;
    created_ = true;
    // Dirty::Leave joins the stack without a repaint; the layer stays hidden until show.
    if (window != nullptr)
        window->addLayer(this, Dirty::Leave);
    // created_ is already set and the layer is in the stack when onCreate runs, so after a false
    // from it close or the destructor still takes the layer down.
    return onCreate();
}

bool Layer::close()
{
    UiLock ui;
    if (!created_)
        return false;
    // Focus and capture go before canClose is asked, so a close that canClose refuses has still
    // given them up.
    if (window_ != nullptr && window_->getKeyFocus().getListener() == this)
        window_->releaseKeyFocus(this);
    if (KeyRouter* key = KeyRouter::get(); key != nullptr && key->getFocus() == this)
        key->releaseFocus();
    if (MouseRouter* mouse = MouseRouter::get(); mouse != nullptr && mouse->getCapture() == this)
        mouse->releaseCapture();
    if (!canClose())
        return false;
    const bool wasShown = visible_;
    visible_ = false;
    // Each control is released from focus and capture and told onDetach, the last one added first.
    removeAllControls();
    // A closed layer must not stay in the window's stack, where it would dangle;
    // what lies below it is shown again at the next flush.
    if (Window* window = window_; window != nullptr) {
        window->removeLayer(this, Dirty::Leave);
        // Only a layer that was shown left pixels in the composite to repaint.
        if (wasShown)
            window->redraw(&rect_, Paint::Later);
    }
    // Everything that create set is reset, so create can be called again.
    offscreen_.reset();
    window_ = nullptr;
    rect_ = {};
    created_ = false;
    return true;
}

bool Layer::setSize(int width, int height, Dirty redraw)
{
    // onSizing may change width and height before the pixels are resized; if resizing fails the
    // rectangle keeps its old size.
    onSizing(width, height, redraw);
    if (offscreen_ == nullptr || !offscreen_->resize(width, height))
        return false;
    const int oldWidth = rect_.width();
    const int oldHeight = rect_.height();
    rect_.right = rect_.left + width;
    rect_.bottom = rect_.top + height;
    onSizeChanged(width, height);
    if (redraw == Dirty::Mark && window_ != nullptr) {
        // The area spans the larger of the old and new sizes from the top left, so a shrink also
        // clears what the layer covered; for example, 100x50 to 80x60 repaints 100x60.
        const Rect area = Rect::fromSize(rect_.left, rect_.top, std::max(oldWidth, width), std::max(oldHeight, height));
        window_->redraw(&area, Paint::Now);
    }
    return true;
}

bool Layer::setPosition(int x, int y, Paint now)
{
    onMoving(x, y, now);
    const Rect old = rect_;
    rect_ = Rect::fromSize(x, y, old.width(), old.height());
    onMoved(x, y);
    if (window_ != nullptr && visible_) {
        // Old and new places are united so the vacated pixels repaint too; for example, a 40x20
        // layer moved from (0,0) to (30,0) repaints (0,0) to (70,20). A hidden layer moves without
        // a redraw.
        const Rect area = old.unite(rect_);
        window_->redraw(&area, now);
    }
    return true;
}

bool Layer::show(Paint now)
{
    if (!created_)
        return false;
    visible_ = true;
    // Show and hide both repaint the layer's rectangle so that the composite picks up the change.
    if (window_ != nullptr)
        window_->redraw(&rect_, now);
    return true;
}

bool Layer::hide(Paint now)
{
    if (!created_)
        return false;
    visible_ = false;
    if (window_ != nullptr)
        window_->redraw(&rect_, now);
    return true;
}

bool Layer::addControl(Control* control, Dirty redraw)
{
    if (control == nullptr)
        return false;
    control->layer_ = this;
    controls_.push_back(control);
    // Marked dirty so that its next update draws it, even when Dirty::Leave asks for no drawing
    // now.
    control->setDirty(true);
    if (redraw == Dirty::Mark)
        control->update(Update::IfDirty, Paint::Now);
    return true;
}

bool Layer::removeControl(Control* control)
{
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end())
        return false;
    if (window_ != nullptr)
        window_->releaseKeyFocus(control);
    // A control that leaves its layer keeps no capture.
    if (MouseRouter* mouse = MouseRouter::get(); mouse != nullptr && mouse->getCapture() == control)
        mouse->releaseCapture();
    // onDetach runs while the control is still in the list.
    control->onDetach();
    controls_.erase(std::find(controls_.begin(), controls_.end(), control));
    return true;
}

void Layer::removeAllControls()
{
    // Removing from the back erases the last element each time, so the loop ends when the list is
    // empty.
    while (!controls_.empty())
        removeControl(controls_.back());
}

void Layer::invalidateLayer()
{
    if (window_ != nullptr)
        window_->invalidateRect(&rect_);
}

void Layer::invalidateLayerRect(const Rect& rect)
{
    if (window_ != nullptr) {
        // Layer to window coordinates: for example, a rect at (5,5) in a layer at (100,40) becomes
        // (105,45).
        const Rect area = rect.offset(rect_.left, rect_.top);
        window_->invalidateRect(&area);
    }
}

void Layer::onDetach()
{
    if (window_ != nullptr) {
        // Only a holder that is one of this layer's controls loses the focus; a holder elsewhere
        // keeps it, and with window_ null later redraws and focus calls do nothing.
        KeyFocusListener* holder = window_->getKeyFocus().getListener();
        if (std::any_of(controls_.begin(), controls_.end(),
                        [holder](Control* control) { return static_cast<KeyFocusListener*>(control) == holder; }))
            window_->releaseKeyFocus(holder);
    }
    window_ = nullptr;
}

bool Layer::dispatchToControls(MouseRouter* mouse, const MouseArgs& args)
{
    // While the layer holds the capture, every event goes to its own handler and the controls are
    // skipped.
    if (mouse == nullptr || mouse->getCapture() != this) {
        // A copy: a handler may change the list.
        const std::vector<Control*> controls = controls_;
        for (Control* control : controls) {
            // A control gets coordinates relative to its own top left; the first in list order
            // that handles the event ends the walk, so later controls are not asked.
            const Rect& place = control->getRect();
            if (control->isVisible() && control->isEnabled() && place.contains(args.x, args.y) &&
                control->onMouseEvent(mouse, args.at(args.x - place.left, args.y - place.top)))
                return true;
        }
    }
    // Reached when no control took the event, or under capture.
    return onMouseEvent(mouse, args);
}

bool Layer::onScreenMouseEvent(MouseRouter* mouse, const MouseArgs& args)
{
    Point point{args.x, args.y};
    // Before create the point goes on in screen coordinates.
    if (created_)
        screenToLayer(point);
    return dispatchToControls(mouse, args.at(point.x, point.y));
}

void Layer::redraw(const Rect& rect, Paint now)
{
    if (!created_ || window_ == nullptr)
        return;
    const Rect area = rect.offset(rect_.left, rect_.top);
    window_->redraw(&area, now);
}

bool Layer::screenToLayer(Point& point) const
{
    if (!created_)
        return false;
    // Without a window only the layer origin is subtracted.
    if (window_ != nullptr)
        point = window_->screenToClient(point);
    point = {point.x - rect_.left, point.y - rect_.top};
    return true;
}

bool Layer::setControlKeyFocus(KeyFocusListener* listener, bool takeKeyboard)
{
    return window_ != nullptr && window_->setKeyFocus(listener, takeKeyboard);
}

void Layer::releaseControlKeyFocus(KeyFocusListener* listener)
{
    if (window_ != nullptr)
        window_->releaseKeyFocus(listener);
}

bool Layer::hasKeyFocus(const KeyFocusListener* listener) const
{
    // Holding the listener slot is not enough; the listener must also have gained the focus.
    return window_ != nullptr && window_->getKeyFocus().getListener() == listener && window_->getKeyFocus().hasFocus();
}

int Layer::getOffscreenWidth() const { return offscreen_ ? offscreen_->getBitmap().getWidth() : 0; }

int Layer::getOffscreenHeight() const { return offscreen_ ? offscreen_->getBitmap().getHeight() : 0; }

void Layer::updateChangedControls()
{
    // Read before the walk: a control marked while others draw is drawn at the next call.
    const std::uint64_t markings = ChangeFlag::markings();
    // An unchanged count skips the walk; markingsSeen_ starts at all ones, so the first call
    // always walks.
    if (markings == markingsSeen_)
        return;
    markingsSeen_ = markings;
    // Only controls that are dirty draw.
    for (Control* control : controls_)
        control->update(Update::IfDirty, Paint::Later);
}

} // namespace sorrel::toolkit
