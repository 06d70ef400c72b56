/*
 * Windows forms of the command-line helpers, which take text from the wide-character APIs and
 * convert it with narrowed.
 */
#include "tools/render/CommandLine.h"

#include "system/win32/WideText.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <io.h>

namespace sorrel::render {

// argv holds the arguments in the user's code page; the wide command line has every name.
std::vector<std::string> commandArguments(int, char**)
{
    int count = 0;
    // argv is not used; entry 0 of the wide list is the program and is skipped.
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 1; wide != nullptr && index < count; ++index)
        arguments.push_back(system::win32::narrowed(wide[index]));
    LocalFree(wide);
    return arguments;
}

std::string programPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // GetModuleFileNameW fills the whole buffer when the path is cut off, so only a shorter
        // length means the path fit; otherwise the buffer doubles, 260 to 520, and the call
        // repeats.
        if (length < path.size()) {
            path.resize(length);
            return system::win32::narrowed(path.c_str());
        }
        path.resize(path.size() * 2);
    }
}

bool errorsGoToTerminal()
{
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace sorrel::render
