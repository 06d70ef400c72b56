/*
 * Keeps a single-line text buffer with a caret, a selection, a blinking caret and drawing from a
 * glyph strip. The owner feeds it setText, clicks and drags as x coordinates, key codes and
 * characters, and calls tick on its idle clock. buffer_ holds length_ characters plus a
 * terminator, and cursor_, selectionStart_ and selectionEnd_ are offsets into it; a cleared
 * selection is 0 to 0. Each change ends in textChanged or redraw, which notify the listener if
 * there is one, so the owner can repaint. Glyph widths come from a 128-entry table when one is
 * given, otherwise from one fixed width, and alignment places the text inside areaWidth_.
 */
#include "toolkit/controls/EditTextEngine.h"

#include "toolkit/controls/EditTextEngineListener.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/DrawContext.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace sorrel::toolkit {

namespace {

// blink_ counts down by 20 per tick from 500 and wraps around; the caret shows while blink_ is 250
// or more, which is about 13 ticks of each period.
constexpr int kBlinkStep = 20;
constexpr int kBlinkPeriod = 500;
constexpr int kBlinkShown = 250;

// Key codes (distinct from the class's alignment names).
enum KeyCode : std::uint32_t {
    kKeyBackspace = 8,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeyLeft = 28,
    kKeyRight = 29,
    kKeyStart = 30,
    kKeyEnd = 31,
    kKeyDelete = 127,
};

} // namespace

// The buffer starts zero-filled, so it is terminated even before the first setText.
EditTextEngine::EditTextEngine(EditTextEngineListener* listener)
    : listener_(listener), buffer_(kInitialCapacity, '\0')
{
}

void EditTextEngine::setAllowedChars(const char* characters)
{
    // A null set lifts the restriction; an empty non-null set blocks every character.
    restricted_ = characters != nullptr;
    allowed_ = characters != nullptr ? characters : "";
}

void EditTextEngine::setFont(const Bitmap* font, int glyphWidth, int glyphHeight, const std::int32_t* widths)
{
    font_ = font;
    glyphWidth_ = glyphWidth;
    glyphHeight_ = glyphHeight;
    widths_ = widths;
}

void EditTextEngine::setColours(std::uint32_t selection, std::uint32_t caret)
{
    selectionColour_ = selection;
    caretColour_ = caret;
}

bool EditTextEngine::setText(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    try {
        // Grows to at least double the current size; for example, a 64-byte buffer given 100
        // characters becomes max(128, 101) = 128 bytes.
        if (length + 1 > buffer_.size())
            buffer_.resize(std::max(buffer_.size() * 2, length + 1));
    } catch (const std::bad_alloc&) {
        // If allocation fails, the old text and caret are kept.
        return false;
    }
    std::memcpy(buffer_.data(), text != nullptr ? text : "", length + 1);
    length_ = static_cast<int>(length);
    // The caret goes to the end with no selection, and the anchor reset makes a drag that has no
    // click first do nothing.
    cursor_ = length_;
    selectionStart_ = selectionEnd_ = 0;
    anchor_ = -1;
    textChanged();
    return true;
}

void EditTextEngine::selectAll()
{
    selectionStart_ = 0;
    selectionEnd_ = length_;
    cursor_ = length_;
    restartBlink();
    if (listener_ != nullptr)
        listener_->onEngineSelectionChanged(this, selectionStart_, selectionEnd_);
    redraw();
}

bool EditTextEngine::insertChar(std::uint32_t character)
{
    // Only printable ASCII from 32 to 126 is accepted.
    if (character < 32 || character > 126)
        return false;
    if (restricted_ && allowed_.find(static_cast<char>(character)) == std::string::npos)
        return false;
    // The selection is deleted before the length check, so typing over a selection still works
    // when the text is at its maximum length.
    if (hasSelection())
        deleteRange(selectionStart_, selectionEnd_);
    if (maxLength_ > 0 && length_ >= maxLength_)
        return false;
    // The +1 keeps room for the terminator; the buffer doubles when it is full.
    if (static_cast<std::size_t>(length_) + 1 >= buffer_.size()) {
        try {
            buffer_.resize(buffer_.size() * 2, '\0');
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // Shifts the tail and its terminator one place right; for "abc" with the caret at 1, the 3
    // bytes "bc\0" move to offset 2.
    std::memmove(buffer_.data() + cursor_ + 1, buffer_.data() + cursor_, static_cast<std::size_t>(length_ - cursor_ + 1));
    buffer_[static_cast<std::size_t>(cursor_)] = static_cast<char>(character);
    ++length_;
    ++cursor_;
    textChanged();
    return true;
}

void EditTextEngine::deleteRange(int start, int end)
{
    // Deleting 1 to 3 from "hello" moves "lo\0" to offset 1, which gives "hlo", a length of 3 and
    // the caret at 1.
    std::memmove(buffer_.data() + start, buffer_.data() + end, static_cast<std::size_t>(length_ - end + 1));
    length_ -= end - start;
    cursor_ = start;
    selectionStart_ = selectionEnd_ = 0;
    textChanged();
}

void EditTextEngine::moveCursor(int position, bool extend)
{
    // Clamping keeps Left at 0 and Right at the end within range.
    position = std::clamp(position, 0, length_);
    if (extend) {
        // The fixed end is the selection end away from the caret, or the caret when nothing is
        // selected; with a selection of 2 to 5, the caret at 5 and a move to 7, the result is 2 to
        // 7.
        const int fixed = hasSelection() ? (cursor_ == selectionStart_ ? selectionEnd_ : selectionStart_) : cursor_;
        selectionStart_ = std::min(fixed, position);
        selectionEnd_ = std::max(fixed, position);
    } else {
        selectionStart_ = selectionEnd_ = 0;
    }
    cursor_ = position;
    if (listener_ != nullptr) {
        listener_->onEngineCursorMoved(this, cursor_);
        listener_->onEngineSelectionChanged(this, selectionStart_, selectionEnd_);
    }
    restartBlink();
    redraw();
}

bool EditTextEngine::keyDown(std::uint32_t code, Modifiers modifiers)
{
    // Modifier bit 1 extends the selection in place of moving the caret alone.
    const bool extend = (modifiers & 1) != 0;
    switch (code) {
    case kKeyBackspace:
        if (hasSelection())
            deleteRange(selectionStart_, selectionEnd_);
        else if (cursor_ > 0)
            deleteRange(cursor_ - 1, cursor_);
        // Backspace and Delete count as handled even when there is nothing to delete.
        return true;
    case kKeyDelete:
        if (hasSelection())
            deleteRange(selectionStart_, selectionEnd_);
        else if (cursor_ < length_)
            deleteRange(cursor_, cursor_ + 1);
        return true;
    case kKeyLeft:
        // Without extending, Left or Right over a selection collapses it to its start or end
        // instead of moving one place.
        moveCursor(hasSelection() && !extend ? selectionStart_ : cursor_ - 1, extend);
        return true;
    case kKeyRight:
        moveCursor(hasSelection() && !extend ? selectionEnd_ : cursor_ + 1, extend);
        return true;
    case kKeyStart:
        moveCursor(0, extend);
        return true;
    case kKeyEnd:
        moveCursor(length_, extend);
        return true;
    case kKeyEnter:
        if (listener_ != nullptr)
            listener_->onEngineEnter(this, modifiers);
        return true;
    case kKeyEscape:
        if (listener_ != nullptr)
            listener_->onEngineEscape(this, modifiers);
        return true;
    default:
        return false;
    }
}

int EditTextEngine::glyphWidth(unsigned char character) const
{
    // The & 0x7F keeps the index inside the 128-entry table and strip.
    return widths_ != nullptr ? widths_[character & 0x7F] : glyphWidth_;
}

int EditTextEngine::textWidth(int characters) const
{
    int width = 0;
    for (int i = 0; i < characters; ++i)
        width += glyphWidth(static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]));
    return width;
}

int EditTextEngine::textLeft() const
{
    const int free = areaWidth_ - textWidth(length_);
    // With an area of 100 and text 40 wide, centred text starts at 30 and right-aligned text at
    // 60; text wider than the area gives a negative start.
    return alignment_ == kCentre ? free / 2 : alignment_ == kRight ? free : 0;
}

int EditTextEngine::positionAt(int x) const
{
    x -= textLeft();
    if (widths_ == nullptr) {
        if (glyphWidth_ <= 0)
            return 0;
        // Rounds to the nearest boundary between glyphs: with 8-pixel glyphs, x = 13 gives (13 +
        // 4) / 8 = 2.
        return std::clamp((x + glyphWidth_ / 2) / glyphWidth_, 0, length_);
    }
    int left = 0;
    for (int i = 0; i < length_; ++i) {
        const int width = glyphWidth(static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]));
        // Returns the position before the first glyph whose centre lies to the right of x.
        if (x < left + width / 2)
            return i;
        left += width;
    }
    return length_;
}

void EditTextEngine::click(int x)
{
    // The click point becomes the anchor that drag extends the selection from.
    anchor_ = positionAt(x);
    moveCursor(anchor_, false);
}

void EditTextEngine::drag(int x)
{
    // With no anchor, as after setText, drags are ignored.
    if (anchor_ < 0)
        return;
    const int position = positionAt(x);
    selectionStart_ = std::min(anchor_, position);
    selectionEnd_ = std::max(anchor_, position);
    cursor_ = position;
    if (listener_ != nullptr)
        listener_->onEngineSelectionChanged(this, selectionStart_, selectionEnd_);
    redraw();
}

void EditTextEngine::tick()
{
    blink_ -= kBlinkStep;
    if (blink_ < 0)
        blink_ += kBlinkPeriod;
    // The caret stays hidden while text is selected.
    const bool shown = blink_ >= kBlinkShown && !hasSelection();
    if (shown != caretShown_) {
        caretShown_ = shown;
        redraw();
    }
}

void EditTextEngine::restartBlink()
{
    blink_ = kBlinkPeriod;
    // Restarting at a full period shows the caret at once after a move or an edit.
    caretShown_ = !hasSelection();
}

void EditTextEngine::textChanged()
{
    restartBlink();
    if (listener_ != nullptr)
        listener_->onEngineTextChanged(this);
    redraw();
}

void EditTextEngine::redraw()
{
    if (listener_ != nullptr)
        listener_->onEngineRedraw(this);
}

// Nothing leaves the area: glyphs that do not fit whole are left out and the
// caret after a full area sits on its last column.
void EditTextEngine::draw(DrawContext& context, const Rect& area)
{
    const int left = area.left + textLeft();
    if (hasSelection() && selectionFont_ == nullptr) {
        // The selection band is clipped to the area.
        const int from = std::max(area.left, left + textWidth(selectionStart_));
        const int to = std::min(area.right, left + textWidth(selectionEnd_));
        context.setFillColor(selectionColour_);
        if (to > from)
            context.fillRect(from, area.top, to - from, glyphHeight_);
    }
    int x = left;
    for (int i = 0; i < length_ && font_ != nullptr; ++i) {
        const auto character = static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]);
        const int width = glyphWidth(character);
        const bool selected = i >= selectionStart_ && i < selectionEnd_ && selectionFont_ != nullptr;
        // Glyphs that are not wholly inside the area are skipped, but x still advances past them.
        if (x >= area.left && x + width <= area.right)
            context.drawBitmap(x, area.top, width, glyphHeight_, selected ? *selectionFont_ : *font_, 0,
                               (character & 0x7F) * glyphHeight_);
        x += width;
    }
    if (caretShown_ && !area.isEmpty()) {
        context.setFillColor(caretColour_);
        // The caret is clamped to the area's last column; with an area of 0 to 100 and text ending
        // at 104, it is drawn at 99.
        context.fillRect(std::clamp(left + textWidth(cursor_), area.left, area.right - 1), area.top, 1, glyphHeight_);
    }
}

} // namespace sorrel::toolkit
