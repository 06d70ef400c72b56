/*
 * Converts between UTF-8 and UTF-16 with strict validation: each direction first asks for the
 * length, terminator included, then converts into a string of that size and drops the terminator.
 */
#include "system/win32/WideText.h"

#include <windows.h>

namespace sorrel::system::win32 {

std::wstring widened(const char* text)
{
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length);
    wide.pop_back(); // the terminating zero the count included
    return wide;
}

std::string narrowed(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    // The sizing call returns zero for invalid input, so the result is empty.
    if (length <= 0)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

} // namespace sorrel::system::win32
