/*
 * Writes and reads the controller-map file through one set of header offsets. encode fills a
 * zeroed array with five big-endian fields and copies the map to kMapOffset. decode first chooses
 * the header's byte order, then checks magic, size and id in that order before copying the map.
 * putField and fieldAt wrap the BigEndian.h helpers, and fieldAt swaps bytes when the header is
 * little-endian. The caller supplies the id check, so which ids are accepted is decided outside
 * this code.
 */
#include "plugin/records/ControllerMapFile.h"

#include "plugin/records/BigEndian.h"

#include <algorithm>

namespace sorrel {

namespace {

constexpr std::int32_t kMagic = 0x636D6170; // "cmap"
// The size field counts the bytes after the magic and size fields: 160 - 8 = 152.
constexpr std::int32_t kRestSize = 152;
// Versions that wrote their headers in little-endian order.
constexpr std::int32_t kLittleEndianVersions[] = {0x01020100, 0x01010900};

// Bytes 12 to 15 and 24 to 31 are left zero by encode and are never read by decode; the id-version
// field is written but not checked.
enum HeaderField : std::size_t {
    kMagicAt = 0,
    kSizeAt = 4,
    kVersionAt = 8,
    kIdAt = 16,
    kIdVersionAt = 20,
};

using Bytes = ControllerMapFile::Bytes;

void putField(Bytes& bytes, std::size_t at, std::int32_t value)
{
    sorrel::putBigEndian(bytes.data() + at, static_cast<std::uint32_t>(value));
}

std::int32_t fieldAt(std::span<const std::uint8_t> bytes, std::size_t at, bool littleEndian)
{
    const std::uint32_t bits = sorrel::readBigEndian(bytes.data() + at);
    // Reading big-endian and then swapping gives the little-endian value: bytes 01 02 03 04 read
    // as 0x01020304 and swap to 0x04030201.
    return static_cast<std::int32_t>(littleEndian ? __builtin_bswap32(bits) : bits);
}

} // namespace

ControllerMapFile::Bytes ControllerMapFile::encode(const Map& map, std::int32_t pluginId, std::int32_t version)
{
    // Value-initialised, so unwritten header bytes and bytes 128 to 159 after the 96 entries stay
    // zero.
    Bytes bytes{};
    putField(bytes, kMagicAt, kMagic);
    putField(bytes, kSizeAt, kRestSize);
    putField(bytes, kVersionAt, version);
    putField(bytes, kIdAt, pluginId);
    putField(bytes, kIdVersionAt, version);
    std::copy(map.begin(), map.end(), bytes.begin() + kMapOffset);
    return bytes;
}

std::optional<ControllerMapFile::Map> ControllerMapFile::decode(std::span<const std::uint8_t> bytes,
                                                                const IdCheck& isAcceptedId)
{
    // Rejecting short input first keeps every later read inside the span.
    if (bytes.size() < kFileSize)
        return std::nullopt;

    const std::int32_t littleVersion = fieldAt(bytes, kVersionAt, true);
    // The header counts as little-endian when its version, read that way, is a listed one, or when
    // its id read that way passes the check; isAcceptedId may therefore run twice.
    const bool littleEndian =
        std::find(std::begin(kLittleEndianVersions), std::end(kLittleEndianVersions), littleVersion) !=
            std::end(kLittleEndianVersions) ||
        isAcceptedId(fieldAt(bytes, kIdAt, true));
    if (fieldAt(bytes, kMagicAt, littleEndian) != kMagic || fieldAt(bytes, kSizeAt, littleEndian) != kRestSize ||
        !isAcceptedId(fieldAt(bytes, kIdAt, littleEndian)))
        return std::nullopt;

    Map map{};
    // Only the 96 entries at offset 32 are copied; bytes 128 to 159 are ignored.
    std::copy_n(bytes.begin() + kMapOffset, kEntries, map.begin());
    return map;
}

} // namespace sorrel
