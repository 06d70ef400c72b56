// What sorrel-render takes from its process, which each system gives its own way
// (posix/, win32/).
#pragma once

#include <string>
#include <vector>

namespace sorrel::render {

// The arguments after the program's name, in UTF-8.
std::vector<std::string> commandArguments(int argc, char** argv);
// The running program's file in UTF-8; empty when the system does not tell.
std::string programPath();
// Whether standard error is a terminal, where the progress bar redraws itself.
bool errorsGoToTerminal();

} // namespace sorrel::render
