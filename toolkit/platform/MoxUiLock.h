// Marks a region that touches windows, layers or focus. All of them belong to the
// editor's UI thread, so the scope takes no lock.
#pragma once

class CMoxUiLock {
public:
    CMoxUiLock() = default;
    CMoxUiLock(const CMoxUiLock&) = delete;
    CMoxUiLock& operator=(const CMoxUiLock&) = delete;
};
