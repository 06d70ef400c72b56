/*
 * A grid of glyph rows whose index can be dragged or stepped with keys, and whose framed variant
 * can switch into text editing through an engine. The rows live in one zero-filled buffer: SetText
 * fills it and Draw paints it. Outside editing, a press starts a gesture, captured moves feed an
 * accumulator, and Report sends clamped, changed values to the listener. While editing, presses,
 * drags, keys and characters go to the engine, and Enter or Escape leaves editing, with or without
 * committing.
 */
#include "toolkit/controls/MoxCtrlCharEditText.h"

#include "toolkit/controls/MoxControlListener.h"
#include "toolkit/controls/MoxLinearDrag.h"
#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxDrawContext.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxPlatform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// A framed drag moves a full step per pixel while moves come this quickly;
// slower moves go finer, down to the slowest interval counted.
constexpr std::uint32_t kQuickMove = 100;
constexpr std::uint32_t kSlowestMove = 1600;
constexpr double kSlowFactorTime = 50.0;

enum StepCode : std::uint32_t { kLeft = 28, kRight = 29, kUp = 30, kDown = 31, kDelete = 127 };

} // namespace

CMoxCtrlCharEditText::CMoxCtrlCharEditText() : engine_(this) {}

bool CMoxCtrlCharEditText::Setup(const MoxEditTextSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    framed_ = false;
    return SetupCommon(setup, tag, subTag);
}

bool CMoxCtrlCharEditText::SetupFramed(const MoxEditTextSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    framed_ = true;
    // The margin is set before SetupCommon, which derives the outer rectangle from it.
    SetMargin(kFramedMargin);
    wantsFocus_ = true;
    dirty_ = true;
    return SetupCommon(setup, tag, subTag);
}

bool CMoxCtrlCharEditText::SetupCommon(const MoxEditTextSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr || setup->head.strip == nullptr || setup->head.strip->IsEmpty()) {
        MoxLogMessage("CMoxCtrlCharEditText::Setup() - %s", "The descriptor or the font is missing.");
        return false;
    }
    if (setup->rows < 1 || setup->characters < 1) {
        MoxLogMessage("CMoxCtrlCharEditText::Setup() - %s", "Rows and characters must be at least 1.");
        return false;
    }
    MoxEditTextSetup copy = *setup;
    copy.glyphWidth = copy.glyphWidth != 0 ? copy.glyphWidth : copy.head.strip->GetWidth();
    // Glyph sizes default from the font strip: a strip 8 wide and 1536 high gives 8 by 12 glyphs.
    copy.glyphHeight = copy.glyphHeight != 0 ? copy.glyphHeight : copy.head.strip->GetHeight() / 128;
    try {
        // Each row has one extra byte for its terminating zero, so 10 characters in 2 rows take 22
        // bytes. The allocation comes before setup_ and the rectangle are stored.
        display_.assign(static_cast<std::size_t>(copy.characters + 1) * static_cast<std::size_t>(copy.rows), '\0');
    } catch (const std::bad_alloc&) {
        MoxLogMessage("CMoxCtrlCharEditText::Setup() - %s", "Out of memory.");
        return false;
    }
    setup_ = copy;
    // Without a head size, the rectangle fits the glyph grid: 8 by 12 glyphs, 10 characters and 2
    // rows give 80 by 24.
    const int width = copy.head.width != 0 ? copy.head.width : copy.glyphWidth * copy.characters;
    const int height = copy.head.height != 0 ? copy.head.height : copy.glyphHeight * copy.rows;
    rect_ = CMoxRect::FromSize(copy.head.x, copy.head.y, width, height);
    outerRect_ = rect_.Inflate(margin_);
    engine_.SetFont(copy.head.strip, copy.glyphWidth, copy.glyphHeight, nullptr);
    engine_.SetColours(framed_ ? copy.selectionColour : CMoxEditTextEngine::kSelectionColour, copy.caretColour);
    engine_.SetAreaWidth(width);
    FinishSetup(tag, subTag, copy.indexMin, copy.indexMax);
    return true;
}

void CMoxCtrlCharEditText::EnterEditMode()
{
    if (!created_ || editing_)
        return;
    editing_ = true;
    engine_.SetText(display_.data());
    engine_.SelectAll();
    // The whole text starts selected, and the editing focus makes the window route the keyboard
    // here as well.
    SetFocusIndex(kEditingFocus);
    dirty_ = true;
}

void CMoxCtrlCharEditText::LeaveEditMode(bool commit, bool releaseFocus)
{
    if (!editing_)
        return;
    editing_ = false;
    dirty_ = true;
    // Only a commit tells the listener; leaving edit mode does not change display_.
    if (commit && listener_ != nullptr)
        listener_->OnTextChanged(this, engine_.GetText());
    // Focus loss passes false because the focus is already gone.
    if (releaseFocus)
        SetFocusIndex(-1);
}

void CMoxCtrlCharEditText::SetFont(const CMoxBmp* font)
{
    if (font == nullptr || font->IsEmpty() || font == setup_.head.strip)
        return;
    setup_.head.strip = font;
    engine_.SetFont(font, setup_.glyphWidth, setup_.glyphHeight, nullptr);
    dirty_ = true;
}

void CMoxCtrlCharEditText::OnIdle()
{
    if (editing_)
        engine_.tick();
    if (dirty_)
        Update(false, false);
}

void CMoxCtrlCharEditText::Report(std::int64_t value)
{
    // Clamping in 64 bits keeps key steps from wrapping, and an inverted range collapses to
    // indexMin_. With a range of 0 to 100, a value of 105 reports 100, and only when 100 was not
    // the last value reported.
    const auto limited = static_cast<std::int32_t>(std::clamp<std::int64_t>(value, indexMin_, std::max(indexMin_, indexMax_)));
    if (limited != lastReported_) {
        lastReported_ = limited;
        ValueChanged(limited);
    }
}

bool CMoxCtrlCharEditText::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (PreButtonDown(x, y, modifiers))
        return true;
    if (editing_) {
        // While editing, the press goes to the engine, and the capture lets later moves drag in
        // it.
        engine_.Click(x);
        TakeCapture();
        return true;
    }
    std::int32_t preset = 0;
    // A framed control takes plain focus (index 0) without editing. This also skips the
    // default-value branch.
    if (framed_ && wantsFocus_)
        SetFocusIndex(0);
    else if ((modifiers & 2) != 0 && listener_ != nullptr && listener_->GetDefaultValue(this, preset))
        SetIndex(preset, true);
    // The accumulator and the last report both start at the current index, so the first move
    // reports only a real change.
    lastY_ = y;
    lastMoveTime_ = MoxGetPlatform().GetTickCount();
    accumulated_ = index_;
    lastReported_ = index_;
    BeginEdit(index_);
    TakeCapture();
    return true;
}

bool CMoxCtrlCharEditText::OnLButtonDblClk(CMoxMouse* mouse, int x, int y, MoxModifiers modifiers)
{
    if (listener_ != nullptr && listener_->OnPreLButtonDblClk(this, x, y, modifiers))
        return true;
    // On a framed, editable control, a double click opens editing instead of starting a drag.
    if (framed_ && editable_ && !editing_) {
        EnterEditMode();
        return true;
    }
    return OnLButtonDown(mouse, x, y, modifiers);
}

bool CMoxCtrlCharEditText::OnLButtonUp(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (listener_ != nullptr && listener_->OnPreLButtonUp(this, x, y, modifiers))
        return true;
    if (!HoldsCapture())
        return false;
    engine_.EndDrag();
    ReleaseCapture();
    return true;
}

bool CMoxCtrlCharEditText::OnRButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    return listener_ != nullptr && listener_->OnControlRButtonDown(this, x, y, modifiers);
}

bool CMoxCtrlCharEditText::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    if (PreMouseMove(x, y, modifiers))
        return true;
    if (editing_) {
        engine_.Drag(x);
        return true;
    }
    const int pixelsUp = lastY_ - y;
    const bool shift = (modifiers & 1) != 0;
    const int coarse = std::max(1, setup_.dragStep);
    if (framed_) {
        const std::uint32_t now = MoxGetPlatform().GetTickCount();
        const std::uint32_t interval = now - lastMoveTime_;
        lastMoveTime_ = now;
        // Shift, or a move within kQuickMove ticks, steps fully; slower moves scale by
        // kSlowFactorTime over the interval, capped at kSlowestMove. For example, 2 pixels up
        // after 400 ticks with dragStep 4 add 2 × 4 × 50/400 = 1.0. At the cap the factor is
        // 50/1600.
        const double factor =
            shift || interval <= kQuickMove ? 1.0 : kSlowFactorTime / std::min(interval, kSlowestMove);
        accumulated_ += pixelsUp * (shift ? 1 : coarse) * factor;
        // The accumulator keeps fractions so slow moves add up, and the clamp means overshoot
        // never has to be dragged back. Truncation then reports 3.9 as 3.
        accumulated_ = std::clamp<double>(accumulated_, indexMin_, std::max(indexMin_, indexMax_));
        Report(static_cast<std::int64_t>(std::trunc(accumulated_)));
    } else {
        // Here the accumulator stays whole, and MoxLinearDrag gets the pixels, whether the pointer
        // went down, and the step.
        accumulated_ = static_cast<double>(
            MoxLinearDrag(static_cast<std::int64_t>(accumulated_), pixelsUp, y > lastY_, shift ? 1 : coarse));
        Report(static_cast<std::int64_t>(accumulated_));
    }
    lastY_ = y;
    return true;
}

void CMoxCtrlCharEditText::OnCaptureLost(CMoxMouse*)
{
    // A press in edit mode sends no BeginEdit, so none is ended here.
    if (!editing_)
        EndEdit();
}

void CMoxCtrlCharEditText::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    // The outer rectangle includes the focus-frame margin. A background colour of 0 means no fill.
    context.ClearRect(outerRect_);
    if (setup_.head.background != nullptr) {
        context.DrawBitmap(outerRect_, *setup_.head.background, setup_.head.backgroundX, setup_.head.backgroundY);
    } else if (setup_.backgroundColour != 0) {
        context.SetFillColor(setup_.backgroundColour);
        context.FillRect(outerRect_);
    }
    if (editing_) {
        // The engine draws into a single row of glyph height at the top.
        engine_.Draw(context, CMoxRect::FromSize(rect_.left, rect_.top, rect_.Width(), setup_.glyphHeight));
    } else {
        const std::size_t rowBytes = static_cast<std::size_t>(setup_.characters) + 1;
        for (int row = 0; row < setup_.rows; ++row) {
            context.DrawText(rect_.left, rect_.top + row * setup_.glyphHeight, display_.data() + row * rowBytes,
                             setup_.characters, *setup_.head.strip, setup_.glyphWidth, setup_.glyphHeight);
        }
    }
    if (framed_ && HasKeyFocus())
        DrawFocusFrame(context);
}

void CMoxCtrlCharEditText::Erase(CMoxDrawContext& context) { context.ClearRect(outerRect_); }

int CMoxCtrlCharEditText::GetTextLength() const
{
    int length = 0;
    const std::size_t rowBytes = static_cast<std::size_t>(setup_.characters) + 1;
    // Each row holds at most its character count and so always ends in a zero. For example, rows
    // "AB" and "C" give 3.
    for (std::size_t at = 0; at < display_.size(); at += rowBytes)
        length += static_cast<int>(std::strlen(display_.data() + at));
    return length;
}

void CMoxCtrlCharEditText::SetText(const char* text, bool markDirty)
{
    // Until a setup succeeds the buffer is empty and the text is dropped.
    if (display_.empty())
        return;
    // Rows take up to the row's characters each; a line break starts the next row.
    std::fill(display_.begin(), display_.end(), '\0');
    const std::size_t rowBytes = static_cast<std::size_t>(setup_.characters) + 1;
    const char* at = text != nullptr ? text : "";
    for (int row = 0; row < setup_.rows && *at != '\0'; ++row) {
        char* out = display_.data() + row * rowBytes;
        int count = 0;
        // A row that fills without a line break continues on the next row: with 4 characters,
        // "ABCDEF" gives "ABCD" and "EF". Text beyond the last row is dropped.
        while (*at != '\0' && *at != '\n' && count < setup_.characters)
            out[count++] = *at++;
        if (*at == '\n')
            ++at;
    }
    if (editing_)
        engine_.SetText(text);
    if (markDirty)
        dirty_ = true;
}

void CMoxCtrlCharEditText::OnFocusLostSelf() { LeaveEditMode(true, false); }

bool CMoxCtrlCharEditText::OnKeyDownSelf(std::uint32_t code, std::uint32_t, MoxModifiers modifiers)
{
    // Printable characters arrive through OnCharSelf, so only control codes and delete go to the
    // engine here.
    if (editing_)
        return (code < 32 || code == kDelete) && engine_.keyDown(code, modifiers);
    const int step = std::max(1, setup_.dragStep);
    // Left and down lower the index by the drag step; right and up raise it. Report leaves index_
    // unchanged, so repeated keys step from the last index written back.
    if (code == kLeft || code == kDown)
        Report(std::int64_t{index_} - step);
    else if (code == kRight || code == kUp)
        Report(std::int64_t{index_} + step);
    else
        return false;
    return true;
}

bool CMoxCtrlCharEditText::OnCharSelf(std::uint32_t character, std::uint32_t)
{
    return editing_ && engine_.InsertChar(character);
}

// Enter commits and gives the focus back; Escape gives it back without reporting the text.
void CMoxCtrlCharEditText::OnEngineEnter(CMoxEditTextEngine*, MoxModifiers) { LeaveEditMode(true, true); }

void CMoxCtrlCharEditText::OnEngineEscape(CMoxEditTextEngine*, MoxModifiers) { LeaveEditMode(false, true); }
