// The few file calls that differ between systems. Paths are UTF-8 on every system;
// Windows takes them as UTF-16 at the call, so any name opens, not only those of the
// user's code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace sorrel::system {

// fopen with a C mode string ("rb", "r+"); null when it cannot be opened.
std::FILE* openStream(const char* path, const char* mode);
// fseek and ftell with 64-bit offsets; whence is SEEK_SET, SEEK_CUR or SEEK_END.
bool seekStream(std::FILE* stream, std::int64_t offset, int whence);
bool tellStream(std::FILE* stream, std::int64_t& position);

// Size of a regular file; false for a folder or a missing file.
bool regularFileSize(const char* path, std::int64_t& size);
// Makes one folder; true also when it is there already.
bool makeFolder(const char* path);

bool isPathSeparator(char c);
// Length of the part of an absolute path that names its root ("/", "C:\", "\\server\share\"),
// which no folder creation can make; 0 for a relative path.
std::size_t rootLength(const char* path);

} // namespace sorrel::system
