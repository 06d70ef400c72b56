/*
 * Keeps the ring's free-running positions: push writes at the write position masked to the
 * capacity and publishes it with a release store, the consumer reads it with acquire loads, and
 * clear moves the read position up to the write position.
 */
#include "engine/core/EventQueue.h"

#include <cstdint>

namespace sorrel::engine {

bool EventQueue::push(const Event& event)
{
    const std::uint32_t written = written_.load(std::memory_order_relaxed);
    // The unsigned difference stays correct after the positions wrap past 2^32.
    const std::uint32_t pending = written - read_.load(std::memory_order_acquire);

    // With 1023 pending, a flush of all of them is marked and the new event still takes the last
    // free place; with 1024 pending, the flush is marked but the event is dropped.
    if (pending > kFlushAbove) {
        flushUntil_.store(written, std::memory_order_relaxed);
        flushDue_.store(true, std::memory_order_release);
    }
    if (pending >= kCapacity) {
        return false;
    }
    entries_[written & kMask] = event;
    written_.store(written + 1, std::memory_order_release);
    return true;
}

std::uint32_t EventQueue::nextTime() const
{
    const std::uint32_t read = read_.load(std::memory_order_relaxed);
    if (read == written_.load(std::memory_order_acquire)) {
        // No sample offset is larger than this, so an empty queue never ends a span early.
        return UINT32_MAX;
    }
    return entries_[read & kMask].time;
}

void EventQueue::endBlock()
{
    overdueUntil_ = written_.load(std::memory_order_acquire);
}

void EventQueue::clear()
{
    read_.store(written_.load(std::memory_order_acquire), std::memory_order_release);
    flushDue_.store(false, std::memory_order_relaxed);
}

std::uint32_t EventQueue::count() const
{
    return written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire);
}

} // namespace sorrel::engine
