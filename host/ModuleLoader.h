// The system's loader of shared libraries, as much of it as a host needs: the calls
// differ per system (posix/, win32/), the rules around them live in VstModule.
#pragma once

#include <string>

namespace sorrel::host {

// Opens the library at an absolute UTF-8 path; null on failure, with the loader's
// reason in `reason`.
void* openModule(const std::string& absolutePath, std::string& reason);
// Null when the library exports no such name.
void* findModuleSymbol(void* module, const char* name);
void closeModule(void* module);

} // namespace sorrel::host
