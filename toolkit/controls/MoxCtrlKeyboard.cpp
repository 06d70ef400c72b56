/*
 * Drives the playable keyboard. Setup checks the key tables and gives each key image a state that
 * starts flagged for drawing. The mouse handlers map pixels to keys through the hit map and report
 * notes on and off. SetIndex changes look bits from outside, and Update with Draw repaints only
 * the flagged images. In each image state the low three bits pick the strip row and kDrawImage
 * marks it for drawing; Draw clears that flag and records the horizontal span that Update then
 * redraws. current_ holds the sounding key during a drag, and editing_ keeps BeginEdit and EndEdit
 * paired.
 */
#include "toolkit/controls/MoxCtrlKeyboard.h"

#include "toolkit/core/MoxWindowLayer.h"
#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxLog.h"

#include <algorithm>
#include <climits>

namespace {

// The flag takes the kPressed bit, which lies outside the three look bits, so Draw's row choice
// (state & 7) never sees it.
constexpr std::int32_t kDrawImage = static_cast<std::int32_t>(CMoxControl::kPressed);

} // namespace

void CMoxCtrlKeyboard::Fail(const char* text)
{
    MoxLogMessage("CMoxCtrlKeyboard::Setup() - %s", text);
    Destroy();
}

bool CMoxCtrlKeyboard::Setup(const MoxKeyboardSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr) {
        Fail("pParam = 0.");
        return false;
    }
    if (setup->head.strip == nullptr || setup->head.strip->IsEmpty()) {
        Fail("m_pBmpKeys = 0.");
        return false;
    }
    // Every key's first image must lie in [0, images) and its second in [-1, images), where -1
    // means the key has no second image; only the first keys entries of keyTable are read.
    const bool tablesFit = setup->keys > 0 && setup->images > 0 && setup->hitMap != nullptr &&
                           setup->imageTable != nullptr && setup->keyTable != nullptr &&
                           std::all_of(setup->keyTable, setup->keyTable + setup->keys, [&](const MoxKeyboardKey& key) {
                               return key.firstImage >= 0 && key.firstImage < setup->images &&
                                      key.secondImage >= -1 && key.secondImage < setup->images;
                           });
    if (!tablesFit || !SetupHead(&setup->head, kStripRows)) {
        Fail("Invalid key tables.");
        return false;
    }
    setup_ = *setup;
    // All images start flagged, so the first Draw paints each of them.
    states_.assign(static_cast<std::size_t>(setup->images), kDrawImage);
    current_ = previous_ = kNoKey;
    // The value range covers every key's note; for example lowestKey 36 with 61 keys gives 36..96.
    FinishSetup(tag, subTag, setup->lowestKey, setup->lowestKey + setup->keys - 1);
    return true;
}

void CMoxCtrlKeyboard::Destroy()
{
    CMoxControl::Destroy();
    states_.clear();
}

int CMoxCtrlKeyboard::KeyAt(int x, int y) const
{
    // Points outside the control return kNoKey without reading the map. The map is read row by row
    // with the control's width as stride, so (3, 2) in a 100-wide control reads entry 203.
    if (x < 0 || y < 0 || x >= rect_.Width() || y >= rect_.Height())
        return kNoKey;
    const int key = setup_.hitMap[static_cast<std::size_t>(y) * static_cast<std::size_t>(rect_.Width()) +
                                  static_cast<std::size_t>(x)];
    // Map entries at or past the key count, kNoKey included, mean no key.
    return key < setup_.keys ? key : kNoKey;
}

void CMoxCtrlKeyboard::ReportKey(int key, bool on)
{
    const auto note = static_cast<std::uint32_t>(setup_.lowestKey + key);
    ValueChanged(static_cast<std::int32_t>(on ? note | kPressed : note));
}

bool CMoxCtrlKeyboard::OnLButtonDown(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (PreButtonDown(x, y, modifiers))
        return true;
    TakeCapture();
    ApplyCursor();
    // A press between keys still takes the capture, so gliding onto a key later starts a note.
    current_ = KeyAt(x, y);
    if (current_ != kNoKey) {
        editing_ = true;
        BeginEdit(setup_.lowestKey + current_);
        ReportKey(current_, true);
    }
    return true;
}

bool CMoxCtrlKeyboard::OnMouseMove(CMoxMouse*, int x, int y, MoxModifiers modifiers)
{
    if (!HoldsCapture())
        return false;
    if (PreMouseMove(x, y, modifiers))
        return true;
    const int key = KeyAt(x, y);
    if (key == current_)
        return true;
    // The new key sounds before the old one stops, so a glide stays legato.
    if (key != kNoKey) {
        // When the press landed off every key, the edit opens at the first key the glide reaches.
        if (!editing_) {
            editing_ = true;
            BeginEdit(setup_.lowestKey + key);
        }
        ReportKey(key, true);
    }
    if (current_ != kNoKey)
        ReportKey(current_, false);
    previous_ = current_;
    current_ = key;
    return true;
}

void CMoxCtrlKeyboard::OnCaptureLost(CMoxMouse*)
{
    // Losing the capture stops the sounding note, resets both key fields and closes any open edit.
    if (current_ != kNoKey)
        ReportKey(current_, false);
    current_ = previous_ = kNoKey;
    if (editing_) {
        editing_ = false;
        EndEdit();
    }
}

void CMoxCtrlKeyboard::SetIndex(std::int32_t index, bool markDirty)
{
    // Bit 31 is masked off to find the note, and its sign chooses set or clear: with lowestKey 36,
    // 0x80000000 | 60 sets key 24's bit and plain 60 clears it. Notes outside the keys, or calls
    // before Setup, do nothing.
    const int key = (index & 0x7FFFFFFF) - setup_.lowestKey;
    if (states_.empty() || key < 0 || key >= setup_.keys)
        return;
    const MoxKeyboardKey& entry = setup_.keyTable[key];
    for (const int image : {entry.firstImage, entry.secondImage}) {
        if (image < 0)
            continue;
        std::int32_t& state = states_[static_cast<std::size_t>(image)];
        state = index < 0 ? state | entry.stateBit : state & ~entry.stateBit;
        // Each image touched is flagged for drawing even when its bit did not change.
        state |= kDrawImage;
    }
    if (markDirty)
        dirty_ = true;
}

void CMoxCtrlKeyboard::Draw(CMoxDrawContext& context)
{
    if (!visible_)
        return;
    // The span starts inverted, so if no image is drawn spanLeft_ stays above spanRight_ and
    // Update skips the redraw.
    spanLeft_ = INT_MAX;
    spanRight_ = INT_MIN;
    for (std::size_t image = 0; image < states_.size(); ++image) {
        std::int32_t& state = states_[image];
        if ((state & kDrawImage) == 0)
            continue;
        state &= ~kDrawImage;
        const MoxKeyImage& place = setup_.imageTable[image];
        const CMoxRect target =
            CMoxRect::FromSize(rect_.left + place.left, rect_.top, place.right - place.left, rect_.Height());
        context.ClearRect(target);
        // The source column is the image's own left edge in the strip; the row, (state & 7) times
        // the control height, selects one of the eight rows.
        context.DrawBitmap(target, *setup_.head.strip, place.left, (state & 7) * rect_.Height());
        spanLeft_ = std::min(spanLeft_, target.left);
        spanRight_ = std::max(spanRight_, target.right);
    }
}

void CMoxCtrlKeyboard::Update(bool force, bool now)
{
    if (!visible_ || GetLayer() == nullptr) {
        CMoxControl::Update(force, now);
        return;
    }
    // A forced update flags every image, so the whole keyboard is repainted.
    if (force) {
        for (std::int32_t& state : states_)
            state |= kDrawImage;
    }
    if (!dirty_ && !force)
        return;
    dirty_ = false;
    Draw(*GetLayer()->GetOffscreen());
    // Only the columns just drawn are sent to the layer, over the control's full height.
    if (spanLeft_ < spanRight_)
        GetLayer()->Redraw({spanLeft_, rect_.top, spanRight_, rect_.bottom}, now);
}
