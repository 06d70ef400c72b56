/*
 * Keeps a single line of text in a zero-terminated char buffer, along with a cursor, a selection
 * [start, end) and a drag anchor. Edits go through InsertChar and DeleteRange, which shift the
 * tail of the buffer including its terminator. Cursor moves go through MoveCursor or the Click and
 * Drag pair. Every text, cursor or selection change restarts the caret blink and tells the
 * listener, ending with OnEngineRedraw. Layout adds glyph widths, either one fixed width or a
 * 128-entry table, and shifts the text by the alignment inside areaWidth_. Draw and PositionAt
 * share that layout.
 */
#include "toolkit/controls/MoxEditTextEngine.h"

#include "toolkit/controls/MoxEditTextEngineListener.h"
#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxDrawContext.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// tick subtracts the step from a counter that restarts at the period, and the caret is shown while
// the counter is at least kBlinkShown. Example: after a restart, ticks 1 to 12 show the caret (480
// down to 260) and ticks 13 to 25 hide it, a cycle of 25 ticks.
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

// The buffer starts filled with zeros, so GetText returns an empty terminated string before any
// text is set.
CMoxEditTextEngine::CMoxEditTextEngine(CMoxEditTextEngineListener* listener)
    : listener_(listener), buffer_(kInitialCapacity, '\0')
{
}

void CMoxEditTextEngine::SetAllowedChars(const char* characters)
{
    // A null list lifts the restriction; any other list, however short, limits insertion to its
    // characters.
    restricted_ = characters != nullptr;
    allowed_ = characters != nullptr ? characters : "";
}

void CMoxEditTextEngine::SetFont(const CMoxBmp* font, int glyphWidth, int glyphHeight, const std::int32_t* widths)
{
    font_ = font;
    glyphWidth_ = glyphWidth;
    glyphHeight_ = glyphHeight;
    widths_ = widths;
}

void CMoxEditTextEngine::SetColours(std::uint32_t selection, std::uint32_t caret)
{
    selectionColour_ = selection;
    caretColour_ = caret;
}

bool CMoxEditTextEngine::SetText(const char* text)
{
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    // The buffer grows to at least double its size. If allocation fails, false is returned before
    // anything is copied, so the old text stays.
    try {
        if (length + 1 > buffer_.size())
            buffer_.resize(std::max(buffer_.size() * 2, length + 1));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Copies the terminator too. The cursor goes to the end, the selection is cleared and anchor_
    // = -1 stops any drag in progress.
    std::memcpy(buffer_.data(), text != nullptr ? text : "", length + 1);
    length_ = static_cast<int>(length);
    cursor_ = length_;
    selectionStart_ = selectionEnd_ = 0;
    anchor_ = -1;
    TextChanged();
    return true;
}

void CMoxEditTextEngine::SelectAll()
{
    selectionStart_ = 0;
    selectionEnd_ = length_;
    cursor_ = length_;
    RestartBlink();
    if (listener_ != nullptr)
        listener_->OnEngineSelectionChanged(this, selectionStart_, selectionEnd_);
    Redraw();
}

bool CMoxEditTextEngine::InsertChar(std::uint32_t character)
{
    // Only printable ASCII 32 to 126 is accepted, which keeps every stored character inside the
    // 128-entry width table and the font strip.
    if (character < 32 || character > 126)
        return false;
    if (restricted_ && allowed_.find(static_cast<char>(character)) == std::string::npos)
        return false;
    // The selection is removed before the length check, so typing over a selection works even when
    // the text is at its maximum length.
    if (HasSelection())
        DeleteRange(selectionStart_, selectionEnd_);
    if (maxLength_ > 0 && length_ >= maxLength_)
        return false;
    // Room is needed for the new character plus the terminator, so the buffer grows once length_ +
    // 2 would exceed its size.
    if (static_cast<std::size_t>(length_) + 1 >= buffer_.size()) {
        try {
            buffer_.resize(buffer_.size() * 2, '\0');
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    // Shifts the tail and its terminator one place right. Example: "abc" with the cursor at 1
    // moves the three bytes "bc\0" up by one.
    std::memmove(buffer_.data() + cursor_ + 1, buffer_.data() + cursor_, static_cast<std::size_t>(length_ - cursor_ + 1));
    buffer_[static_cast<std::size_t>(cursor_)] = static_cast<char>(character);
    ++length_;
    ++cursor_;
    TextChanged();
    return true;
}

void CMoxEditTextEngine::DeleteRange(int start, int end)
{
    // Example: "abcd" with range [1, 3) moves "d\0" to index 1, leaving "ad" and length 2. The
    // cursor lands at start.
    std::memmove(buffer_.data() + start, buffer_.data() + end, static_cast<std::size_t>(length_ - end + 1));
    length_ -= end - start;
    cursor_ = start;
    selectionStart_ = selectionEnd_ = 0;
    TextChanged();
}

void CMoxEditTextEngine::MoveCursor(int position, bool extend)
{
    position = std::clamp(position, 0, length_);
    if (extend) {
        // The fixed end is the selection end away from the cursor, or the cursor itself. Example:
        // selection [2, 5) with the cursor at 5, extended to 4, becomes [2, 4).
        const int fixed = HasSelection() ? (cursor_ == selectionStart_ ? selectionEnd_ : selectionStart_) : cursor_;
        selectionStart_ = std::min(fixed, position);
        selectionEnd_ = std::max(fixed, position);
    } else {
        selectionStart_ = selectionEnd_ = 0;
    }
    cursor_ = position;
    if (listener_ != nullptr) {
        listener_->OnEngineCursorMoved(this, cursor_);
        listener_->OnEngineSelectionChanged(this, selectionStart_, selectionEnd_);
    }
    RestartBlink();
    Redraw();
}

bool CMoxEditTextEngine::keyDown(std::uint32_t code, MoxModifiers modifiers)
{
    const bool extend = (modifiers & 1) != 0;
    switch (code) {
    case kKeyBackspace:
        if (HasSelection())
            DeleteRange(selectionStart_, selectionEnd_);
        else if (cursor_ > 0)
            DeleteRange(cursor_ - 1, cursor_);
        return true;
    case kKeyDelete:
        if (HasSelection())
            DeleteRange(selectionStart_, selectionEnd_);
        else if (cursor_ < length_)
            DeleteRange(cursor_, cursor_ + 1);
        return true;
    case kKeyLeft:
        // Without Shift, an existing selection collapses to its edge instead of moving one place.
        // MoveCursor clamps cursor_ - 1 at 0 to 0.
        MoveCursor(HasSelection() && !extend ? selectionStart_ : cursor_ - 1, extend);
        return true;
    case kKeyRight:
        MoveCursor(HasSelection() && !extend ? selectionEnd_ : cursor_ + 1, extend);
        return true;
    case kKeyStart:
        MoveCursor(0, extend);
        return true;
    case kKeyEnd:
        MoveCursor(length_, extend);
        return true;
    case kKeyEnter:
        if (listener_ != nullptr)
            listener_->OnEngineEnter(this, modifiers);
        return true;
    case kKeyEscape:
        if (listener_ != nullptr)
            listener_->OnEngineEscape(this, modifiers);
        return true;
    default:
        return false;
    }
}

int CMoxEditTextEngine::GlyphWidth(unsigned char character) const
{
    // The character is masked to 7 bits to index the 128-entry table; without a table every glyph
    // uses glyphWidth_.
    return widths_ != nullptr ? widths_[character & 0x7F] : glyphWidth_;
}

int CMoxEditTextEngine::TextWidth(int characters) const
{
    int width = 0;
    for (int i = 0; i < characters; ++i)
        width += GlyphWidth(static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]));
    return width;
}

int CMoxEditTextEngine::TextLeft() const
{
    const int free = areaWidth_ - TextWidth(length_);
    // Free space is split in half for centre and given wholly to the left for right alignment. It
    // goes negative when the text is wider than the area.
    return alignment_ == kCentre ? free / 2 : alignment_ == kRight ? free : 0;
}

int CMoxEditTextEngine::PositionAt(int x) const
{
    x -= TextLeft();
    if (widths_ == nullptr) {
        if (glyphWidth_ <= 0)
            return 0;
        // Rounds to the nearest glyph boundary. Example: width 8 and x = 13 give (13 + 4) / 8 = 2.
        return std::clamp((x + glyphWidth_ / 2) / glyphWidth_, 0, length_);
    }
    int left = 0;
    for (int i = 0; i < length_; ++i) {
        const int width = GlyphWidth(static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]));
        // Returns the first glyph whose midpoint lies right of x, so a click on a glyph's left
        // half lands before it.
        if (x < left + width / 2)
            return i;
        left += width;
    }
    return length_;
}

void CMoxEditTextEngine::Click(int x)
{
    anchor_ = PositionAt(x);
    MoveCursor(anchor_, false);
}

void CMoxEditTextEngine::Drag(int x)
{
    // Only a Click arms the anchor; EndDrag and SetText disarm it, so stray drags are ignored.
    if (anchor_ < 0)
        return;
    const int position = PositionAt(x);
    selectionStart_ = std::min(anchor_, position);
    selectionEnd_ = std::max(anchor_, position);
    cursor_ = position;
    if (listener_ != nullptr)
        listener_->OnEngineSelectionChanged(this, selectionStart_, selectionEnd_);
    Redraw();
}

void CMoxEditTextEngine::tick()
{
    // blink_ wraps by adding a full period, keeping it within the period's range.
    blink_ -= kBlinkStep;
    if (blink_ < 0)
        blink_ += kBlinkPeriod;
    // The caret stays hidden while text is selected; Redraw runs only when visibility flips.
    const bool shown = blink_ >= kBlinkShown && !HasSelection();
    if (shown != caretShown_) {
        caretShown_ = shown;
        Redraw();
    }
}

void CMoxEditTextEngine::RestartBlink()
{
    blink_ = kBlinkPeriod;
    caretShown_ = !HasSelection();
}

void CMoxEditTextEngine::TextChanged()
{
    RestartBlink();
    if (listener_ != nullptr)
        listener_->OnEngineTextChanged(this);
    Redraw();
}

void CMoxEditTextEngine::Redraw()
{
    if (listener_ != nullptr)
        listener_->OnEngineRedraw(this);
}

void CMoxEditTextEngine::Draw(CMoxDrawContext& context, const CMoxRect& area)
{
    const int left = area.left + TextLeft();
    if (HasSelection()) {
        context.SetFillColor(selectionColour_);
        context.FillRect(left + TextWidth(selectionStart_), area.top, TextWidth(selectionEnd_) - TextWidth(selectionStart_),
                         glyphHeight_);
    }
    int x = left;
    // Glyph c is read from the strip at row (c & 0x7F) x glyphHeight_. Nothing is drawn without a
    // font, but the highlight and caret still are.
    for (int i = 0; i < length_ && font_ != nullptr; ++i) {
        const auto character = static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)]);
        const int width = GlyphWidth(character);
        context.DrawBitmap(x, area.top, width, glyphHeight_, *font_, 0, (character & 0x7F) * glyphHeight_);
        x += width;
    }
    if (caretShown_) {
        context.SetFillColor(caretColour_);
        // The caret is a one-pixel-wide bar at the summed width of the characters before the
        // cursor.
        context.FillRect(left + TextWidth(cursor_), area.top, 1, glyphHeight_);
    }
}
