/*
 * Checks the event queue's ordering and flushing rules by pushing note events that carry an id in
 * field a, recording for each one the limit passed to the dispatch that carried it out.
 * dispatchBlock calls dispatch once per sample, with the sample index as the limit, as a render
 * loop would. Dispatch stops at the first event whose time is past the limit, so later entries
 * wait behind it; endBlock makes everything pending due at the next dispatch; the 1024th push and
 * a full queue both force a flush. A producer thread pushing against a dispatching thread must
 * lose and repeat nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/EventQueue.h"

namespace {

constexpr std::uint32_t kFarFuture = 5000;

// Records which events were carried out and at which limit.
class EventQueueTest : public ::testing::Test {
protected:
    // ASSERT_TRUE inside a void helper returns only from the helper, so a rejected push fails the
    // test while the caller carries on.
    void push(std::uint32_t time, std::uint32_t id) { ASSERT_TRUE(queue.push({time, sorrel::engine::kEventNote, id, 0})); }

    void dispatchBlock(std::uint32_t frames)
    {
        for (std::uint32_t i = 0; i < frames; ++i) {
            dispatch(i);
        }
    }

    void dispatch(std::uint32_t limit)
    {
        // The recorded pair holds the dispatch limit rather than the event's own time, which is
        // how the tests see when an event ran.
        queue.dispatch(limit, [&](const sorrel::engine::Event& e) { carriedOut.emplace_back(e.a, limit); });
    }

    std::vector<std::uint32_t> ids() const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& [id, limit] : carriedOut) {
            ids.push_back(id);
        }
        return ids;
    }

    sorrel::engine::EventQueue queue;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> carriedOut; // id, limit
};

TEST_F(EventQueueTest, EventsRunAtTheirSampleInQueueOrder)
{
    push(3, 1);
    push(3, 2);
    push(5, 3);
    dispatchBlock(8);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{1, 3}, {2, 3}, {3, 5}};
    EXPECT_EQ(carriedOut, expected);
    EXPECT_EQ(queue.count(), 0u);
}

TEST_F(EventQueueTest, EventBeyondTheBlockWaitsForTheNextAndHoldsBackLaterOnes)
{
    push(10, 1);
    push(0, 2); // due earlier, but queued behind the late one
    dispatchBlock(8);
    EXPECT_TRUE(carriedOut.empty());
    EXPECT_EQ(queue.count(), 2u);

    // The next block's limits 0 to 15 reach 10 at sample 10, releasing the late event and then the
    // one queued behind it.
    dispatchBlock(16);
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{1, 10}, {2, 10}};
    EXPECT_EQ(carriedOut, expected);
}

TEST_F(EventQueueTest, AtTheBlockEndEverythingPendingFallsDueAtTheNextDispatch)
{
    push(10, 1);
    push(0xFFFFFFFFu, 2);
    push(0, 3);
    dispatchBlock(8);
    EXPECT_TRUE(carriedOut.empty());
    // endBlock makes every event already queued due, whatever its time, including the one at
    // 0xFFFFFFFF.
    queue.endBlock();

    push(5, 4); // queued for the next block: keeps its own time
    dispatchBlock(8);
    // The three held events run at the first dispatch, with limit 0 and in queue order.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{1, 0}, {2, 0}, {3, 0}, {4, 5}};
    EXPECT_EQ(carriedOut, expected);
    EXPECT_EQ(queue.count(), 0u);
}

TEST_F(EventQueueTest, OffsetsCompareUnsigned)
{
    // 0xFFFFFFFF would read as -1 under a signed comparison and run at once; compared unsigned it
    // waits until the limit equals it.
    push(0xFFFFFFFFu, 1);
    dispatchBlock(64);
    EXPECT_TRUE(carriedOut.empty());
    dispatch(0xFFFFFFFFu);
    EXPECT_EQ(ids(), std::vector<std::uint32_t>{1});
}

TEST_F(EventQueueTest, The1024thEventFlushesTheOnesPendingBeforeIt)
{
    // With ids 0 to 1021 and then 1022, 1023 events are pending, all due long after limit 0.
    for (std::uint32_t id = 0; id < 1022; ++id) {
        push(kFarFuture, id);
    }
    push(kFarFuture, 1022); // 1023 pending: still no flush
    dispatch(0);
    EXPECT_TRUE(carriedOut.empty());

    push(kFarFuture, 1023); // the 1024th
    EXPECT_EQ(queue.count(), 1024u);
    dispatch(0);

    std::vector<std::uint32_t> expected;
    for (std::uint32_t id = 0; id < 1023; ++id) {
        expected.push_back(id);
    }
    EXPECT_EQ(ids(), expected) << "all 1023 carried out at once, in order; the new one keeps its time";
    EXPECT_EQ(queue.count(), 1u);

    carriedOut.clear();
    // The survivor runs once the limit reaches its own time.
    dispatch(kFarFuture);
    EXPECT_EQ(ids(), std::vector<std::uint32_t>{1023});
}

TEST_F(EventQueueTest, AFullQueueDropsTheNewEventAndFlushesEverything)
{
    for (std::uint32_t id = 0; id < sorrel::engine::EventQueue::kCapacity; ++id) {
        push(kFarFuture, id);
    }
    // With kCapacity events queued, the next push fails and its event is dropped, yet a flush of
    // everything queued is armed, as the following dispatch at limit 0 shows.
    EXPECT_FALSE(queue.push({0, sorrel::engine::kEventNote, 9999, 0}));
    dispatch(0);
    ASSERT_EQ(carriedOut.size(), sorrel::engine::EventQueue::kCapacity);
    // The last recorded id being kCapacity - 1 confirms that id 9999 never entered the queue.
    EXPECT_EQ(carriedOut.back().first, sorrel::engine::EventQueue::kCapacity - 1);
    EXPECT_EQ(queue.count(), 0u);
}

TEST_F(EventQueueTest, ClearDiscardsPendingEventsAndAPendingFlush)
{
    for (std::uint32_t id = 0; id < 1024; ++id) {
        push(kFarFuture, id);
    }
    // clear must also cancel the flush armed by the 1024th push, so a later far-future event stays
    // queued.
    queue.clear();
    EXPECT_EQ(queue.count(), 0u);
    push(kFarFuture, 7);
    dispatch(0);
    EXPECT_TRUE(carriedOut.empty());
    EXPECT_EQ(queue.count(), 1u);
}

TEST(EventQueueThreads, ConcurrentPushAndDispatchLoseAndRepeatNothing)
{
    constexpr std::uint32_t kEvents = 200000;
    sorrel::engine::EventQueue queue;
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        for (std::uint32_t id = 0; id < kEvents && !stop; ++id) {
            // A failed push on a full queue is retried after yielding; stop lets the producer quit
            // if the consumer gives up.
            while (!queue.push({0, sorrel::engine::kEventNote, id, 0}) && !stop) {
                std::this_thread::yield();
            }
        }
    });

    std::uint32_t next = 0;
    bool inOrder = true;
    // Bounded so that a broken queue fails instead of hanging. An empty pass
    // yields, so that a starved producer on a busy machine gets to run.
    for (long attempt = 0; next < kEvents && attempt < 10'000'000; ++attempt) {
        const std::uint32_t before = next;
        queue.dispatch(0, [&](const sorrel::engine::Event& e) {
            // Ids must arrive exactly as 0, 1, 2 and so on; any gap, repeat or reordering clears
            // inOrder for good.
            inOrder = inOrder && e.a == next;
            ++next;
        });
        if (next == before) {
            std::this_thread::yield();
        }
    }
    stop = true;
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next, kEvents);
    EXPECT_EQ(queue.count(), 0u);
}

} // namespace
