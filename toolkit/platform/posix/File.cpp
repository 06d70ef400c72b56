/*
 * Wraps a C stdio stream with POSIX calls: open maps mode flags to an fopen mode string, and the
 * stream is closed on reopen and on destruction. seek and tell use off_t offsets.
 * createDirectories creates each slash-separated prefix of a path in turn, accepting folders that
 * already exist.
 */
#include "toolkit/platform/posix/File.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace sorrel::toolkit::posix {

namespace {

// Longer paths are rejected, and strnlen never scans more than one byte past this limit.
constexpr std::size_t kMaxPathLength = 4095;

const char* streamMode(int mode)
{
    const bool binary = (mode & File::kBinary) != 0;
    // Only the read and write bits select the mode. No bits set, or any value outside the three
    // cases, gives null, and open then fails.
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

bool isFolder(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// An existing path counts only if it is a folder, so a plain file with that name fails.
bool makeFolder(const char* path) { return ::mkdir(path, 0777) == 0 || (errno == EEXIST && isFolder(path)); }

} // namespace

File::~File() { close(); }

bool File::open(const char* path, int mode)
{
    // Any stream already open is closed first, even when the new open then fails.
    close();
    const char* how = streamMode(mode);
    if (path == nullptr || how == nullptr)
        return false;
    stream = std::fopen(path, how);
    return stream != nullptr;
}

bool File::close()
{
    if (stream == nullptr)
        return false;
    // The stream pointer is cleared even when fclose reports an error, because the stream is no
    // longer usable after fclose.
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    return closed;
}

std::size_t File::read(void* buffer, std::size_t bytes)
{
    // A null stream or buffer reads 0 bytes. A short count means end of file or an error.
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
    // Any origin other than current or end seeks from the start.
    const int whence = origin == kFromCurrent ? SEEK_CUR : origin == kFromEnd ? SEEK_END : SEEK_SET;
    return ::fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

bool File::tell(std::int64_t& position)
{
    if (stream == nullptr)
        return false;
    const off_t at = ::ftello(stream);
    if (at < 0)
        return false;
    position = at;
    return true;
}

bool File::getFileSize(const char* path, std::int64_t& size)
{
    struct stat info {};
    // Only regular files have a size here, so a folder or a missing path fails.
    if (path == nullptr || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = info.st_size;
    return true;
}

bool File::createDirectories(const char* path)
{
    const std::size_t length = path != nullptr ? strnlen(path, kMaxPathLength + 1) : 0;
    if (length == 0 || length > kMaxPathLength)
        return false;
    std::string prefix(path, length);
    // The search starts at index 1 so a leading slash does not produce an empty prefix: "/a/b/c"
    // makes "/a" and "/a/b" here, and "/a/b/c" last.
    for (std::size_t at = prefix.find('/', 1); at != std::string::npos; at = prefix.find('/', at + 1)) {
        // Ending the string at the slash makes c_str() stop there. The slash is restored before
        // the result is checked, so an early return still leaves prefix whole.
        prefix[at] = '\0';
        const bool made = makeFolder(prefix.c_str());
        prefix[at] = '/';
        if (!made)
            return false;
    }
    return makeFolder(prefix.c_str());
}

} // namespace sorrel::toolkit::posix
