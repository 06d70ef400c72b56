// 32-bit fields with the most significant byte first, as the headers of
// .fxp, .fxb and .cmap files store them.
#pragma once

#include <cstdint>

namespace sorrel {

inline void putBigEndian(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

inline std::uint32_t readBigEndian(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | at[i];
    return value;
}

} // namespace sorrel
