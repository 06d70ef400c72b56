/*
 * Windows versions of the stream, file and folder helpers. UTF-8 paths are widened to UTF-16 for
 * the wide CRT and Win32 calls, and the 64-bit seek, tell and size calls keep offsets past 2 GiB.
 * Path parsing accepts either slash and recognises drive and UNC roots.
 */
#include "system/FileSystem.h"

#include "system/win32/WideText.h"

#include <windows.h>

namespace sorrel::system {

std::FILE* openStream(const char* path, const char* mode)
{
    const std::wstring widePath = win32::widened(path);
    const std::wstring wideMode = win32::widened(mode);
    // A path that is empty or not valid UTF-8 widens to empty, so it is refused here instead of
    // being handed to _wfopen.
    return widePath.empty() ? nullptr : _wfopen(widePath.c_str(), wideMode.c_str());
}

bool seekStream(std::FILE* stream, std::int64_t offset, int whence) { return _fseeki64(stream, offset, whence) == 0; }

bool tellStream(std::FILE* stream, std::int64_t& position)
{
    const __int64 at = _ftelli64(stream);
    if (at < 0)
        return false;
    position = at;
    return true;
}

bool regularFileSize(const char* path, std::int64_t& size)
{
    const std::wstring widePath = win32::widened(path);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (widePath.empty() || !GetFileAttributesExW(widePath.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    // The two 32-bit halves are joined: high 1 and low 5 give 4294967301 bytes.
    size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    return true;
}

bool makeFolder(const char* path)
{
    const std::wstring widePath = win32::widened(path);
    if (widePath.empty())
        return false;
    if (CreateDirectoryW(widePath.c_str(), nullptr))
        return true;
    // Creation failed, but a folder already at the path still counts as success, so making the
    // same folder twice returns true both times.
    const DWORD attributes = GetFileAttributesW(widePath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t rootLength(const char* path)
{
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // "C:\x" gives 3 and "C:x" gives 2.
    if (isLetter(path[0]) && path[1] == ':')
        return isPathSeparator(path[2]) ? 3 : 2;
    if (isPathSeparator(path[0]) && isPathSeparator(path[1])) {
        // \\server\share\ : the root ends after the share's name.
        std::size_t at = 2;
        // Two passes each skip one name and its separator: for "\\srv\share\dir" at moves from 2
        // to 6, then to 12, the start of "dir".
        for (int part = 0; part < 2; ++part) {
            while (path[at] != '\0' && !isPathSeparator(path[at]))
                ++at;
            if (path[at] != '\0')
                ++at;
        }
        return at;
    }
    // A lone leading slash is a one-character root; a relative path has none.
    return isPathSeparator(path[0]) ? 1 : 0;
}

} // namespace sorrel::system
