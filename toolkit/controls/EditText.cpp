/*
 * Implements a glyph-strip display of rows of characters that works as a value control and, in the
 * framed variant, also as a one-line text field. setup and setupFramed both go through
 * setupCommon, which fills in the glyph size defaults, sizes the rectangle and allocates display_
 * as rows of characters plus a terminator. Outside editing, drags, arrow keys and the wheel change
 * the index, and report passes each new clamped value to valueChanged only when it differs from
 * the last one. enterEditMode hands the first row to the EditTextEngine, which then gets clicks,
 * drags, keys and characters and calls back through the onEngine methods. The owner must call
 * onIdle regularly to run the caret blink and the deferred repaint.
 */
#include "toolkit/controls/EditText.h"

#include "toolkit/controls/LinearDrag.h"
#include "toolkit/core/ControlListener.h"
#include "toolkit/core/Layer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/DrawContext.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace sorrel::toolkit {

namespace {

// A framed drag moves a full step per pixel while moves come this quickly;
// slower moves go finer, down to the slowest interval counted.
constexpr std::uint32_t kQuickMove = 100;
// Above kQuickMove the factor is 50 / interval: 200 ms gives 0.25, and 1600 ms or slower gives
// 0.03125.
constexpr std::uint32_t kSlowestMove = 1600;
constexpr double kSlowFactorTime = 50.0;

enum StepCode : std::uint32_t { kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kDelete = 127 };

} // namespace

// The engine takes this control as its listener, so its redraw, Enter and Escape callbacks arrive
// in the onEngine methods below.
EditText::EditText() : engine_(this) {}

bool EditText::setup(const EditTextSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    framed_ = false;
    return setupCommon(setup, tag, subTag);
}

bool EditText::setupFramed(const EditTextSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    framed_ = true;
    // The margin has to be set before setupCommon, because setupCommon inflates rect_ by margin_
    // to get outerRect_.
    setMargin(kFramedMargin);
    wantsFocus_ = true;
    dirty_ = true;
    return setupCommon(setup, tag, subTag);
}

bool EditText::setupCommon(const EditTextSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->head.strip == nullptr || setup->head.strip->isEmpty()) {
        logMessage("CMoxCtrlCharEditText::Setup() - %s", "The descriptor or the font is missing.");
        return false;
    }
    if (setup->rows < 1 || setup->characters < 1) {
        logMessage("CMoxCtrlCharEditText::Setup() - %s", "Rows and characters must be at least 1.");
        return false;
    }
    EditTextSetup copy = *setup;
    copy.glyphWidth = copy.glyphWidth != 0 ? copy.glyphWidth : copy.head.strip->getWidth();
    // A zero height is derived from the strip, which holds 128 glyphs stacked vertically; for
    // example, a 1024-pixel strip gives 8-pixel glyphs.
    copy.glyphHeight = copy.glyphHeight != 0 ? copy.glyphHeight : copy.head.strip->getHeight() / 128;
    try {
        // Each row takes characters + 1 bytes, and the last byte stays '\0' so the row reads as a
        // C string; 2 rows of 8 characters take 18 bytes. On failure, setup_ is left untouched.
        display_.assign(static_cast<std::size_t>(copy.characters + 1) * static_cast<std::size_t>(copy.rows), '\0');
    } catch (const std::bad_alloc&) {
        logMessage("CMoxCtrlCharEditText::Setup() - %s", "Out of memory.");
        return false;
    }
    setup_ = copy;
    // A zero head size is derived from the glyphs; for example, 8 characters of 6 pixels give a
    // width of 48.
    const int width = copy.head.width != 0 ? copy.head.width : copy.glyphWidth * copy.characters;
    const int height = copy.head.height != 0 ? copy.head.height : copy.glyphHeight * copy.rows;
    rect_ = Rect::fromSize(copy.head.x, copy.head.y, width, height);
    outerRect_ = rect_.inflate(margin_);
    engine_.setFont(copy.head.strip, copy.glyphWidth, copy.glyphHeight, nullptr);
    // Only the framed variant uses the descriptor's selection colour and selection font; the plain
    // variant keeps the engine's defaults.
    engine_.setColours(framed_ ? copy.selectionColour : EditTextEngine::kSelectionColour, copy.caretColour);
    engine_.setSelectionFont(framed_ ? copy.selectionFont : nullptr);
    engine_.setAreaWidth(width);
    finishSetup(tag, subTag, copy.indexMin, copy.indexMax);
    return true;
}

void EditText::enterEditMode()
{
    // Does nothing before the control has been created or while it is already editing.
    if (!created_ || editing_)
        return;
    editing_ = true;
    // The engine gets display_ as one C string, which ends at the first row's terminator, so only
    // the first row is edited.
    engine_.setText(display_.data());
    engine_.selectAll();
    setFocusIndex(kEditingFocus);
    dirty_ = true;
}

void EditText::leaveEditMode(bool commit, bool releaseFocus)
{
    if (!editing_)
        return;
    // editing_ is cleared before the listener runs, so a setText from onTextChanged fills display_
    // and is not pushed back into the engine.
    editing_ = false;
    dirty_ = true;
    // The listener gets the engine's text, but display_ is not changed here; it changes only
    // through setText.
    if (commit && listener_ != nullptr)
        listener_->onTextChanged(this, engine_.getText());
    if (releaseFocus)
        setFocusIndex(-1);
}

bool EditText::startEditing()
{
    // If the listener handles the double click, the result is whatever editing_ is afterwards,
    // which the listener may have changed.
    if (listener_ != nullptr && listener_->onPreLButtonDblClk(this, 0, 0, 0))
        return editing_;
    if (framed_ && editable_)
        enterEditMode();
    return editing_;
}

void EditText::editNextField(int direction)
{
    // Commits the current text and drops focus before searching for the next field.
    leaveEditMode(true, true);
    if (getLayer() == nullptr)
        return;
    // A copy: committing the text may change the layer's controls.
    const std::vector<Control*> controls = getLayer()->getControls();
    const auto self = std::find(controls.begin(), controls.end(), this);
    if (self == controls.end())
        return;
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    const std::ptrdiff_t at = self - controls.begin();
    // Steps 1 to count - 1 visit every other control exactly once, with wrap-around; with at 0,
    // direction -1 and 5 controls, ((0 - 1) % 5 + 5) % 5 = 4, the last control.
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        auto* field = dynamic_cast<EditText*>(controls[static_cast<std::size_t>(((at + direction * step) % count + count) % count)]);
        if (field != nullptr && field->isVisible() && field->isEnabled() && field->startEditing())
            return;
    }
}

void EditText::setFont(const Bitmap* font)
{
    // Ignores a null strip, an empty strip or the strip already in use; the glyph size is kept, so
    // the new strip must match it.
    if (font == nullptr || font->isEmpty() || font == setup_.head.strip)
        return;
    setup_.head.strip = font;
    engine_.setFont(font, setup_.glyphWidth, setup_.glyphHeight, nullptr);
    dirty_ = true;
}

// dirty_ is set by engine callbacks and setters, and it turns into an update here rather than at
// the moment the change happens.
void EditText::onIdle()
{
    if (editing_)
        engine_.tick();
    if (dirty_)
        update(Update::IfDirty, Paint::Later);
}

void EditText::report(std::int64_t value)
{
    // Clamps the value to the index range; because repeated values are not reported, a drag held
    // against a limit reports nothing more.
    const std::int32_t limited = clamped(value);
    if (limited != lastReported_) {
        lastReported_ = limited;
        valueChanged(limited);
    }
}

bool EditText::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (preButtonDown(x, y, modifiers))
        return true;
    // While editing, a click places the caret, and the capture lets the following moves extend the
    // selection.
    if (editing_) {
        engine_.click(x);
        takeCapture();
        return true;
    }
    std::int32_t preset = 0;
    // A framed field takes keyboard focus on the first click; otherwise, modifier bit 2 asks the
    // listener for a default value and jumps to it.
    if (framed_ && wantsFocus_)
        setFocusIndex(0);
    else if ((modifiers & 2) != 0 && listener_ != nullptr && listener_->getDefaultValue(this, preset))
        setIndex(preset, Dirty::Mark);
    // Drag state: the start y, the time, and the accumulator seeded from the index. This beginEdit
    // is paired with the endEdit in onCaptureLost.
    lastY_ = y;
    lastMoveTime_ = getPlatform().getTickCount();
    accumulated_ = index_;
    lastReported_ = index_;
    beginEdit(index_);
    takeCapture();
    return true;
}

bool EditText::onLButtonDblClk(MouseRouter* mouse, int x, int y, Modifiers modifiers)
{
    if (listener_ != nullptr && listener_->onPreLButtonDblClk(this, x, y, modifiers))
        return true;
    // A double click on an editable framed field starts editing; any other double click acts as a
    // press.
    if (framed_ && editable_ && !editing_) {
        enterEditMode();
        return true;
    }
    return onLButtonDown(mouse, x, y, modifiers);
}

bool EditText::onLButtonUp(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (listener_ != nullptr && listener_->onPreLButtonUp(this, x, y, modifiers))
        return true;
    if (!holdsCapture())
        return false;
    engine_.endDrag();
    releaseCapture();
    return true;
}

bool EditText::onRButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    return listener_ != nullptr && listener_->onControlRButtonDown(this, x, y, modifiers);
}

bool EditText::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    if (preMouseMove(x, y, modifiers))
        return true;
    if (editing_) {
        engine_.drag(x);
        return true;
    }
    // The value is positive when the pointer moved up, so upward drags raise the value.
    const int pixelsUp = lastY_ - y;
    const bool shift = (modifiers & 1) != 0;
    const int coarse = std::max(1, setup_.dragStep);
    if (framed_) {
        const std::uint32_t now = getPlatform().getTickCount();
        const std::uint32_t interval = now - lastMoveTime_;
        lastMoveTime_ = now;
        // With dragStep 4, 3 pixels up after 400 ms give a factor of 0.125, so 3 × 4 × 0.125 = 1.5
        // is added. Fractions accumulate so that slow drags still move the value; Shift uses step
        // 1 with a factor of 1.
        const double factor =
            shift || interval <= kQuickMove ? 1.0 : kSlowFactorTime / std::min(interval, kSlowestMove);
        accumulated_ += pixelsUp * (shift ? 1 : coarse) * factor;
        // Taking the max keeps clamp's bounds ordered even when indexMax is below indexMin.
        accumulated_ = std::clamp<double>(accumulated_, indexMin_, std::max(indexMin_, indexMax_));
        // Truncates toward zero, so the fractional part stays in accumulated_ and builds up until
        // it reaches a whole step.
        report(static_cast<std::int64_t>(std::trunc(accumulated_)));
    } else {
        // The plain variant keeps only whole values, because accumulated_ is cast to an integer
        // before each linearDrag call.
        accumulated_ = static_cast<double>(
            linearDrag(static_cast<std::int64_t>(accumulated_), pixelsUp, y > lastY_, shift ? 1 : coarse));
        report(static_cast<std::int64_t>(accumulated_));
    }
    // Each move counts only the pixels since the previous handled move.
    lastY_ = y;
    return true;
}

void EditText::onCaptureLost(MouseRouter*)
{
    // Only the non-editing press called beginEdit, so only that path ends the edit.
    if (!editing_)
        endEdit();
}

void EditText::draw(DrawContext& context)
{
    if (!visible_)
        return;
    // Clears outerRect_, which includes the margin where the focus frame is drawn.
    context.clearRect(outerRect_);
    if (setup_.head.background != nullptr) {
        context.drawBitmap(outerRect_, *setup_.head.background, setup_.head.backgroundX, setup_.head.backgroundY);
    } else if (setup_.backgroundColour != 0) {
        context.setFillColor(setup_.backgroundColour);
        context.fillRect(outerRect_);
    }
    if (editing_) {
        // The engine draws a single row, glyphHeight tall, at the top of the rectangle.
        engine_.draw(context, Rect::fromSize(rect_.left, rect_.top, rect_.width(), setup_.glyphHeight));
    } else {
        const std::size_t rowBytes = static_cast<std::size_t>(setup_.characters) + 1;
        for (int row = 0; row < setup_.rows; ++row) {
            context.drawText(rect_.left, rect_.top + row * setup_.glyphHeight, display_.data() + row * rowBytes,
                             setup_.characters, *setup_.head.strip, setup_.glyphWidth, setup_.glyphHeight);
        }
    }
    if (framed_ && hasKeyFocus())
        drawFocusFrame(context);
}

void EditText::erase(DrawContext& context) { context.clearRect(outerRect_); }

int EditText::getTextLength() const
{
    int length = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(setup_.characters) + 1;
    // Each row's strlen stops at its own terminator at the latest, so a row never counts into the
    // next one.
    for (std::size_t at = 0; at < display_.size(); at += rowBytes)
        length += static_cast<int>(std::strlen(display_.data() + at));
    return length;
}

void EditText::setText(const char* text, Dirty markDirty)
{
    // display_ stays empty until setup succeeds, and there is nowhere to write before that.
    if (display_.empty())
        return;
    // Rows take up to the row's characters each; a line break starts the next row.
    std::fill(display_.begin(), display_.end(), '\0');
    const std::size_t rowBytes = static_cast<std::size_t>(setup_.characters) + 1;
    const char* at = text != nullptr ? text : "";
    // With 4 characters per row, 2 rows and "abcdef\nxy": row 0 gets "abcd", row 1 gets "ef", the
    // line break is skipped, and "xy" is dropped.
    for (int row = 0; row < setup_.rows && *at != '\0'; ++row) {
        char* out = display_.data() + row * rowBytes;
        int count = 0;
        while (*at != '\0' && *at != '\n' && count < setup_.characters)
            out[count++] = *at++;
        if (*at == '\n')
            ++at;
    }
    // While editing, the engine gets the whole unsplit text.
    if (editing_)
        engine_.setText(text);
    if (markDirty == Dirty::Mark)
        dirty_ = true;
}

void EditText::onFocusLostSelf() { leaveEditMode(true, false); }

bool EditText::onKeyDownSelf(std::uint32_t code, std::uint32_t, Modifiers modifiers)
{
    // Tab commits the text and moves to the next editable field; Shift+Tab moves to the previous
    // one.
    if (editing_ && code == kKeyTab) {
        editNextField((modifiers & kShift) != 0 ? -1 : 1);
        return true;
    }
    // In edit mode, only control codes and Delete go to the engine; printable characters arrive
    // through onCharSelf.
    if (editing_)
        return (code < 32 || code == kDelete) && engine_.keyDown(code, modifiers);
    // Outside editing, the arrow keys step by dragStep: Left and Down decrease the value, Right
    // and Up increase it, and report clamps the result.
    const int step = std::max(1, setup_.dragStep);
    if (code == kLeft || code == kDown)
        report(std::int64_t{index_} - step);
    else if (code == kRight || code == kUp)
        report(std::int64_t{index_} + step);
    else
        return false;
    return true;
}

bool EditText::onCharSelf(std::uint32_t character, std::uint32_t)
{
    return editing_ && engine_.insertChar(character);
}

std::optional<std::int32_t> EditText::wheelValue(int notches, Modifiers modifiers)
{
    if (editing_)
        return std::nullopt;
    // For example, 3 notches with a dragStep of 5 step the value by 15.
    const int step = (modifiers & kShift) != 0 ? 1 : std::max(1, setup_.dragStep);
    return steppedBy(std::int64_t{notches} * step);
}

// Enter commits the text and Escape discards it; both release the focus.
void EditText::onEngineEnter(EditTextEngine*, Modifiers) { leaveEditMode(true, true); }

void EditText::onEngineEscape(EditTextEngine*, Modifiers) { leaveEditMode(false, true); }

} // namespace sorrel::toolkit
