// The lock the instance and the editors' idle work share: permits are counted, a taker waits
// for a permit another thread gives back, and try_lock never waits.
#include "toolkit/platform/posix/Semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using sorrel::toolkit::posix::Semaphore;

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

} // namespace
