/*
 * Wraps one C stdio stream per File and opens, positions and sizes files through the system's
 * FileSystem calls. open closes any earlier stream first, so a File holds at most one stream.
 * read, write, seek and tell return 0 or false when no stream is open instead of passing null on.
 * createDirectories walks a copy of the path and makes each parent folder before the full path.
 */
#include "system/File.h"

#include "system/FileSystem.h"

#include <cstring>
#include <string>

namespace sorrel::system {

namespace {

// The longest path createDirectories accepts, in bytes without the terminating zero.
constexpr std::size_t kMaxPathLength = 4095;

// Bits 0-1 choose access and bit 3 adds 'b'. For example, kBinaryWrite is 10, and 10 & 3 = 2 gives
// "wb". Access bits of 0 give null, which open reports as failure.
const char* streamMode(int mode)
{
    const bool binary = (mode & File::kBinary) != 0;
    switch (mode & File::kReadWrite) {
    case File::kRead:
        return binary ? "rb" : "r";
    case File::kWrite:
        return binary ? "wb" : "w";
    case File::kReadWrite:
        return binary ? "r+b" : "r+";
    default:
        return nullptr;
    }
}

} // namespace

File::~File() { close(); }

bool File::open(const char* path, int mode)
{
    // This runs before the arguments are checked, so a failed open still leaves the File closed.
    close();
    const char* how = streamMode(mode);
    if (path == nullptr || how == nullptr)
        return false;
    stream = openStream(path, how);
    return stream != nullptr;
}

bool File::close()
{
    if (stream == nullptr)
        return false;
    // The stream is cleared even when fclose fails, because fclose disassociates it either way.
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    return closed;
}

std::size_t File::read(void* buffer, std::size_t bytes)
{
    return stream != nullptr && buffer != nullptr ? std::fread(buffer, 1, bytes, stream) : 0;
}

std::size_t File::write(const void* buffer, std::size_t bytes)
{
    return stream != nullptr && buffer != nullptr ? std::fwrite(buffer, 1, bytes, stream) : 0;
}

bool File::seek(std::int64_t offset, int origin)
{
    if (stream == nullptr)
        return false;
    // kFromStart and any unknown origin both become SEEK_SET.
    const int whence = origin == kFromCurrent ? SEEK_CUR : origin == kFromEnd ? SEEK_END : SEEK_SET;
    return seekStream(stream, offset, whence);
}

bool File::tell(std::int64_t& position) { return stream != nullptr && tellStream(stream, position); }

bool File::getFileSize(const char* path, std::int64_t& size) { return path != nullptr && regularFileSize(path, size); }

bool File::createDirectories(const char* path)
{
    // strnlen stops at kMaxPathLength + 1, so an over-long path is rejected without scanning all
    // of it.
    const std::size_t length = path != nullptr ? strnlen(path, kMaxPathLength + 1) : 0;
    if (length == 0 || length > kMaxPathLength)
        return false;
    std::string prefix(path, length);
    // Starts after the root, which cannot be made, and each later separator marks a parent. For
    // example, "/a/b/c" makes "/a" and then "/a/b", and the final call makes "/a/b/c".
    for (std::size_t at = rootLength(prefix.c_str()); at < length; ++at) {
        // A separator at 0 would cut the prefix to empty text, which names no folder.
        if (!isPathSeparator(prefix[at]) || at == 0)
            continue;
        // The prefix is cut in place at the separator and the character is restored after, so no
        // string is built per level.
        prefix[at] = '\0';
        const bool made = makeFolder(prefix.c_str());
        prefix[at] = path[at];
        if (!made)
            return false;
    }
    return makeFolder(prefix.c_str());
}

} // namespace sorrel::system
