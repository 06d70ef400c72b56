/*
 * Linux forms of the command-line helpers: the arguments after the program name, the executable's
 * path and whether stderr is a terminal.
 */
#include "tools/render/CommandLine.h"

#include <filesystem>
#include <unistd.h>

namespace sorrel::render {

std::vector<std::string> commandArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

std::string programPath()
{
    std::error_code error;
    // On failure the error code is set and the path is empty, so an empty result means the path is
    // unknown.
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

bool errorsGoToTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace sorrel::render
