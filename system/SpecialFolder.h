// The folders where an application keeps its data, per user and for all users:
// on Linux after the XDG base-directory rules ($XDG_DATA_HOME, else ~/.local/share;
// the entries of $XDG_DATA_DIRS, else /usr/local/share:/usr/share), on Windows the
// application data folders (roaming per user, common for all users).
#pragma once

#include <cstddef>

namespace sorrel::system {

// Writes base + subFolder and, when fileName is given, + fileName, joined by the
// system's separator ('/' in subFolder counts as one). For all users on Linux the base
// is the first entry that holds that file, or the first entry when none does; relative
// entries do not count, as the XDG rules say. Nothing is created. False when no base
// is known or the result does not fit size bytes with its terminating zero.
bool getSpecialFolderPath(char* buffer, std::size_t size, const char* subFolder, const char* fileName, bool perUser);

} // namespace sorrel::system
