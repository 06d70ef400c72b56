/*
 * Keeps a process-wide table of format names and moves clipboard bytes through the platform by
 * those names. RegisterFormat hands out numbers from the table, and every other call turns its
 * number back into a name. An unknown number yields an empty name, which fails the call. Open and
 * Close only toggle a flag that empty, GetData and SetData require; IsFormatAvailable works
 * without it.
 */
#include "toolkit/platform/MoxClipboard.h"

#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxPlatform.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Numbers of registered formats start where the system's own formats end.
constexpr unsigned kFirstFormat = 0xC000;

std::mutex formatsLock;
std::vector<std::string> formats;

std::string formatName(unsigned format)
{
    std::lock_guard guard(formatsLock);
    // The first check keeps the unsigned subtraction from wrapping: 0xBFFF gives "", and 0xC001
    // gives the second registered name.
    return format >= kFirstFormat && format - kFirstFormat < formats.size() ? formats[format - kFirstFormat] : "";
}

} // namespace

CMoxClipboard::~CMoxClipboard() = default;

unsigned CMoxClipboard::RegisterFormat(const char* name)
{
    if (name == nullptr || *name == '\0')
        return 0;
    std::lock_guard guard(formatsLock);
    // The search is linear and runs under the lock: registering "a", "b", then "a" returns 0xC000,
    // 0xC001, then 0xC000.
    for (std::size_t i = 0; i < formats.size(); ++i) {
        if (formats[i] == name)
            return kFirstFormat + static_cast<unsigned>(i);
    }
    formats.emplace_back(name);
    return kFirstFormat + static_cast<unsigned>(formats.size() - 1);
}

bool CMoxClipboard::Open(CMoxNativeWindow*)
{
    // Opening twice without a Close fails, and the window is not used.
    if (open_)
        return false;
    open_ = true;
    return true;
}

bool CMoxClipboard::Close()
{
    const bool wasOpen = open_;
    open_ = false;
    return wasOpen;
}

bool CMoxClipboard::empty()
{
    if (!open_)
        return false;
    MoxGetPlatform().EmptyClipboard();
    return true;
}

bool CMoxClipboard::IsFormatAvailable(unsigned format) const
{
    const std::string name = formatName(format);
    return !name.empty() && MoxGetPlatform().IsClipboardFormatAvailable(name.c_str());
}

bool CMoxClipboard::GetData(unsigned format, void* buffer, std::size_t bytes) const
{
    const std::string name = formatName(format);
    std::vector<std::uint8_t> data;
    if (!open_ || buffer == nullptr || name.empty() || !MoxGetPlatform().GetClipboardData(name.c_str(), data)) {
        MoxLogMessage("CMoxClipboard::GetData() - %s", "Failed to get a handle.");
        return false;
    }
    // More data than asked for is fine: asking for 4 of 10 bytes copies the first 4.
    if (data.size() < bytes) {
        MoxLogMessage("CMoxClipboard::GetData() - %s", "The clipboard holds fewer bytes than asked for.");
        return false;
    }
    std::memcpy(buffer, data.data(), bytes);
    return true;
}

bool CMoxClipboard::SetData(unsigned format, const void* bytes, std::size_t size)
{
    const std::string name = formatName(format);
    // A null pointer is accepted only with a size of 0.
    if (!open_ || name.empty() || (bytes == nullptr && size != 0) ||
        !MoxGetPlatform().SetClipboardData(name.c_str(), {static_cast<const std::uint8_t*>(bytes), size})) {
        MoxLogMessage("CMoxClipboard::SetData() - %s", "Failed to set data to clipboard...");
        return false;
    }
    return true;
}
