// What the installer left for the about box: its name and version, read once per
// process from the per-user data folder or else the all-users one ("<effect> VST.nfo",
// or "<effect>.nfo" for the standalone host) and shared by every instance until the
// last lets go.
#pragma once

#include <cstdint>
#include <string>

namespace sorrel::plugin {

class InstallerInfo {
public:
    static constexpr const char* kUnknown = "Unknown installer...";

    // Counts a holder in; the first reads the file.
    static void acquire(const char* vendor, const char* effectName, bool standalone);
    static void release();
    static std::string name();
    static std::uint32_t version();

    // The installer file's text: first line the name, the second line's first
    // eight characters the version in hexadecimal (other characters count as 0).
    // False, leaving name and version alone, when the file cannot be opened.
    static bool parse(const char* path, std::string& name, std::uint32_t& version);
};

} // namespace sorrel::plugin
