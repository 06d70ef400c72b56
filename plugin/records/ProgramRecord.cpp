/*
 * Gives the program record its accessors. A parameter index is turned into a slot of the values
 * array through the descriptor table's byte offset. Values and name bytes are read and written
 * through std::atomic_ref with relaxed order, so a reader on another thread sees each float or
 * character whole. assign copies the header and reserved areas with memcpy, and copies the values
 * and name element by element as atomics. initProgram builds the factory record through setName
 * and setValue.
 */
#include "plugin/records/ProgramRecord.h"

#include "plugin/records/ParameterTable.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace sorrel {
namespace {

// All bits set, so it can never equal a real array index.
constexpr std::size_t kNoValue = ~std::size_t{0};
// Relaxed order makes each element atomic on its own, with no order between elements. A concurrent
// reader may therefore see some values old and others new.
constexpr auto kRelaxed = std::memory_order_relaxed;

// Position of the parameter's value in ProgramRecord::values, or kNoValue when it has none.
std::size_t valueSlot(int index)
{
    // Checked before parameterDescriptor is called, so that lookup only ever sees indices 0 to
    // kParameterCount - 1.
    if (index < 0 || index >= kParameterCount)
        return kNoValue;
    const auto offset = static_cast<std::size_t>(parameterDescriptor(index).offset);
    // Only aligned offsets whose whole float lies in the 48-344 range map to a slot. Offset 48
    // gives slot 0 and offset 224 gives (224 - 48) / 4 = 44. Offset 344 fails because 344 + 4 >
    // 344, and offset 50 fails the alignment test.
    const bool stored = offset >= kParameterValuesOffset && offset + sizeof(float) <= kParameterValuesEnd &&
                        offset % sizeof(float) == 0;
    return stored ? (offset - kParameterValuesOffset) / sizeof(float) : kNoValue;
}

// C++20 std::atomic_ref takes a non-const reference, hence the cast; the load itself writes
// nothing.
char loadChar(const char& c) { return std::atomic_ref<char>(const_cast<char&>(c)).load(kRelaxed); }

void storeChar(char& c, char value) { std::atomic_ref<char>(c).store(value, kRelaxed); }

} // namespace

float ProgramRecord::value(int index) const
{
    const std::size_t slot = valueSlot(index);
    // An index with no slot reads as 0.0, never touching the array.
    return slot != kNoValue ? std::atomic_ref<float>(const_cast<float&>(values[slot])).load(kRelaxed) : 0.0f;
}

void ProgramRecord::setValue(int index, float newValue)
{
    if (const std::size_t slot = valueSlot(index); slot != kNoValue)
        std::atomic_ref<float>(values[slot]).store(newValue, kRelaxed);
}

std::string_view ProgramRecord::name() const
{
    // The search stops after 23 bytes, so a field with no terminator still yields at most 23
    // characters. The view reads the bytes plainly, not as atomics.
    const auto* end = std::find(nameBytes, nameBytes + kProgramNameMaxLength, '\0');
    return {nameBytes, static_cast<std::size_t>(end - nameBytes)};
}

void ProgramRecord::copyName(char* text, std::size_t size) const
{
    // With no room even for the terminator, nothing is written.
    if (size == 0)
        return;
    std::size_t length = 0;
    // Stops at size - 1 to leave room for the terminator, at 23, or at the first zero. With size 8
    // and "Init Program" stored, it copies "Init Pr", 7 characters, and then a zero.
    for (; length + 1 < size && length < kProgramNameMaxLength; ++length) {
        const char c = loadChar(nameBytes[length]);
        if (c == '\0')
            break;
        text[length] = c;
    }
    // The loop leaves length at most size - 1, so this write stays inside text.
    text[length] = '\0';
}

void ProgramRecord::setName(std::string_view newName)
{
    // Writes all 24 bytes, so characters of a longer earlier name are cleared. Byte 23 is always
    // zero, because at most 23 characters are copied.
    for (std::size_t i = 0; i < kProgramNameSize; ++i)
        storeChar(nameBytes[i], i < std::min(newName.size(), kProgramNameMaxLength) ? newName[i] : '\0');
}

void ProgramRecord::assign(const ProgramRecord& other)
{
    // A self-copy would hand memcpy overlapping source and destination, so it returns first.
    if (&other == this)
        return;
    // The fields around the values and the name are read only by the writer.
    const auto copyBytes = [&](std::size_t from, std::size_t to) {
        std::memcpy(reinterpret_cast<unsigned char*>(this) + from, reinterpret_cast<const unsigned char*>(&other) + from,
                    to - from);
    };
    // Copies three plain ranges: the header up to the name, reserved1 up to the values, and
    // everything from reserved2 to the end, chord memory included.
    copyBytes(0, offsetof(ProgramRecord, nameBytes));
    copyBytes(offsetof(ProgramRecord, reserved1), offsetof(ProgramRecord, values));
    copyBytes(offsetof(ProgramRecord, reserved2), sizeof(ProgramRecord));
    // Each float is stored as an atomic, so a concurrent reader never sees a torn value.
    for (std::size_t i = 0; i < std::size(values); ++i)
        std::atomic_ref<float>(values[i]).store(other.values[i], kRelaxed);
    for (std::size_t i = 0; i < kProgramNameSize; ++i)
        storeChar(nameBytes[i], other.nameBytes[i]);
}

ProgramRecord initProgram()
{
    ProgramRecord record;
    record.magic = kProgramMagic;
    // 2040 is the record size, 2048, less 8 bytes.
    record.restSize = kProgramRestSize;
    record.version = static_cast<std::int32_t>(kCurrentRecordVersion);
    record.setName("Init Program");
    // Runs over every index; setValue ignores indices without a slot.
    for (int index = 0; index < kParameterCount; ++index)
        record.setValue(index, parameterInfo(index).defaultValue);
    return record;
}

} // namespace sorrel
