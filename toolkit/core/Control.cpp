/*
 * Holds the state and behaviour common to all controls. Routed screen events are turned into
 * control coordinates and dispatched to the handlers. A move without the capture becomes a hover
 * that only the listener hears. Handlers report through the listener as beginEdit, valueChanged
 * and endEdit, and drawing state is kept in dirty_, which update() turns into a draw on the
 * layer's offscreen context and a redraw request. A control is set up by setupHead and then
 * finishSetup, and until that marks it created, placing, showing and focus requests do nothing.
 */
#include "toolkit/core/Control.h"

#include "toolkit/core/ControlListener.h"
#include "toolkit/core/KeyRouter.h"
#include "toolkit/core/Layer.h"
#include "toolkit/core/MouseRouter.h"
#include "toolkit/core/Window.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/OffscreenContext.h"

#include <algorithm>

namespace sorrel::toolkit {

namespace {

bool isLeftButton(MouseEvent event)
{
    return event == MouseEvent::LButtonDown || event == MouseEvent::LButtonDblClk ||
           event == MouseEvent::LButtonUp;
}

} // namespace

Control::~Control()
{
    // This calls the base destroy directly, and only for a control that was set up.
    if (created_)
        Control::destroy();
}

bool Control::onScreenMouseEvent(MouseRouter* mouse, const MouseArgs& args)
{
    // Only left-button events from an enabled control and any move get through; right clicks, the
    // wheel and other events return unhandled here.
    if (!(isLeftButton(args.event) && enabled_) && args.event != MouseEvent::MouseMove)
        return false;
    Point point{args.x, args.y};
    if (layer_ != nullptr)
        layer_->screenToLayer(point);
    // Coordinates become control-relative, for example layer x 130 with rect_.left 100 gives x 30.
    return onMouseEvent(mouse, args.at(point.x - rect_.left, point.y - rect_.top));
}

bool Control::onMouseEvent(MouseRouter* mouse, const MouseArgs& args)
{
    if (args.event == MouseEvent::MouseMove && !holdsCapture()) {
        // Hovering: the control itself ignores the move, but its owner hears where
        // the pointer is (cursor, tip), and nothing under the control does.
        preMouseMove(args.x, args.y, args.modifiers);
        return true;
    }
    return MouseListener::onMouseEvent(mouse, args);
}

void Control::destroy()
{
    if (created_ && layer_ != nullptr) {
        // The window's key focus is given back before the key router focus and the capture.
        if (Window* window = getWindow(); window != nullptr && window->getKeyFocus().getListener() == this)
            window->releaseKeyFocus(this);
        focusIndex_ = -1;
        dirty_ = true;
    }
    if (KeyRouter* key = KeyRouter::get(); key != nullptr && key->getFocus() == this)
        key->releaseFocus();
    if (holdsCapture())
        releaseCapture();
    if (layer_ != nullptr)
        layer_->removeControl(this);
    // Empty rectangles make later hit tests fail.
    rect_ = outerRect_ = {};
    created_ = false;
}

bool Control::onLButtonUp(MouseRouter*, int, int, Modifiers)
{
    if (!holdsCapture())
        return false;
    releaseCapture();
    return true;
}

std::int32_t Control::clamped(std::int64_t value) const
{
    // The max guards an inverted range, since std::clamp needs low <= high: with min 5 and max 3,
    // every value becomes 5.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, indexMin_, std::max(indexMin_, indexMax_)));
}

bool Control::onMouseWheel(MouseRouter*, int, int, int, int delta, Modifiers modifiers)
{
    constexpr int kNotch = 120;
    // Each notch is 120 units, and division truncates toward zero, so 200 gives 1 notch, -200
    // gives -1 and 60 gives 0, which leaves the event unhandled.
    const int notches = delta / kNotch;
    const std::optional<std::int32_t> value = notches != 0 ? wheelValue(notches, modifiers) : std::nullopt;
    if (!value)
        return false;
    beginEdit(index_);
    // The edit opens and closes even when the value stays the same.
    if (*value != index_)
        valueChanged(*value);
    endEdit();
    return true;
}

bool Control::place(const Rect& rect, Dirty markDirty)
{
    if (!created_)
        return false;
    rect_ = rect;
    // The rectangle is stored even when the call then returns false for lack of a layer.
    outerRect_ = rect_.inflate(margin_);
    if (layer_ == nullptr)
        return false;
    if (markDirty == Dirty::Mark)
        dirty_ = true;
    return true;
}

bool Control::setPosition(int x, int y, Dirty markDirty)
{
    return place(Rect::fromSize(x, y, rect_.width(), rect_.height()), markDirty);
}

bool Control::setSize(int width, int height, Dirty markDirty)
{
    return place(Rect::fromSize(rect_.left, rect_.top, width, height), markDirty);
}

void Control::draw(DrawContext& context)
{
    if (visible_)
        context.clearRect(rect_);
}

void Control::drawFocusFrame(DrawContext& context)
{
    // A fully transparent colour draws no frame at all.
    if ((focusFrameColour_ >> 24) == 0)
        return;
    const float penWidth = context.getPenWidth();
    if (margin_ == 0) {
        // Short strokes into the four corners.
        context.setPenColor(focusFrameColour_);
        const auto left = static_cast<float>(rect_.left);
        const auto top = static_cast<float>(rect_.top);
        // right and bottom are exclusive, so the last pixel is one less.
        const auto right = static_cast<float>(rect_.right - 1);
        const auto bottom = static_cast<float>(rect_.bottom - 1);
        context.drawLine(left, top, left + 2, top + 2);
        context.drawLine(right, top, right - 2, top + 2);
        context.drawLine(left, bottom, left + 2, bottom - 2);
        context.drawLine(right, bottom, right - 2, bottom - 2);
        return;
    }
    // Outlines outside the rectangle, more opaque outward.
    context.setPenWidth(1.0f);
    const int growth = thinFrame_ ? 1 : 2;
    const std::uint32_t alpha = focusFrameColour_ >> 24;
    for (int i = 0; i < margin_; ++i) {
        // The ring's alpha scales with its distance: with margin 3 and alpha 255, the rings get
        // 85, 170 and 255, the outermost being opaque.
        context.setPenColor((alpha * static_cast<std::uint32_t>(i + 1) / static_cast<std::uint32_t>(margin_)) << 24 |
                            (focusFrameColour_ & 0x00FFFFFFu));
        context.frameRect(rect_.left - (i + 1), rect_.top - (i + 1), rect_.width() + 2 * i + 1,
                          rect_.height() + (i + 1) * growth - 1);
    }
    // The caller's pen width is restored after the 1-pixel rings.
    context.setPenWidth(penWidth);
}

void Control::update(Update force, Paint now)
{
    // With no layer or offscreen, dirty_ stays set, so the control draws once it has one.
    if (layer_ == nullptr || layer_->getOffscreen() == nullptr)
        return;
    if (visible_) {
        // Update::IfDirty skips a clean control; any other value redraws it anyway.
        if (!dirty_ && force == Update::IfDirty)
            return;
        dirty_ = false;
        draw(*layer_->getOffscreen());
    } else {
        if (!needsErase_)
            return;
        needsErase_ = false;
        erase(*layer_->getOffscreen());
    }
    // With a margin, the outer rectangle is redrawn so the focus frame's area is included.
    layer_->redraw(margin_ != 0 ? outerRect_ : rect_, now);
}

void Control::show(Dirty markDirty)
{
    if (!created_)
        return;
    visible_ = true;
    if (markDirty == Dirty::Mark)
        dirty_ = true;
}

void Control::hide(Dirty markDirty)
{
    if (!created_)
        return;
    // The erase is requested only on the change from visible to hidden.
    if (visible_) {
        visible_ = false;
        needsErase_ = true;
    }
    if (markDirty == Dirty::Mark)
        dirty_ = true;
}

void Control::enable(bool enable, Dirty markDirty)
{
    // A repeated call with the same state marks nothing.
    if (enable != enabled_ && markDirty == Dirty::Mark)
        dirty_ = true;
    enabled_ = enable;
}

void Control::onFocusGained(KeyFocus*, std::uint32_t, std::uint32_t)
{
    // Marking dirty lets the focus frame appear or vanish on the next update.
    dirty_ = true;
    if (listener_ != nullptr)
        listener_->onControlFocusGained(this);
    onFocusGainedSelf();
}

void Control::onFocusLost(KeyFocus*, std::uint32_t, std::uint32_t)
{
    focusIndex_ = -1;
    dirty_ = true;
    if (listener_ != nullptr)
        listener_->onControlFocusLost(this);
    onFocusLostSelf();
}

bool Control::onFocusKeyDown(KeyFocus*, std::uint32_t code, std::uint32_t data, Modifiers modifiers)
{
    // The || short-circuits, so the control's own handler runs only when the listener did not take
    // the key.
    return (listener_ != nullptr && listener_->onControlKeyDown(this, code, data, modifiers)) ||
           onKeyDownSelf(code, data, modifiers);
}

bool Control::onFocusKeyRepeat(KeyFocus*, std::uint32_t code, std::uint32_t data, Modifiers modifiers)
{
    return (listener_ != nullptr && listener_->onControlKeyRepeat(this, code, data, modifiers)) ||
           onKeyRepeatSelf(code, data, modifiers);
}

bool Control::onFocusKeyUp(KeyFocus*, std::uint32_t code, std::uint32_t data, Modifiers modifiers)
{
    return (listener_ != nullptr && listener_->onControlKeyUp(this, code, data, modifiers)) ||
           onKeyUpSelf(code, data, modifiers);
}

bool Control::onFocusChar(KeyFocus*, std::uint32_t character, std::uint32_t data)
{
    return (listener_ != nullptr && listener_->onControlChar(this, character, data)) || onCharSelf(character, data);
}

void Control::setMargin(int pixels)
{
    margin_ = std::max(0, pixels);
    // The outer rectangle follows at once, but nothing is marked dirty.
    outerRect_ = rect_.inflate(margin_);
}

void Control::setFocusIndex(int index)
{
    if (!created_ || layer_ == nullptr)
        return;
    if (index != -1)
        layer_->setControlKeyFocus(this, index >= kEditingFocus);
    else
        layer_->releaseControlKeyFocus(this);
    focusIndex_ = index;
    dirty_ = true;
}

void Control::releaseKeyFocus()
{
    if (layer_ != nullptr)
        layer_->releaseControlKeyFocus(this);
}

bool Control::hasKeyFocus() const { return layer_ != nullptr && layer_->hasKeyFocus(this); }

void Control::applyCursor() const
{
    if (cursor_ != -1 && MouseRouter::get() != nullptr)
        MouseRouter::get()->setCursor(cursor_);
}

bool Control::containsScreenPoint(int x, int y) const
{
    Point point{x, y};
    // A point the layer cannot convert counts as outside.
    return layer_ != nullptr && layer_->screenToLayer(point) && rect_.contains(point.x, point.y);
}

bool Control::setupHead(const ControlHead* head, int frames)
{
    if (head == nullptr || head->strip == nullptr || head->strip->isEmpty())
        return false;
    const int width = head->width != 0 ? head->width : head->strip->getWidth();
    // A zero width or height in the head means taking it from the strip: a 200-pixel strip of 4
    // frames gives a height of 50; a frame count below 1 counts as 1.
    const int height = head->height != 0 ? head->height : head->strip->getHeight() / std::max(1, frames);
    rect_ = Rect::fromSize(head->x, head->y, width, height);
    outerRect_ = rect_.inflate(margin_);
    return true;
}

void Control::finishSetup(std::int32_t tag, std::int32_t subTag, std::int32_t indexMin, std::int32_t indexMax)
{
    tag_ = tag;
    subTag_ = subTag;
    indexMin_ = indexMin;
    indexMax_ = indexMax;
    // The current index is pulled into the new range; visible_ is left alone, so show is still
    // needed.
    index_ = std::clamp(index_, indexMin, std::max(indexMin, indexMax));
    created_ = true;
    enabled_ = true;
}

void Control::clampIndex(std::int32_t index, Dirty markDirty)
{
    const std::int32_t limited = std::clamp(index, indexMin_, std::max(indexMin_, indexMax_));
    // An unchanged index marks nothing dirty.
    if (limited == index_)
        return;
    index_ = limited;
    if (markDirty == Dirty::Mark)
        dirty_ = true;
}

Window* Control::getWindow() const { return layer_ != nullptr ? layer_->getWindow() : nullptr; }

void Control::takeCapture()
{
    if (MouseRouter* mouse = MouseRouter::get())
        mouse->setCapture(this, getWindow());
}

void Control::releaseCapture() const
{
    // The capture is released only while this control holds it, so another control's capture is
    // left alone.
    if (MouseRouter* mouse = MouseRouter::get(); mouse != nullptr && mouse->getCapture() == this)
        mouse->releaseCapture();
}

bool Control::holdsCapture() const
{
    const MouseRouter* mouse = MouseRouter::get();
    return mouse != nullptr && mouse->getCapture() == this;
}

void Control::releaseRouterFocus()
{
    if (KeyRouter* key = KeyRouter::get())
        key->releaseFocus();
}

void Control::drawFrame(DrawContext& context, const Bitmap& strip, int frame, float opacity) const
{
    // Frame n starts n rows down, for example frame 3 of a 50-pixel control reads from y 150.
    const int sourceY = frame * rect_.height();
    if (opacity >= 1.0f)
        context.drawBitmap(rect_, strip, 0, sourceY);
    else
        context.drawBitmapAlpha(rect_, strip, opacity, 0, sourceY);
}

void Control::drawBackground(DrawContext& context, const ControlHead& head) const
{
    if (head.background != nullptr)
        context.drawBitmap(rect_, *head.background, head.backgroundX, head.backgroundY);
}

bool Control::preButtonDown(int x, int y, Modifiers modifiers)
{
    return listener_ != nullptr && listener_->onPreLButtonDown(this, x, y, modifiers);
}

bool Control::preMouseMove(int x, int y, Modifiers modifiers)
{
    return listener_ != nullptr && listener_->onPreMouseMove(this, x, y, modifiers);
}

void Control::beginEdit(std::int32_t value)
{
    if (listener_ != nullptr)
        listener_->onBeginEdit(this, value);
}

void Control::endEdit()
{
    if (listener_ != nullptr)
        listener_->onEndEdit(this);
}

void Control::valueChanged(std::int32_t value)
{
    if (listener_ != nullptr)
        listener_->onValueChanged(this, value);
}

} // namespace sorrel::toolkit
