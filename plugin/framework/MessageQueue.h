// A fixed ring of plain messages from one thread to another: one producer and one
// consumer at a time, neither of which ever waits or allocates. Messages are
// copied in and out by value, so nothing points into the producer's memory.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace sorrel::plugin {

template <typename Message, std::uint32_t Capacity>
class MessageQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity must be a power of two");

public:
    // Producer side. A full queue drops the message and answers false; the next
    // drain reports the loss, so that the consumer can catch up another way.
    bool push(const Message& message)
    {
        const std::uint32_t position = written_.load(std::memory_order_relaxed);
        if (position - read_.load(std::memory_order_acquire) >= Capacity) {
            lost_.store(true, std::memory_order_relaxed);
            return false;
        }
        slots_[position & (Capacity - 1)] = message;
        written_.store(position + 1, std::memory_order_release);
        return true;
    }

    // Consumer side: take(message) for every message pushed so far, in order.
    // Answers whether any were dropped since the last drain.
    template <typename Take>
    bool drain(Take take)
    {
        std::uint32_t position = read_.load(std::memory_order_relaxed);
        const std::uint32_t end = written_.load(std::memory_order_acquire);
        for (; position != end; ++position) {
            const Message message = slots_[position & (Capacity - 1)];
            // The slot is free again before the consumer spends time on it.
            read_.store(position + 1, std::memory_order_release);
            take(message);
        }
        return lost_.exchange(false, std::memory_order_relaxed);
    }

private:
    std::array<Message, Capacity> slots_{};
    std::atomic<std::uint32_t> written_{0};
    std::atomic<std::uint32_t> read_{0};
    std::atomic<bool> lost_{false};
};

} // namespace sorrel::plugin
