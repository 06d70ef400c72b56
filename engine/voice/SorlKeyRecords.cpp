/*
 * Keeps the key records on two singly linked lists threaded through each record's next field, so
 * taking, stealing and freeing a record only relinks it. Append and Unlink do all the list surgery
 * for the public calls.
 */
#include "engine/voice/SorlKeyRecords.h"

void CSorlKeyRecords::Rebuild(int count)
{
    // All kCount records are reset with index fixed to their position, even those past count,
    // which stay off both lists.
    active_ = {};
    free_ = {};
    for (int record = 0; record < kCount; ++record) {
        records_[record] = SorlKeyRecord{};
        records_[record].index = record;
    }
    for (int record = 0; record < count; ++record) {
        Append(free_, record);
    }
}

int CSorlKeyRecords::TakeOldest()
{
    const int record = active_.head;
    // Unlinking the head and appending it again makes the stolen record the newest, so the next
    // steal takes the next oldest; a lone active record ends up as head and tail again.
    Unlink(active_, record, kNone);
    Append(active_, record);
    return record;
}

int CSorlKeyRecords::FindActive(int key, int& predecessor) const
{
    predecessor = kNone;
    for (int record = active_.head; record != kNone; predecessor = record, record = records_[record].next) {
        if (records_[record].key == key) {
            return record;
        }
    }
    return kNone;
}

void CSorlKeyRecords::Free(int record, int predecessor)
{
    Unlink(active_, record, predecessor);
    Append(free_, record);
}

void CSorlKeyRecords::Append(SorlKeyList& list, int record)
{
    records_[record].next = kNone;
    if (list.Empty()) {
        list.head = record;
    } else {
        records_[list.tail].next = record;
    }
    list.tail = record;
}

void CSorlKeyRecords::Unlink(SorlKeyList& list, int record, int predecessor)
{
    const int next = records_[record].next;
    if (predecessor == kNone) {
        list.head = next;
    } else {
        records_[predecessor].next = next;
    }
    // Removing the tail makes its predecessor the tail; kNone for a one-record list, which leaves
    // both ends kNone.
    if (list.tail == record) {
        list.tail = predecessor;
    }
    records_[record].next = kNone;
}
