// Counting semaphore used as a lock; one permit makes it an instance lock. There is no mutex
// behind it, and taking and giving back a free permit makes no system call (the library's
// semaphore wakes the kernel on every release, which the audio thread and the editor's tick
// must not pay): only a thread that waits sleeps, and only then is it woken.
#pragma once

#include <atomic>

namespace sorrel::system {

class Semaphore {
public:
    explicit Semaphore(int initialCount = 1) : permits_(initialCount) {}
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void lock()
    {
        while (!try_lock()) {
            // Counted before the permits are read again, so that a release either sees this
            // waiter or leaves a permit that the read finds (both are sequentially consistent).
            waiting_.fetch_add(1);
            permits_.wait(0);
            waiting_.fetch_sub(1);
        }
    }

    void unlock()
    {
        permits_.fetch_add(1);
        if (waiting_.load() > 0)
            permits_.notify_one();
    }

    bool try_lock()
    {
        int permits = permits_.load();
        while (permits > 0)
            if (permits_.compare_exchange_weak(permits, permits - 1))
                return true;
        return false;
    }

private:
    std::atomic<int> permits_;
    std::atomic<int> waiting_{0};
};

} // namespace sorrel::system
