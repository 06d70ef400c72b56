// Receives the keys that the key router passes on while it holds the focus.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

class KeyRouter;

class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual bool onKeyDown(KeyRouter*, std::uint32_t, std::uint32_t) { return false; }
    virtual bool onKeyUp(KeyRouter*, std::uint32_t, std::uint32_t) { return false; }
    virtual bool onChar(KeyRouter*, std::uint32_t, std::uint32_t) { return false; }
    // After the listener became the key router's focus.
    virtual void onKeyFocus(KeyRouter*) {}
    // When the router's release took the focus from it.
    virtual void onKeyFocusLost(KeyRouter*) {}
};

} // namespace sorrel::toolkit
