/*
 * Turns mouse presses and glides over a hit map into note-on and note-off values, and draws key
 * images from a strip whose row follows per-image state bits. setup checks the descriptor and its
 * tables, copies it and flags every image for drawing; keyAt and setIndex read the copied tables,
 * so they rely on a successful setup. The mouse handlers track the sounding key in current_,
 * report notes through reportKey and bracket a gesture with beginEdit and endEdit. setIndex
 * changes state bits and flags images, and update draws only flagged images before asking the
 * layer to redraw the span they cover.
 */
#include "toolkit/controls/Keyboard.h"

#include "toolkit/core/Layer.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/Log.h"

#include <algorithm>
#include <climits>

namespace sorrel::toolkit {

namespace {

// The pressed bit doubles as a per-image "needs drawing" flag; draw takes the strip row from the
// low three bits only (state & 7).
constexpr std::int32_t kDrawImage = static_cast<std::int32_t>(Control::kPressed);

} // namespace

// A failed setup leaves the control destroyed, not half set up.
void Keyboard::fail(const char* text)
{
    logMessage("CMoxCtrlKeyboard::Setup() - %s", text);
    destroy();
}

bool Keyboard::setup(const KeyboardSetup* setup, std::int32_t tag, std::int32_t subTag)
{
    if (setup == nullptr) {
        fail("pParam = 0.");
        return false;
    }
    if (setup->head.strip == nullptr || setup->head.strip->isEmpty()) {
        fail("m_pBmpKeys = 0.");
        return false;
    }
    // A first image must lie in [0, images) and a second in [-1, images), -1 meaning none, so
    // setIndex and draw can index states_ and imageTable without further checks.
    const bool tablesFit = setup->keys > 0 && setup->images > 0 && setup->hitMap != nullptr &&
                           setup->imageTable != nullptr && setup->keyTable != nullptr &&
                           std::all_of(setup->keyTable, setup->keyTable + setup->keys, [&](const KeyboardKey& key) {
                               return key.firstImage >= 0 && key.firstImage < setup->images &&
                                      key.secondImage >= -1 && key.secondImage < setup->images;
                           });
    if (!tablesFit || !setupHead(&setup->head, kStripRows)) {
        fail("Invalid key tables.");
        return false;
    }
    setup_ = *setup;
    // Each image starts with only the draw flag set, so the first draw takes strip row 0 for all
    // of them.
    states_.assign(static_cast<std::size_t>(setup->images), kDrawImage);
    current_ = previous_ = kNoKey;
    // The index range covers one value per key, e.g. lowestKey 36 and 61 keys give 36..96.
    finishSetup(tag, subTag, setup->lowestKey, setup->lowestKey + setup->keys - 1);
    return true;
}

void Keyboard::destroy()
{
    Control::destroy();
    states_.clear();
}

int Keyboard::keyAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= rect_.width() || y >= rect_.height())
        return kNoKey;
    // The hit map is row-major with one entry per pixel of the control, e.g. width 400 and point
    // (10, 2) read entry 810; entries of keys or more, such as gaps, give kNoKey.
    const int key = setup_.hitMap[static_cast<std::size_t>(y) * static_cast<std::size_t>(rect_.width()) +
                                  static_cast<std::size_t>(x)];
    return key < setup_.keys ? key : kNoKey;
}

void Keyboard::reportKey(int key, bool on)
{
    // With lowestKey 36 and key 4, a press reports 40 | kPressed and a release reports 40.
    const auto note = static_cast<std::uint32_t>(setup_.lowestKey + key);
    valueChanged(static_cast<std::int32_t>(on ? note | kPressed : note));
}

bool Keyboard::onLButtonDown(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (preButtonDown(x, y, modifiers))
        return true;
    // Capture is taken even over a gap, so a later move onto a key can still start a glide.
    takeCapture();
    applyCursor();
    current_ = keyAt(x, y);
    if (current_ != kNoKey) {
        editing_ = true;
        beginEdit(setup_.lowestKey + current_);
        reportKey(current_, true);
    }
    return true;
}

bool Keyboard::onMouseMove(MouseRouter*, int x, int y, Modifiers modifiers)
{
    if (!holdsCapture())
        return false;
    if (preMouseMove(x, y, modifiers))
        return true;
    const int key = keyAt(x, y);
    if (key == current_)
        return true;
    // The new key sounds before the old one stops, so a glide stays legato.
    if (key != kNoKey) {
        // A press that began on a gap starts the edit with the first key reached.
        if (!editing_) {
            editing_ = true;
            beginEdit(setup_.lowestKey + key);
        }
        reportKey(key, true);
    }
    if (current_ != kNoKey)
        reportKey(current_, false);
    previous_ = current_;
    current_ = key;
    return true;
}

void Keyboard::onCaptureLost(MouseRouter*)
{
    // The sounding key is released and the edit is ended at most once per gesture.
    if (current_ != kNoKey)
        reportKey(current_, false);
    current_ = previous_ = kNoKey;
    if (editing_) {
        editing_ = false;
        endEdit();
    }
}

void Keyboard::setIndex(std::int32_t index, Dirty markDirty)
{
    // Bit 31 selects set or clear, the low 31 bits the note, e.g. lowestKey 36 and index
    // 0x80000028 set key 4's bit; values before setup or out of range are ignored.
    const int key = (index & 0x7FFFFFFF) - setup_.lowestKey;
    if (states_.empty() || key < 0 || key >= setup_.keys)
        return;
    const KeyboardKey& entry = setup_.keyTable[key];
    for (const int image : {entry.firstImage, entry.secondImage}) {
        if (image < 0)
            continue;
        std::int32_t& state = states_[static_cast<std::size_t>(image)];
        state = index < 0 ? state | entry.stateBit : state & ~entry.stateBit;
        // Both images are flagged even when the bit did not change.
        state |= kDrawImage;
    }
    if (markDirty == Dirty::Mark)
        dirty_ = true;
}

void Keyboard::draw(DrawContext& context)
{
    if (!visible_)
        return;
    // Starting with left above right means that, with nothing drawn, update sees an empty span and
    // skips the redraw.
    spanLeft_ = INT_MAX;
    spanRight_ = INT_MIN;
    for (std::size_t image = 0; image < states_.size(); ++image) {
        std::int32_t& state = states_[image];
        if ((state & kDrawImage) == 0)
            continue;
        state &= ~kDrawImage;
        const KeyImage& place = setup_.imageTable[image];
        const Rect target =
            Rect::fromSize(rect_.left + place.left, rect_.top, place.right - place.left, rect_.height());
        context.clearRect(target);
        context.drawBitmap(target, *setup_.head.strip, place.left, (state & 7) * rect_.height());
        spanLeft_ = std::min(spanLeft_, target.left);
        spanRight_ = std::max(spanRight_, target.right);
    }
}

void Keyboard::update(Update force, Paint now)
{
    if (!visible_ || getLayer() == nullptr) {
        Control::update(force, now);
        return;
    }
    // Only IfDirty on a clean control returns early; otherwise the flagged images are drawn.
    if (force == Update::Always) {
        for (std::int32_t& state : states_)
            state |= kDrawImage;
    }
    if (!dirty_ && force == Update::IfDirty)
        return;
    dirty_ = false;
    draw(*getLayer()->getOffscreen());
    // Only the columns of the drawn images are redrawn, e.g. images at 100..120 and 140..160
    // redraw 100..160 over the full control height.
    if (spanLeft_ < spanRight_)
        getLayer()->redraw({spanLeft_, rect_.top, spanRight_, rect_.bottom}, now);
}

} // namespace sorrel::toolkit
