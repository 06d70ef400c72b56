// A window's keyboard focus: while a listener holds it, the window's keys and
// characters go to that listener in the toolkit's codes. The native window takes
// the keyboard only when asked (a text field that edits): many hosts keep the
// keyboard for themselves, and a plug-in must not take it on every click.
#pragma once

#include "toolkit/core/Modifiers.h"

#include <cstdint>

namespace sorrel::toolkit {

class KeyFocusListener;
class NativeWindow;
struct NativeEvent;

class KeyFocus {
public:
    KeyFocus() = default;
    virtual ~KeyFocus() = default;
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;

    // The native window whose keyboard focus this is (null while it has none).
    void attach(NativeWindow* window) { window_ = window; }
    // The old listener loses the focus, the new one gains it, with the native
    // keyboard when takeKeyboard is set; false when the window cannot take the
    // keyboard, and then no listener holds the focus.
    bool setFocus(KeyFocusListener* listener, bool takeKeyboard);
    // For listener, or whoever holds the focus when null: unless keep-focus is
    // set, the holder hears onFocusLost and the window gives the keyboard back.
    void releaseFocus(KeyFocusListener* listener);
    void setKeepFocus(bool keep) { keepFocus_ = keep; }
    KeyFocusListener* getListener() const { return listener_; }
    bool hasFocus() const { return hasFocus_; }
    bool hasKeyboard() const { return keyboard_; }
    // Whether the holder asked for the keyboard (a field that edits text), even
    // when the window does not have it now.
    bool isEditing() const { return listener_ != nullptr && editing_; }

    // The native window got or lost the keyboard, and its key events while a
    // listener holds the focus.
    virtual void onSetFocus();
    virtual void onKillFocus();
    virtual bool onKeyDown(const NativeEvent& event);
    virtual bool onKeyUp(const NativeEvent& event);
    virtual bool onChar(const NativeEvent& event);

private:
    void gain();
    void giveKeyboardBack();

    NativeWindow* window_ = nullptr;
    KeyFocusListener* listener_ = nullptr;
    bool hasFocus_ = false;
    bool keyboard_ = false;
    bool keepFocus_ = false;
    bool editing_ = false;
};

} // namespace sorrel::toolkit
