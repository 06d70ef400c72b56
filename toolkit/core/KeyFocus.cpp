/*
 * Tracks which listener holds a native window's keyboard focus and whether the window itself holds
 * the keyboard, and turns the window's key events into calls on that listener. setFocus and
 * releaseFocus change the holder; hasFocus_ becomes true only through gain, and the keyboard goes
 * back only through giveKeyboardBack. The native window's onSetFocus and onKillFocus change only
 * keyboard_, never the holder.
 */
#include "toolkit/core/KeyFocus.h"

#include "toolkit/core/KeyFocusListener.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/NativeWindow.h"

namespace sorrel::toolkit {

namespace {

// Arrows and Delete in the codes the edit controls know.
std::uint32_t toolkitCode(std::uint32_t key)
{
    // Only the four arrows and Delete are translated; every other key passes through with its own
    // code.
    switch (key) {
    case kKeyLeft:
        return 28;
    case kKeyUp:
        return 30;
    case kKeyRight:
        return 29;
    case kKeyDown:
        return 31;
    case kKeyDelete:
        return 127;
    default:
        return key;
    }
}

} // namespace

bool KeyFocus::setFocus(KeyFocusListener* listener, bool takeKeyboard)
{
    // The same holder again is not made to lose and regain the focus, but editing_ follows the new
    // request, and the keyboard is taken when now asked for and not yet held; asking without
    // takeKeyboard keeps a keyboard already held.
    if (listener != nullptr && listener == listener_) {
        editing_ = takeKeyboard;
        if (takeKeyboard && !keyboard_ && window_ != nullptr)
            keyboard_ = window_->takeKeyboardFocus();
        gain();
        return hasFocus_;
    }
    // The old holder hears onFocusLost only if it had gained the focus, and the keyboard goes back
    // before the new listener is looked at, so a null listener just clears the focus.
    if (listener_ != nullptr) {
        if (hasFocus_) {
            hasFocus_ = false;
            listener_->onFocusLost(this, 0, 0);
        }
        listener_ = nullptr;
        giveKeyboardBack();
    }
    if (listener == nullptr || window_ == nullptr)
        return false;
    listener_ = listener;
    editing_ = takeKeyboard;
    if (takeKeyboard) {
        keyboard_ = window_->takeKeyboardFocus();
        // A window that refuses the keyboard leaves no holder at all, since the old holder already
        // lost the focus above.
        if (!keyboard_) {
            listener_ = nullptr;
            return false;
        }
    }
    gain();
    return true;
}

void KeyFocus::releaseFocus(KeyFocusListener* listener)
{
    // Nothing happens for a listener that does not hold the focus, when there is no holder, or
    // while keep-focus is set.
    if ((listener != nullptr && listener != listener_) || listener_ == nullptr || keepFocus_)
        return;
    // State is cleared before onFocusLost runs, so the holder sees itself without focus and can
    // call setFocus from the handler without it being undone.
    KeyFocusListener* holder = listener_;
    listener_ = nullptr;
    hasFocus_ = false;
    giveKeyboardBack();
    holder->onFocusLost(this, 0, 0);
}

void KeyFocus::giveKeyboardBack()
{
    // The window is asked to release the keyboard only when this focus took it; keyboard_ ends
    // false either way.
    if (keyboard_ && window_ != nullptr) {
        keyboard_ = false;
        window_->releaseKeyboardFocus();
    }
    keyboard_ = false;
}

void KeyFocus::gain()
{
    // Repeated calls never send onFocusGained twice.
    if (listener_ == nullptr || hasFocus_)
        return;
    hasFocus_ = true;
    listener_->onFocusGained(this, 0, 0);
}

void KeyFocus::onSetFocus()
{
    if (listener_ == nullptr)
        return;
    // With no holder the keyboard flag stays as it was.
    keyboard_ = true;
    gain();
}

// The listener keeps the focus: many hosts take the keyboard back from a
// plug-in's window at once and forward the keys (effEditKeyDown), so losing the
// native keyboard must not end a field's edit. A press elsewhere, Enter or
// Escape end it.
void KeyFocus::onKillFocus() { keyboard_ = false; }

bool KeyFocus::onKeyDown(const NativeEvent& event)
{
    if (listener_ == nullptr)
        return false;
    // For example, the Left arrow reaches the listener as 28, and a held key comes through
    // onFocusKeyRepeat instead of onFocusKeyDown.
    const std::uint32_t code = toolkitCode(event.key);
    return event.repeat ? listener_->onFocusKeyRepeat(this, code, 0, event.modifiers)
                        : listener_->onFocusKeyDown(this, code, 0, event.modifiers);
}

bool KeyFocus::onKeyUp(const NativeEvent& event)
{
    return listener_ != nullptr && listener_->onFocusKeyUp(this, toolkitCode(event.key), 0, event.modifiers);
}

bool KeyFocus::onChar(const NativeEvent& event)
{
    // Control characters and anything above 127 are refused here, so only 32 to 127 reach the
    // listener.
    if (listener_ == nullptr || event.key < 32 || event.key > 127)
        return false;
    return listener_->onFocusChar(this, event.key & 0x7F, 0);
}

} // namespace sorrel::toolkit
