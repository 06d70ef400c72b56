// A recursive mutex: the thread that holds it may take it again.
#pragma once

#include <mutex>

namespace sorrel::system {

class Mutex {
public:
    Mutex() = default;
    virtual ~Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    // lock/unlock, so std::lock_guard takes it too.
    void lock() { mutex_.lock(); }
    void unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};

} // namespace sorrel::system
