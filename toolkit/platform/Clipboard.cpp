/*
 * Keeps one process-wide table of registered format names, numbered from kFirstFormat in
 * registration order. Each Clipboard call turns its number back into a name before asking the
 * platform layer for clipboard data of that name. open and close only toggle a flag, which empty,
 * getData and setData require; isFormatAvailable works without it. A number that was never
 * registered maps to an empty name and fails every call.
 */
#include "toolkit/platform/Clipboard.h"

#include "toolkit/platform/Log.h"
#include "toolkit/platform/Platform.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace sorrel::toolkit {

namespace {

// Numbers of registered formats start where the system's own formats end.
constexpr unsigned kFirstFormat = 0xC000;

std::mutex formatsLock;
// Only grows, so a number once handed out keeps its name.
std::vector<std::string> formats;

std::string formatName(unsigned format)
{
    std::lock_guard guard(formatsLock);
    // Numbers below kFirstFormat or past the table give an empty name. The subtraction runs only
    // after the first test, so it cannot wrap.
    return format >= kFirstFormat && format - kFirstFormat < formats.size() ? formats[format - kFirstFormat] : "";
}

} // namespace

Clipboard::~Clipboard() = default;

unsigned Clipboard::registerFormat(const char* name)
{
    if (name == nullptr || *name == '\0')
        return 0;
    std::lock_guard guard(formatsLock);
    // Registering a name again returns its first number: "A", "B", "A" give 0xC000, 0xC001,
    // 0xC000.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i] == name)
            return kFirstFormat + static_cast<unsigned>(i);
    }
    formats.emplace_back(name);
    return kFirstFormat + static_cast<unsigned>(formats.size() - 1);
}

// The window is not used. A second open before close fails.
bool Clipboard::open(NativeWindow*)
{
    if (open_)
        return false;
    open_ = true;
    return true;
}

bool Clipboard::close()
{
    const bool wasOpen = open_;
    open_ = false;
    return wasOpen;
}

bool Clipboard::empty()
{
    if (!open_)
        return false;
    getPlatform().emptyClipboard();
    return true;
}

bool Clipboard::isFormatAvailable(unsigned format) const
{
    const std::string name = formatName(format);
    return !name.empty() && getPlatform().isClipboardFormatAvailable(name.c_str());
}

bool Clipboard::getData(unsigned format, void* buffer, std::size_t bytes) const
{
    const std::string name = formatName(format);
    std::vector<std::uint8_t> data;
    if (!open_ || buffer == nullptr || name.empty() || !getPlatform().getClipboardData(name.c_str(), data)) {
        logMessage("CMoxClipboard::GetData() - %s", "Failed to get a handle.");
        return false;
    }
    // Fewer bytes than asked is refused; more are allowed, and only the first bytes are copied.
    if (data.size() < bytes) {
        logMessage("CMoxClipboard::GetData() - %s", "The clipboard holds fewer bytes than asked for.");
        return false;
    }
    std::memcpy(buffer, data.data(), bytes);
    return true;
}

bool Clipboard::setData(unsigned format, const void* bytes, std::size_t size)
{
    const std::string name = formatName(format);
    // A null pointer is accepted with size 0 and stores empty data.
    if (!open_ || name.empty() || (bytes == nullptr && size != 0) ||
        !getPlatform().setClipboardData(name.c_str(), {static_cast<const std::uint8_t*>(bytes), size})) {
        logMessage("CMoxClipboard::SetData() - %s", "Failed to set data to clipboard...");
        return false;
    }
    return true;
}

} // namespace sorrel::toolkit
