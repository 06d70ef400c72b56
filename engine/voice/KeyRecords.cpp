/*
 * Keeps the records on two lists linked by record number. A record moves by being unlinked with
 * its known predecessor and appended at the tail, so a caller that removes a record while walking
 * a list must pass the record before it.
 */
#include "engine/voice/KeyRecords.h"

namespace sorrel::engine {

void KeyRecords::rebuild(int count)
{
    active_ = {};
    free_ = {};
    // All 32 records are reset with index equal to their number, but only the first count are
    // listed; the rest stay out of both lists.
    for (int record = 0; record < kCount; ++record) {
        records_[record] = KeyRecord{};
        records_[record].index = record;
    }
    for (int record = 0; record < count; ++record) {
        append(free_, record);
    }
}

int KeyRecords::takeOldest()
{
    // The active list must not be empty, since its head is unlinked without a check.
    const int record = active_.head;
    unlink(active_, record, kNone);
    append(active_, record);
    return record;
}

int KeyRecords::findActive(int key, int& predecessor) const
{
    predecessor = kNone;
    for (int record = active_.head; record != kNone; predecessor = record, record = records_[record].next) {
        if (records_[record].key == key) {
            return record;
        }
    }
    return kNone;
}

void KeyRecords::freeSlots(int record, int predecessor)
{
    unlink(active_, record, predecessor);
    append(free_, record);
}

void KeyRecords::append(KeyList& list, int record)
{
    records_[record].next = kNone;
    if (list.empty()) {
        list.head = record;
    } else {
        records_[list.tail].next = record;
    }
    list.tail = record;
}

void KeyRecords::unlink(KeyList& list, int record, int predecessor)
{
    const int next = records_[record].next;
    if (predecessor == kNone) {
        list.head = next;
    } else {
        records_[predecessor].next = next;
    }
    if (list.tail == record) {
        list.tail = predecessor;
    }
    records_[record].next = kNone;
}

} // namespace sorrel::engine
