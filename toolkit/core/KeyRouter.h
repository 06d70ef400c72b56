// The key router of the UI thread: passes keys to the listener that holds its
// focus. It exists between the first Create and the last Release on that thread.
#pragma once

#include "toolkit/core/ThreadSingleton.h"

#include <cstdint>

namespace sorrel::toolkit {

class KeyListener;

class KeyRouter : public ThreadSingleton<KeyRouter> {
public:
    virtual ~KeyRouter() = default;
    KeyRouter(const KeyRouter&) = delete;
    KeyRouter& operator=(const KeyRouter&) = delete;

    // The focused listener's answer; false without one.
    virtual bool keyDown(std::uint32_t code, std::uint32_t data);
    virtual bool keyUp(std::uint32_t code, std::uint32_t data);
    virtual bool character(std::uint32_t code, std::uint32_t data);
    // Tells the focused listener it lost the focus, and forgets it.
    virtual void notifyFocusLost();

    // The new listener hears onKeyFocus; one that had the focus is not told.
    void setFocus(KeyListener* listener);
    // Forgets the focused listener without telling it.
    void releaseFocus() { focused_ = nullptr; }
    KeyListener* getFocus() const { return focused_; }

private:
    friend class ThreadSingleton<KeyRouter>;
    KeyRouter() = default;

    KeyListener* focused_ = nullptr;
};

} // namespace sorrel::toolkit
