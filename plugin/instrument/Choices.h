// Named choices that the instrument's operations and notices take in place of bools.
#pragma once

#include <cstdint>

namespace sorrel::plugin {

// Named two- or three-way choices that the instrument's operations and notices take, each stored
// in one byte, so that a call reads as Force::Yes or Mixing::Replace rather than a bare true or
// false; HostKind alone has a third case.
enum class Force : std::uint8_t { No, Yes };
enum class Mixing : std::uint8_t { Accumulate, Replace };
enum class StateKind : std::uint8_t { Bank, Program };
enum class Edited : std::uint8_t { No, Yes };
enum class Updates : std::uint8_t { Running, Suspended };
enum class Redraw : std::uint8_t { Later, Now };
enum class ReadMode : std::uint8_t { CheckOnly, Apply };
enum class Remember : std::uint8_t { No, Yes };
enum class Scope : std::uint8_t { PerUser, AllUsers };
enum class Visibility : std::uint8_t { Hidden, Shown };
enum class WriteMode : std::uint8_t { Off, On };
enum class TempoRefresh : std::uint8_t { IfChanged, Always };
enum class HostKind : std::uint8_t { Other, OrchardHub, Standalone };

} // namespace sorrel::plugin
