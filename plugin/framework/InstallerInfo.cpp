/*
 * Keeps one process-wide installer name and version read from an .nfo file, guarded by a single
 * mutex. The first acquire resets both values and looks for the file first in the per-user folder,
 * then in the shared one. Later acquires only count holders, and release only counts down. Because
 * release never clears the values, the next acquire after the count returns to zero resets them
 * and reads the file again.
 */
#include "plugin/framework/InstallerInfo.h"

#include "system/SpecialFolder.h"

#include <cctype>
#include <cstdio>
#include <mutex>

namespace sorrel::plugin {

namespace {

constexpr std::size_t kNameLength = 63;
constexpr std::size_t kVersionLineLength = 15;
constexpr int kVersionDigits = 8;

struct Shared {
    std::mutex lock;
    // Counts acquire calls not yet released; only an acquire that finds it zero reads the file.
    int holders = 0;
    std::string name = InstallerInfo::kUnknown;
    std::uint32_t version = 0;
};

Shared& shared()
{
    static Shared state;
    return state;
}

// One line without its end, at most limit characters (the rest of a longer line is skipped).
bool readLine(std::FILE* file, std::size_t limit, std::string& line)
{
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
        any = true;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
    }
    // An empty line still counts as a line; false comes only at end of file with nothing read.
    return any || c == '\n';
}

} // namespace

bool InstallerInfo::parse(const char* path, std::string& name, std::uint32_t& version)
{
    std::FILE* file = path != nullptr && *path != '\0' ? std::fopen(path, "r") : nullptr;
    if (file == nullptr)
        return false;
    version = 0;
    std::string line;
    if (readLine(file, kNameLength, line)) {
        // Trailing bytes below '!' are trimmed from the name, such as spaces, tabs and a carriage
        // return.
        while (!line.empty() && static_cast<unsigned char>(line.back()) < '!')
            line.pop_back();
        // With no first line, name keeps the value passed in, while version has already been
        // zeroed.
        name = line;
    }
    if (readLine(file, kVersionLineLength, line)) {
        // The first eight characters of the second line are read as hex digits, most significant
        // first; a missing or non-hex character counts as 0, so "0102A" gives 0x0102A000.
        for (int digit = 0; digit < kVersionDigits; ++digit) {
            const char c = digit < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(digit)] : '\0';
            const std::uint32_t value = std::isxdigit(static_cast<unsigned char>(c))
                                            ? static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                                             ? c - '0'
                                                                             : std::tolower(c) - 'a' + 10)
                                            : 0;
            version = (version << 4) | value;
        }
    }
    std::fclose(file);
    return true;
}

void InstallerInfo::acquire(const char* vendor, const char* effectName, bool standalone)
{
    Shared& state = shared();
    std::lock_guard<std::mutex> guard(state.lock);
    // The post-increment counts this holder even when it returns early.
    if (state.holders++ > 0)
        return;
    state.name = kUnknown;
    state.version = 0;
    const std::string folder = std::string(vendor) + "/" + effectName;
    // A standalone build looks for "<effect>.nfo", a plug-in for "<effect> VST.nfo".
    const std::string file = std::string(effectName) + (standalone ? ".nfo" : " VST.nfo");
    // A per-user install leaves its file with the user's data, one for all users in the
    // shared folder; the user's own comes first, as with the default bank.
    for (const bool perUser : {true, false}) {
        char path[1024] = {};
        // The search stops at the first folder whose file opens, even if that file lacks one or
        // both lines.
        if (sorrel::system::getSpecialFolderPath(path, sizeof path, folder.c_str(), file.c_str(), perUser) &&
            parse(path, state.name, state.version))
            break;
    }
}

void InstallerInfo::release()
{
    Shared& state = shared();
    std::lock_guard<std::mutex> guard(state.lock);
    // A release without a matching acquire leaves the count at zero instead of going negative.
    if (state.holders > 0)
        --state.holders;
}

std::string InstallerInfo::name()
{
    Shared& state = shared();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.name;
}

std::uint32_t InstallerInfo::version()
{
    Shared& state = shared();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.version;
}

} // namespace sorrel::plugin
