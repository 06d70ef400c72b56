// Drag and drop onto windows, layers and controls. No window registers as a drop
// target, so nothing calls these: every drop is refused.
#pragma once

#include <cstdint>

class CMoxDragListener {
public:
    virtual ~CMoxDragListener() = default;
    virtual bool OnDragEnter(const void*, const void*, int, int, std::uint32_t, std::uint32_t*) { return false; }
    virtual bool OnDragOver(const void*, const void*, int, int, std::uint32_t, std::uint32_t*) { return false; }
    virtual void OnDragLeave(const void*) {}
    virtual bool OnDrop(const void*, const void*, int, int, std::uint32_t, std::uint32_t*) { return false; }
};
