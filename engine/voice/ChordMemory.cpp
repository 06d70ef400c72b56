/*
 * Holds a chord shape as offsets from its lowest note. capture turns keys and velocities into a
 * sorted shape and stores its first notes entries. load and save move the store in and out as
 * 8-byte records, and refresh copies stored entries into the working copy. Stored entries are int8
 * and working entries int32, so values are narrowed whenever they are stored.
 */
#include "engine/voice/ChordMemory.h"

#include <algorithm>
#include <utility>

namespace sorrel::engine {

namespace {

constexpr int kVelocityByte = 1;

} // namespace

ChordMemory::ChordMemory()
{
    // Offset 0 is the key itself; the other 127 stored entries keep their kEmpty default, so
    // refresh(1) gives exactly one sounding working entry.
    stored_[0] = {0, 0};
    refresh(1);
}

void ChordMemory::load(const void* source, std::int32_t count)
{
    if (source == nullptr || count < 1) {
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(source);
    // Stored entries past count keep their previous values, and the working copy is untouched
    // until refresh.
    const int entries = std::min<std::int32_t>(count, kEntries);
    for (int i = 0; i < entries; ++i) {
        const unsigned char* entry = bytes + i * kExternalStride;
        stored_[i] = {static_cast<std::int8_t>(entry[0]), static_cast<std::int8_t>(entry[kVelocityByte])};
    }
}

std::int32_t ChordMemory::save(void* destination) const
{
    if (destination == nullptr) {
        return 0;
    }
    auto* bytes = static_cast<unsigned char*>(destination);
    for (int i = 0; i < kEntries; ++i) {
        unsigned char* entry = bytes + i * kExternalStride;
        entry[0] = static_cast<unsigned char>(stored_[i].offset);
        entry[kVelocityByte] = static_cast<unsigned char>(stored_[i].velocity);
    }
    return kEntries;
}

void ChordMemory::refresh(int notes)
{
    for (int i = 0; i < kWorkingEntries; ++i) {
        working_[i] = i < notes ? stored(i) : Entry{};
    }
}

void ChordMemory::capture(const std::int32_t* keys, const std::int32_t* velocities, int count, int notes)
{
    // The first of several equally low keys sets the velocity reference.
    int lowest = 0;
    for (int i = 1; i < count; ++i) {
        if (keys[i] < keys[lowest]) {
            lowest = i;
        }
    }
    for (int i = 0; i < kWorkingEntries; ++i) {
        // Example: keys 64, 60, 67 with velocities 100, 90, 80 give {4, 10}, {0, 0}, {7, -10},
        // which sort to {0, 0}, {4, 10}, {7, -10}.
        working_[i] = i < count ? Entry{keys[i] - keys[lowest], velocities[i] - velocities[lowest]} : Entry{};
    }
    sortWorking(count);
    for (int i = 0; i < kEntries; ++i) {
        const Entry entry = i < notes ? working_[i] : Entry{};
        stored_[i] = {static_cast<std::int8_t>(entry.offset), static_cast<std::int8_t>(entry.velocity)};
    }
}

void ChordMemory::sortWorking(int count)
{
    // Selection sort: the first of several equal smallest offsets is taken,
    // and only a strictly smaller one is swapped in.
    for (int i = 0; i + 1 < count; ++i) {
        int smallest = i + 1;
        for (int j = i + 2; j < count; ++j) {
            if (working_[j].offset < working_[smallest].offset) {
                smallest = j;
            }
        }
        if (working_[smallest].offset < working_[i].offset) {
            std::swap(working_[i], working_[smallest]);
        }
    }
}

} // namespace sorrel::engine
