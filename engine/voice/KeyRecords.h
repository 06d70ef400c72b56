// The 32 key records and the two singly linked lists they sit in: the
// active list (keys holding a note slot, oldest first) and the free list
// (least recently freed first). Every record in use is in exactly one of
// them; links are record numbers.
#pragma once

#include <array>
#include <cstdint>

namespace sorrel::engine {

struct KeyRecord {
    std::int32_t index = 0;  // the note slot
    std::int32_t key = -1;   // -1 until a key has used the record
    std::int32_t velocity = 0;
    std::int32_t holdMark = 0; // the key went up while Hold was on
    std::int32_t next = -1;
};

struct KeyList {
    std::int32_t head = -1;
    std::int32_t tail = -1;

    bool empty() const { return head < 0; }
};

class KeyRecords {
public:
    static constexpr int kCount = 32;
    static constexpr int kNone = -1;

    // Empties both lists and puts records 0..count-1, fresh, on the free list
    // in order.
    void rebuild(int count);

    // Moves a free record to the end of the active list: the lowest-numbered
    // one that prefer(index) accepts, else the one freed longest ago. The
    // free list must not be empty.
    template <class Prefer>
    int takeFree(Prefer&& prefer);
    // Moves the oldest active record to the end of the active list.
    int takeOldest();

    // The first active record with the key, or kNone; predecessor receives
    // the record before it in the active list (kNone for the head).
    int findActive(int key, int& predecessor) const;
    // Moves an active record to the end of the free list.
    void freeSlots(int record, int predecessor);
    // Moves, in list order, every active record that shouldFree(record)
    // selects to the free list; shouldFree may act on the record first.
    template <class Select>
    void freeWhere(Select&& shouldFree);

    KeyRecord& operator[](int record) { return records_[record]; }
    const KeyRecord& operator[](int record) const { return records_[record]; }
    const KeyList& activeList() const { return active_; }
    const KeyList& freeList() const { return free_; }

private:
    void append(KeyList& list, int record);
    void unlink(KeyList& list, int record, int predecessor);

    std::array<KeyRecord, kCount> records_{};
    KeyList active_;
    KeyList free_;
};

template <class Prefer>
int KeyRecords::takeFree(Prefer&& prefer)
{
    int chosen = free_.head;
    int chosenPredecessor = kNone;
    bool found = false;
    for (int record = free_.head, predecessor = kNone; record != kNone;
         predecessor = record, record = records_[record].next) {
        const int index = records_[record].index;
        if ((!found || index < records_[chosen].index) && prefer(index)) {
            chosen = record;
            chosenPredecessor = predecessor;
            found = true;
        }
    }
    unlink(free_, chosen, chosenPredecessor);
    append(active_, chosen);
    return chosen;
}

template <class Select>
void KeyRecords::freeWhere(Select&& shouldFree)
{
    int predecessor = kNone;
    for (int record = active_.head; record != kNone;) {
        const int next = records_[record].next;
        if (shouldFree(record)) {
            freeSlots(record, predecessor);
        } else {
            predecessor = record;
        }
        record = next;
    }
}

} // namespace sorrel::engine
