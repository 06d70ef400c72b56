/*
 * Tracks which listener holds one window's keyboard focus, whether that window has the native
 * keyboard, and whether the holder edits text. SetFocus and ReleaseFocus move the holder, taking
 * or giving back the keyboard. Gain sends OnFocusGained once per holding, guarded by hasFocus_.
 * The native window's focus events change little more than the keyboard flag, and its key events
 * reach the holder in the toolkit's codes.
 */
#include "toolkit/core/MoxKeyFocus.h"

#include "toolkit/core/MoxKeyFocusListener.h"
#include "toolkit/platform/MoxNativeEvent.h"
#include "toolkit/platform/MoxNativeWindow.h"

namespace {

// Arrows and Delete in the codes the edit controls know.
std::uint32_t toolkitCode(std::uint32_t key)
{
    switch (key) {
    case kMoxKeyLeft:
        return 28;
    case kMoxKeyUp:
        return 30;
    case kMoxKeyRight:
        return 29;
    case kMoxKeyDown:
        return 31;
    case kMoxKeyDelete:
        return 127;
    default:
        return key;
    }
}

} // namespace

bool CMoxKeyFocus::SetFocus(CMoxKeyFocusListener* listener, bool takeKeyboard)
{
    // The same listener again keeps the focus without losing it first. Only the editing flag
    // changes, and the keyboard is taken when asked for and not held; a held keyboard is not given
    // back.
    if (listener != nullptr && listener == listener_) {
        editing_ = takeKeyboard;
        if (takeKeyboard && !keyboard_ && window_ != nullptr)
            keyboard_ = window_->TakeKeyboardFocus();
        Gain();
        return hasFocus_;
    }
    if (listener_ != nullptr) {
        if (hasFocus_) {
            hasFocus_ = false;
            listener_->OnFocusLost(this, 0, 0);
        }
        listener_ = nullptr;
        GiveKeyboardBack();
    }
    if (listener == nullptr || window_ == nullptr)
        return false;
    listener_ = listener;
    editing_ = takeKeyboard;
    if (takeKeyboard) {
        keyboard_ = window_->TakeKeyboardFocus();
        // A refused keyboard leaves no holder at all, since the old holder was already released
        // above.
        if (!keyboard_) {
            listener_ = nullptr;
            return false;
        }
    }
    Gain();
    return true;
}

void CMoxKeyFocus::ReleaseFocus(CMoxKeyFocusListener* listener)
{
    // Keep-focus blocks every release, including the one Close makes with null.
    if ((listener != nullptr && listener != listener_) || listener_ == nullptr || keepFocus_)
        return;
    CMoxKeyFocusListener* holder = listener_;
    listener_ = nullptr;
    hasFocus_ = false;
    GiveKeyboardBack();
    // The holder is told last, after the state is cleared, so it may take the focus again from
    // OnFocusLost.
    holder->OnFocusLost(this, 0, 0);
}

void CMoxKeyFocus::GiveKeyboardBack()
{
    if (keyboard_ && window_ != nullptr) {
        keyboard_ = false;
        window_->ReleaseKeyboardFocus();
    }
    keyboard_ = false;
}

void CMoxKeyFocus::Gain()
{
    if (listener_ == nullptr || hasFocus_)
        return;
    hasFocus_ = true;
    listener_->OnFocusGained(this, 0, 0);
}

void CMoxKeyFocus::OnSetFocus()
{
    if (listener_ == nullptr)
        return;
    // Gain does nothing here while hasFocus_ is still set, which OnKillFocus leaves untouched.
    keyboard_ = true;
    Gain();
}

// The listener keeps the focus: many hosts take the keyboard back from a
// plug-in's window at once and forward the keys (effEditKeyDown), so losing the
// native keyboard must not end a field's edit. A press elsewhere, Enter or
// Escape end it.
void CMoxKeyFocus::OnKillFocus() { keyboard_ = false; }

bool CMoxKeyFocus::OnKeyDown(const MoxNativeEvent& event)
{
    if (listener_ == nullptr)
        return false;
    const std::uint32_t code = toolkitCode(event.key);
    return event.repeat ? listener_->OnFocusKeyRepeat(this, code, 0, event.modifiers)
                        : listener_->OnFocusKeyDown(this, code, 0, event.modifiers);
}

bool CMoxKeyFocus::OnKeyUp(const MoxNativeEvent& event)
{
    return listener_ != nullptr && listener_->OnFocusKeyUp(this, toolkitCode(event.key), 0, event.modifiers);
}

bool CMoxKeyFocus::OnChar(const MoxNativeEvent& event)
{
    // Only codes 32 to 127 pass, and the mask leaves those unchanged; for example 'A' arrives as
    // 65 and 10 is refused.
    if (listener_ == nullptr || event.key < 32 || event.key > 127)
        return false;
    return listener_->OnFocusChar(this, event.key & 0x7F, 0);
}
