// Who the instrument is: the names and numbers hosts and stored files see, and which
// host it runs in.
#pragma once

#include "plugin/instrument/Choices.h"
#include "plugin/records/RecordVersion.h"

#include <cstdint>

namespace sorrel::plugin {

namespace identity {

constexpr std::int32_t fourCharCode(const char (&text)[5])
{
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])));
}

} // namespace identity

inline constexpr const char* kEffectName = "Sorrel";
inline constexpr const char* kVendorName = "VELTA";
inline constexpr std::int32_t kVendorVersion = static_cast<std::int32_t>(sorrel::kCurrentRecordVersion);
inline constexpr std::int32_t kPluginId = identity::fourCharCode("ZOBE");
inline constexpr const char* kDefaultBankFileName = "Sorrel.fxb";
inline constexpr const char* kDefaultControllerMapFileName = "Sorrel.cmap";

// Files of the earlier release carry its identifier and load as ours.
constexpr bool isAcceptedPluginId(std::int32_t id) { return id == kPluginId || id == identity::fourCharCode("wq3 "); }

// Which host a product string names: OrchardHub, this instrument's own stand-alone
// host, or any other.
HostKind recogniseHost(const char* product);

} // namespace sorrel::plugin
