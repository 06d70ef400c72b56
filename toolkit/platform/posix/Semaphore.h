// Counting semaphore used as a lock; one permit makes it an instance lock.
#pragma once

#include <semaphore>

namespace sorrel::toolkit::posix {

class Semaphore {
public:
    explicit Semaphore(int initialCount = 1) : semaphore_(initialCount) {}
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void lock() { semaphore_.acquire(); }
    void unlock() { semaphore_.release(); }
    bool try_lock() { return semaphore_.try_acquire(); }

private:
    std::counting_semaphore<32767> semaphore_;
};

} // namespace sorrel::toolkit::posix
