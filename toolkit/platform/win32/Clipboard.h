// The system clipboard with formats registered by name. Each call opens and closes
// the clipboard; setting and emptying need an owner window, a message-only window
// made for the call, since the data stays on the clipboard after its owner goes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sorrel::toolkit::win32::Clipboard {

bool set(const char* format, std::span<const std::uint8_t> bytes);
bool get(const char* format, std::vector<std::uint8_t>& bytes);
bool isAvailable(const char* format);
void empty();

} // namespace sorrel::toolkit::win32::Clipboard
