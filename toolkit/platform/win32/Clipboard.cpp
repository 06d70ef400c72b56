/*
 * Puts bytes on the system clipboard and takes them off under formats registered by name. formatOf
 * turns a name into a format id. OpenForWriting opens and empties the clipboard for the span of
 * one call, with a message-only window as its owner. set, get, isAvailable and empty each open and
 * close the clipboard themselves, so nothing is kept between calls.
 */
#include "toolkit/platform/win32/Clipboard.h"

#include "system/win32/WideText.h"
#include "toolkit/platform/Log.h"

#include <cstring>

#include <windows.h>

namespace sorrel::toolkit::win32::Clipboard {

namespace {

// A null or empty name gives zero without calling RegisterClipboardFormatW. Any other name gets
// the id the system keeps for that name, and the same name gives the same id on later calls.
UINT formatOf(const char* name)
{
    const std::wstring wide = system::win32::widened(name != nullptr ? name : "");
    return wide.empty() ? 0 : RegisterClipboardFormatW(wide.c_str());
}

// The clipboard opened for writing, with a window of its own as its owner.
class OpenForWriting {
public:
    // owner_ is declared before open_, so it is made first and open_ can use it. Opening succeeds
    // only when the window exists, OpenClipboard takes it and EmptyClipboard clears the old
    // contents, which also makes that window the clipboard's owner.
    OpenForWriting()
        : owner_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)),
          open_(owner_ != nullptr && OpenClipboard(owner_) && EmptyClipboard())
    {
    }
    ~OpenForWriting()
    {
        if (open_)
            CloseClipboard();
        if (owner_ != nullptr)
            DestroyWindow(owner_);
    }
    OpenForWriting(const OpenForWriting&) = delete;
    OpenForWriting& operator=(const OpenForWriting&) = delete;
    bool isOpen() const { return open_; }

private:
    HWND owner_;
    bool open_;
};

} // namespace

bool set(const char* format, std::span<const std::uint8_t> bytes)
{
    const UINT id = formatOf(format);
    OpenForWriting clipboard;
    if (id == 0 || !clipboard.isOpen())
        return false;
    // An empty span still gets a one-byte block, so a handle with real memory goes on the
    // clipboard. That byte is left as GlobalAlloc gave it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
    if (block == nullptr) {
        logMessage("CMoxClipboard::SetData() - %s", "Failed to allocate memory...");
        return false;
    }
    void* target = GlobalLock(block);
    if (target == nullptr) {
        GlobalFree(block);
        logMessage("CMoxClipboard::SetData() - %s", "Failed to lock a handle...");
        return false;
    }
    if (!bytes.empty())
        std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(block);
    // On failure the block is still ours to free. On success the system owns it, and it is neither
    // freed nor touched again.
    if (SetClipboardData(id, block) == nullptr) {
        GlobalFree(block);
        logMessage("CMoxClipboard::SetData() - %s", "Failed to set data to clipboard...");
        return false;
    }
    return true; // the clipboard owns the block now
}

bool get(const char* format, std::vector<std::uint8_t>& bytes)
{
    const UINT id = formatOf(format);
    // Reading needs no owner window, so a null owner is used. After a successful open, the
    // clipboard is closed on every path.
    if (id == 0 || !OpenClipboard(nullptr))
        return false;
    bool read = false;
    if (HANDLE block = GetClipboardData(id)) {
        if (const void* source = GlobalLock(block)) {
            const auto* first = static_cast<const std::uint8_t*>(source);
            // GlobalSize gives the size of the block, which may be more than was written. An empty
            // set therefore reads back as at least one byte.
            bytes.assign(first, first + GlobalSize(block));
            GlobalUnlock(block);
            read = true;
        } else {
            logMessage("CMoxClipboard::GetData() - %s", "Failed to lock a handle.");
        }
    }
    CloseClipboard();
    return read;
}

bool isAvailable(const char* format)
{
    const UINT id = formatOf(format);
    // The clipboard is not opened here, so its contents may change before a following get.
    return id != 0 && IsClipboardFormatAvailable(id);
}

// Opening for writing already empties the clipboard, so making and destroying the object is the
// whole job. Failure is silent.
void empty() { OpenForWriting clipboard; }

} // namespace sorrel::toolkit::win32::Clipboard
