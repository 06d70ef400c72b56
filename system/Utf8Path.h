// std::filesystem paths from and to our UTF-8 strings. On Windows a path made from
// a char string reads it in the user's code page; as char8_t it is read as UTF-8.
#pragma once

#include <filesystem>
#include <string>

namespace sorrel::system {

// Throws std::filesystem::filesystem_error on Windows when the text is not UTF-8.
inline std::filesystem::path utf8Path(const std::string& utf8)
{
    return std::u8string(utf8.begin(), utf8.end());
}

inline std::string utf8String(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace sorrel::system
