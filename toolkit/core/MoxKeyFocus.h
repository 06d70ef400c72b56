// A window's keyboard focus: while a listener holds it, the window's keys and
// characters go to that listener in the toolkit's codes. The native window takes
// the keyboard only when asked (a text field that edits): many hosts keep the
// keyboard for themselves, and a plug-in must not take it on every click.
#pragma once

#include "toolkit/core/MoxModifiers.h"

#include <cstdint>

class CMoxKeyFocusListener;
class CMoxNativeWindow;
struct MoxNativeEvent;

class CMoxKeyFocus {
public:
    CMoxKeyFocus() = default;
    virtual ~CMoxKeyFocus() = default;
    CMoxKeyFocus(const CMoxKeyFocus&) = delete;
    CMoxKeyFocus& operator=(const CMoxKeyFocus&) = delete;

    // The native window whose keyboard focus this is (null while it has none).
    void Attach(CMoxNativeWindow* window) { window_ = window; }
    // The old listener loses the focus, the new one gains it, with the native
    // keyboard when takeKeyboard is set; false when the window cannot take the
    // keyboard, and then no listener holds the focus.
    bool SetFocus(CMoxKeyFocusListener* listener, bool takeKeyboard);
    // For listener, or whoever holds the focus when null: unless keep-focus is
    // set, the holder hears OnFocusLost and the window gives the keyboard back.
    void ReleaseFocus(CMoxKeyFocusListener* listener);
    void SetKeepFocus(bool keep) { keepFocus_ = keep; }
    CMoxKeyFocusListener* GetListener() const { return listener_; }
    bool HasFocus() const { return hasFocus_; }
    bool HasKeyboard() const { return keyboard_; }
    // Whether the holder asked for the keyboard (a field that edits text), even
    // when the window does not have it now.
    bool IsEditing() const { return listener_ != nullptr && editing_; }

    // The native window got or lost the keyboard, and its key events while a
    // listener holds the focus.
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual bool OnKeyDown(const MoxNativeEvent& event);
    virtual bool OnKeyUp(const MoxNativeEvent& event);
    virtual bool OnChar(const MoxNativeEvent& event);

private:
    void Gain();
    void GiveKeyboardBack();

    CMoxNativeWindow* window_ = nullptr;
    CMoxKeyFocusListener* listener_ = nullptr;
    bool hasFocus_ = false;
    bool keyboard_ = false;
    bool keepFocus_ = false;
    bool editing_ = false;
};
