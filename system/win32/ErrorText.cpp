/*
 * Turns a Windows error code into the system's message for it in UTF-8, trims trailing line breaks
 * and spaces, and falls back to a numbered text when nothing is left.
 */
#include "system/win32/ErrorText.h"

#include "system/win32/WideText.h"

#include <windows.h>

namespace sorrel::system::win32 {

std::string errorText(unsigned long code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? narrowed(text) : std::string();
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    // An empty result, whether the system had no text, the text failed UTF-8 conversion or it was
    // only whitespace, becomes the numbered fallback.
    return message.empty() ? "Windows error " + std::to_string(code) : message;
}

} // namespace sorrel::system::win32
