#include "host/ModuleLoader.h"

#include "system/win32/WideText.h"

#include <windows.h>

namespace sorrel::host {

namespace {

// The system's own text for an error code, in UTF-8, without its line break and with
// the file named where the text has a place for it ("%1 is not a valid Win32 application").
std::string systemErrorText(DWORD code, const std::string& file)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? system::win32::narrowed(text) : std::string();
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    if (const std::size_t insert = message.find("%1"); insert != std::string::npos)
        message.replace(insert, 2, file);
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

} // namespace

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
    if (module == nullptr)
        reason = systemErrorText(error, absolutePath);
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
