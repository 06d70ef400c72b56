// UTF-8, which all our code speaks, to and from the UTF-16 of Windows' wide calls.
#pragma once

#include <string>

namespace sorrel::system::win32 {

// Empty when text is not valid UTF-8 (or not valid UTF-16 the other way).
std::wstring widened(const char* text);
std::string narrowed(const wchar_t* text);

} // namespace sorrel::system::win32
