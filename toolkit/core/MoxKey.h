// The key router of the UI thread: passes keys to the listener that holds its
// focus. It exists between the first Create and the last Release on that thread.
#pragma once

#include "toolkit/core/MoxThreadSingleton.h"

#include <cstdint>

class CMoxKeyListener;

class CMoxKey : public CMoxThreadSingleton<CMoxKey> {
public:
    virtual ~CMoxKey() = default;
    CMoxKey(const CMoxKey&) = delete;
    CMoxKey& operator=(const CMoxKey&) = delete;

    // The focused listener's answer; false without one.
    virtual bool keyDown(std::uint32_t code, std::uint32_t data);
    virtual bool keyUp(std::uint32_t code, std::uint32_t data);
    virtual bool Char(std::uint32_t code, std::uint32_t data);
    // Tells the focused listener it lost the focus, and forgets it.
    virtual void NotifyFocusLost();

    // The new listener hears OnKeyFocus; one that had the focus is not told.
    void SetFocus(CMoxKeyListener* listener);
    // Forgets the focused listener without telling it.
    void ReleaseFocus() { focused_ = nullptr; }
    CMoxKeyListener* GetFocus() const { return focused_; }

private:
    friend class CMoxThreadSingleton<CMoxKey>;
    CMoxKey() = default;

    CMoxKeyListener* focused_ = nullptr;
};
