// Drag and drop onto windows, layers and controls. No window registers as a drop
// target, so nothing calls these: every drop is refused.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

class DragListener {
public:
    virtual ~DragListener() = default;
    virtual bool onDragEnter(const void*, const void*, int, int, std::uint32_t, std::uint32_t*) { return false; }
    virtual bool onDragOver(const void*, const void*, int, int, std::uint32_t, std::uint32_t*) { return false; }
    virtual void onDragLeave(const void*) {}
    virtual bool onDrop(const void*, const void*, int, int, std::uint32_t, std::uint32_t*) { return false; }
};

} // namespace sorrel::toolkit
