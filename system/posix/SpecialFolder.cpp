/*
 * Builds data-folder paths from the XDG environment variables. perUserBase and allUsersBases read
 * the variables and keep only absolute entries. allUsersPath picks the first base that holds the
 * file, else the first base. getSpecialFolderPath copies the joined result, with its zero, into
 * the caller's buffer.
 */
#include "system/SpecialFolder.h"

#include "system/FileSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace sorrel::system {

namespace {

constexpr const char* kDefaultDataDirs = "/usr/local/share:/usr/share";

// Empty and relative text both count as not absolute, so such a value falls through to the next
// choice.
bool isAbsolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

std::string joined(std::string base, const char* subFolder, const char* fileName)
{
    // Null or empty parts are skipped, and a slash is added only when base does not already end in
    // one. For example, "/home/u" and ".local/share" give "/home/u/.local/share".
    for (const char* part : {subFolder, fileName}) {
        if (part == nullptr || *part == '\0')
            continue;
        if (base.empty() || base.back() != '/')
            base += '/';
        base += part;
    }
    return base;
}

std::string perUserBase()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && isAbsolute(dataHome))
        return dataHome;
    const char* home = std::getenv("HOME");
    if (home != nullptr && isAbsolute(home))
        return joined(home, ".local/share", nullptr);
    return {};
}

std::vector<std::string> allUsersBases()
{
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS counts as unset and gives the default list.
    const std::string_view list = dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : kDefaultDataDirs;
    std::vector<std::string> bases;
    std::size_t start = 0;
    // Using <= lets the entry after the last colon be read, where find returns npos and min turns
    // it into the end. For example, "/a::/b" yields "/a", then an empty entry that is dropped,
    // then "/b".
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string_view entry = list.substr(start, end - start);
        if (isAbsolute(entry))
            bases.emplace_back(entry);
        start = end + 1;
    }
    return bases;
}

std::string allUsersPath(const char* subFolder, const char* fileName)
{
    const std::vector<std::string> bases = allUsersBases();
    if (bases.empty())
        return {};
    // Without a file name no base can be tested, so the first base is used.
    if (fileName != nullptr) {
        for (const std::string& base : bases) {
            std::string path = joined(base, subFolder, fileName);
            std::int64_t size = 0;
            if (regularFileSize(path.c_str(), size))
                return path;
        }
    }
    return joined(bases.front(), subFolder, fileName);
}

} // namespace

bool getSpecialFolderPath(char* buffer, std::size_t size, const char* subFolder, const char* fileName, bool perUser)
{
    if (buffer == nullptr || size == 0)
        return false;
    std::string path;
    if (perUser) {
        const std::string base = perUserBase();
        if (!base.empty())
            path = joined(base, subFolder, fileName);
    } else {
        path = allUsersPath(subFolder, fileName);
    }
    // A path of exactly size characters is refused, because the terminating zero would not fit.
    if (path.empty() || path.size() >= size)
        return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

} // namespace sorrel::system
