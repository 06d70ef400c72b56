// The system's own words for a Windows error code.
#pragma once

#include <string>

namespace sorrel::system::win32 {

// In UTF-8 and without the line break the system ends it with; "Windows error N"
// when the system has no text for the code.
std::string errorText(unsigned long code);

} // namespace sorrel::system::win32
