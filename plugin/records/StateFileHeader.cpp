/*
 * Lays out and checks the fixed-size big-endian header that comes before a chunk in a program or
 * bank state file. build fills a zeroed buffer of size(program) bytes with the magic words, the
 * format and effect versions, the plug-in id, up to 16 name bytes for a program, and the chunk
 * size in the last four bytes. parse reads back the magics and the id, and returns that size.
 */
#include "plugin/records/StateFileHeader.h"

#include "plugin/records/BigEndian.h"

#include <cstring>

namespace sorrel {

namespace {

constexpr std::uint32_t kChunkMagic = 0x43636E4B;   // 'CcnK'
constexpr std::uint32_t kProgramChunk = 0x46504368; // 'FPCh'
constexpr std::uint32_t kBankChunk = 0x46424368;    // 'FBCh'
constexpr std::uint32_t kFormatVersion = 1;
constexpr std::uint32_t kFxVersion = 1;
constexpr std::size_t kProgramNameLength = 16;

// Byte offsets of 32-bit big-endian fields within either header.
enum Field : std::size_t {
    kChunkMagicAt = 0,
    kFxMagicAt = 8,
    kVersionAt = 12,
    kIdAt = 16,
    kFxVersionAt = 20,
    kProgramNameAt = 28,
};

void put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    sorrel::putBigEndian(bytes.data() + at, value);
}

std::uint32_t get(const std::uint8_t* bytes, std::size_t at) { return sorrel::readBigEndian(bytes + at); }

} // namespace

std::vector<std::uint8_t> StateFileHeader::build(bool program, std::int32_t pluginId, const char* programName,
                                                       std::uint32_t chunkSize)
{
    // Starts zeroed, so unused bytes and the name's padding are zero.
    std::vector<std::uint8_t> bytes(size(program), 0);
    put(bytes, kChunkMagicAt, kChunkMagic);
    put(bytes, kFxMagicAt, program ? kProgramChunk : kBankChunk);
    put(bytes, kVersionAt, kFormatVersion);
    put(bytes, kIdAt, static_cast<std::uint32_t>(pluginId));
    put(bytes, kFxVersionAt, kFxVersion);
    // A null name or a bank header leaves the name area zero. strnlen keeps the copy to at most 16
    // bytes.
    if (program && programName != nullptr)
        std::memcpy(bytes.data() + kProgramNameAt, programName, strnlen(programName, kProgramNameLength));
    // The size sits in the last four bytes: at 56 in a program header and at 156 in a bank header.
    put(bytes, bytes.size() - 4, chunkSize);
    return bytes;
}

std::optional<std::uint32_t> StateFileHeader::parse(const std::uint8_t* header, bool program,
                                                          const IdCheck& isAcceptedId)
{
    // The caller must supply size(program) readable bytes. The version fields are not checked, and
    // the id check runs only after both magics match.
    if (header == nullptr || get(header, kChunkMagicAt) != kChunkMagic ||
        get(header, kFxMagicAt) != (program ? kProgramChunk : kBankChunk) ||
        !isAcceptedId(static_cast<std::int32_t>(get(header, kIdAt))))
        return std::nullopt;
    return get(header, size(program) - 4);
}

} // namespace sorrel
