// Marks a region that touches windows, layers or focus. All of them belong to the
// editor's UI thread, so the scope takes no lock.
#pragma once

namespace sorrel::toolkit {

class UiLock {
public:
    // Not defaulted: a scope object must not read as an unused variable.
    UiLock() {}
    ~UiLock() {}
    UiLock(const UiLock&) = delete;
    UiLock& operator=(const UiLock&) = delete;
};

} // namespace sorrel::toolkit
