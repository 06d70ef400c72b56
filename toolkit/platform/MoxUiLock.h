// Marks a region that touches windows, layers or focus. All of them belong to the
// editor's UI thread, so the scope takes no lock.
#pragma once

class CMoxUiLock {
public:
    // Not defaulted: a scope object must not read as an unused variable.
    CMoxUiLock() {}
    ~CMoxUiLock() {}
    CMoxUiLock(const CMoxUiLock&) = delete;
    CMoxUiLock& operator=(const CMoxUiLock&) = delete;
};
