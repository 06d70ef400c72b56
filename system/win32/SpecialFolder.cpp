/*
 * Builds a path under the per-user roaming or the all-users application data folder, adds an
 * optional subfolder and file name, and copies the result with its terminator into the caller's
 * buffer, failing if it does not fit.
 */
#include "system/SpecialFolder.h"

#include "system/win32/WideText.h"

#include <cstring>
#include <string>

#include <windows.h>
#include <shlobj.h>

namespace sorrel::system {

namespace {

// Null or empty parts are skipped; one backslash is added unless the path already ends with one,
// and forward slashes in the part become backslashes.
void append(std::string& path, const char* part)
{
    if (part == nullptr || *part == '\0')
        return;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    for (const char* c = part; *c != '\0'; ++c)
        path += *c == '/' ? '\\' : *c;
}

} // namespace

bool getSpecialFolderPath(char* buffer, std::size_t size, const char* subFolder, const char* fileName, bool perUser)
{
    if (buffer == nullptr || size == 0)
        return false;
    wchar_t base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, perUser ? CSIDL_APPDATA : CSIDL_COMMON_APPDATA, nullptr,
                                SHGFP_TYPE_CURRENT, base)))
        return false;
    std::string path = win32::narrowed(base);
    if (path.empty())
        return false;
    append(path, subFolder);
    append(path, fileName);
    if (path.size() >= size)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

} // namespace sorrel::system
