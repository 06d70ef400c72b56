#include "host/ModuleLoader.h"

#include "system/win32/ErrorText.h"
#include "system/win32/WideText.h"

#include <windows.h>

namespace sorrel::host {

void* openModule(const std::string& absolutePath, std::string& reason)
{
    const std::wstring widePath = system::win32::widened(absolutePath.c_str());
    if (widePath.empty()) {
        reason = "the path is not valid UTF-8";
        return nullptr;
    }
    // The module's own folder is searched for the libraries it needs, and a missing
    // one is an error message here, not a dialog box.
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    HMODULE module = LoadLibraryExW(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = GetLastError();
    SetThreadErrorMode(previousMode, nullptr);
    if (module == nullptr) {
        reason = system::win32::errorText(error);
        // Some texts name the file by a placeholder ("%1 is not a valid Win32 application").
        if (const std::size_t insert = reason.find("%1"); insert != std::string::npos)
            reason.replace(insert, 2, absolutePath);
    }
    return reinterpret_cast<void*>(module);
}

void* findModuleSymbol(void* module, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void closeModule(void* module)
{
    FreeLibrary(static_cast<HMODULE>(module));
}

} // namespace sorrel::host
