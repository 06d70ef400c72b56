/*
 * POSIX versions of the per-system file calls. Streams use fopen, with fseeko and ftello for
 * 64-bit offsets. stat answers size and folder checks, and mkdir makes folders. Only '/'
 * separates, and only a leading '/' counts as a root.
 */
#include "system/FileSystem.h"

#include <cerrno>
#include <sys/stat.h>

namespace sorrel::system {

namespace {

bool isFolder(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::FILE* openStream(const char* path, const char* mode) { return std::fopen(path, mode); }

bool seekStream(std::FILE* stream, std::int64_t offset, int whence)
{
    return ::fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

bool tellStream(std::FILE* stream, std::int64_t& position)
{
    const off_t at = ::ftello(stream);
    if (at < 0)
        return false;
    position = at;
    return true;
}

bool regularFileSize(const char* path, std::int64_t& size)
{
    struct stat info {};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = info.st_size;
    return true;
}

// EEXIST also occurs when a file holds the name, so isFolder makes only an existing folder count
// as success.
bool makeFolder(const char* path) { return ::mkdir(path, 0777) == 0 || (errno == EEXIST && isFolder(path)); }

bool isPathSeparator(char c) { return c == '/'; }

std::size_t rootLength(const char* path) { return path[0] == '/' ? 1 : 0; }

} // namespace sorrel::system
