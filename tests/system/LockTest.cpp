// The locks: the semaphore the instance and the editors' idle work share (permits are counted,
// a taker waits for a permit another thread gives back, try_lock never waits) and the
// recursive mutex.
#include "system/Mutex.h"
#include "system/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using sorrel::system::Semaphore;

TEST(Semaphore, CountsPermitsAndTryLockNeverWaits)
{
    Semaphore two(2);
    EXPECT_TRUE(two.try_lock());
    EXPECT_TRUE(two.try_lock());
    EXPECT_FALSE(two.try_lock());
    two.unlock();
    EXPECT_TRUE(two.try_lock());
}

TEST(Semaphore, ATakerWaitsUntilAnotherThreadGivesThePermitBack)
{
    Semaphore lock(1);
    lock.lock();
    std::atomic<bool> taken{false};
    std::thread taker([&] {
        lock.lock();
        taken = true;
        lock.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(taken.load());
    lock.unlock();
    taker.join();
    EXPECT_TRUE(taken.load());
    EXPECT_TRUE(lock.try_lock());
}

TEST(Mutex, TheHolderMayTakeItAgain)
{
    sorrel::system::Mutex mutex;
    mutex.lock();
    mutex.lock();
    std::atomic<bool> taken{false};
    std::thread other([&] {
        mutex.lock();
        taken = true;
        mutex.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(taken);
    mutex.unlock();
    EXPECT_FALSE(taken); // still held once
    mutex.unlock();
    other.join();
    EXPECT_TRUE(taken);
}

} // namespace
