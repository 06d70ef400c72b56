// Receives the keys that the key router passes on while it holds the focus.
#pragma once

#include <cstdint>

class CMoxKey;

class CMoxKeyListener {
public:
    virtual ~CMoxKeyListener() = default;
    virtual bool OnKeyDown(CMoxKey*, std::uint32_t, std::uint32_t) { return false; }
    virtual bool OnKeyUp(CMoxKey*, std::uint32_t, std::uint32_t) { return false; }
    virtual bool OnChar(CMoxKey*, std::uint32_t, std::uint32_t) { return false; }
    // After the listener became the key router's focus.
    virtual void OnKeyFocus(CMoxKey*) {}
    // When the router's release took the focus from it.
    virtual void OnKeyFocusLost(CMoxKey*) {}
};
