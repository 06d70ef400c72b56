// A recursive mutex: the thread that holds it may take it again.
#pragma once

#include <mutex>

class CMoxMutex {
public:
    CMoxMutex() = default;
    virtual ~CMoxMutex() = default;
    CMoxMutex(const CMoxMutex&) = delete;
    CMoxMutex& operator=(const CMoxMutex&) = delete;

    bool Lock()
    {
        mutex_.lock();
        return true;
    }
    void Unlock() { mutex_.unlock(); }
    // For std::lock_guard.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
