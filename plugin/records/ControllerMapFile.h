// The 160-byte controller-map file (.cmap): a header written big-endian and map
// entries 0 to 95. Older files with little-endian header fields are read too.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace sorrel {

class ControllerMapFile {
public:
    static constexpr std::size_t kFileSize = 160;
    static constexpr std::size_t kMapOffset = 32;
    static constexpr std::size_t kEntries = 96;

    using Map = std::array<std::uint8_t, kEntries>;
    using Bytes = std::array<std::uint8_t, kFileSize>;
    using IdCheck = std::function<bool(std::int32_t)>;

    // The whole file.
    static Bytes encode(const Map& map, std::int32_t pluginId, std::int32_t version);

    // The map of a valid file, or nothing for a short file or a wrong magic, size or id;
    // bytes after the first kFileSize are not looked at.
    static std::optional<Map> decode(std::span<const std::uint8_t> bytes, const IdCheck& isAcceptedId);
};

} // namespace sorrel
