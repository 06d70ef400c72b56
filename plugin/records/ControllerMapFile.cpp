#include "plugin/records/ControllerMapFile.h"

#include "toolkit/platform/posix/File.h"
#include "plugin/records/BigEndian.h"

#include <algorithm>

namespace sorrel {

namespace {

constexpr std::int32_t kMagic = 0x636D6170; // "cmap"
constexpr std::int32_t kRestSize = 152;
// Versions that wrote their headers in little-endian order.
constexpr std::int32_t kLittleEndianVersions[] = {0x01020100, 0x01010900};

enum HeaderField : std::size_t {
    kMagicAt = 0,
    kSizeAt = 4,
    kVersionAt = 8,
    kIdAt = 16,
    kIdVersionAt = 20,
};

using Bytes = std::array<std::uint8_t, ControllerMapFile::kFileSize>;

void putField(Bytes& bytes, std::size_t at, std::int32_t value)
{
    sorrel::putBigEndian(bytes.data() + at, static_cast<std::uint32_t>(value));
}

std::int32_t fieldAt(const Bytes& bytes, std::size_t at, bool littleEndian)
{
    const std::uint32_t bits = sorrel::readBigEndian(bytes.data() + at);
    return static_cast<std::int32_t>(littleEndian ? __builtin_bswap32(bits) : bits);
}

} // namespace

bool ControllerMapFile::write(sorrel::toolkit::posix::File& file, const Map& map, std::int32_t pluginId, std::int32_t version)
{
    Bytes bytes{};
    putField(bytes, kMagicAt, kMagic);
    putField(bytes, kSizeAt, kRestSize);
    putField(bytes, kVersionAt, version);
    putField(bytes, kIdAt, pluginId);
    putField(bytes, kIdVersionAt, version);
    std::copy(map.begin(), map.end(), bytes.begin() + kMapOffset);
    return file.write(bytes.data(), bytes.size()) == bytes.size();
}

std::optional<ControllerMapFile::Map> ControllerMapFile::read(sorrel::toolkit::posix::File& file, const IdCheck& isAcceptedId)
{
    Bytes bytes{};
    if (file.read(bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;

    const std::int32_t littleVersion = fieldAt(bytes, kVersionAt, true);
    const bool littleEndian =
        std::find(std::begin(kLittleEndianVersions), std::end(kLittleEndianVersions), littleVersion) !=
            std::end(kLittleEndianVersions) ||
        isAcceptedId(fieldAt(bytes, kIdAt, true));
    if (fieldAt(bytes, kMagicAt, littleEndian) != kMagic || fieldAt(bytes, kSizeAt, littleEndian) != kRestSize ||
        !isAcceptedId(fieldAt(bytes, kIdAt, littleEndian)))
        return std::nullopt;

    Map map{};
    std::copy_n(bytes.begin() + kMapOffset, kEntries, map.begin());
    return map;
}

} // namespace sorrel
