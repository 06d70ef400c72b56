// Per-monitor DPI awareness for the calling thread while the object lives, where the
// system has it (Windows 10 1607 and later): the editor's window is made at the
// display's real resolution, and the display's DPI reads as it is, even in a host
// that is not DPI aware itself. Elsewhere it does nothing.
#pragma once

namespace sorrel::toolkit::win32 {

class DpiAwareness {
public:
    DpiAwareness();
    ~DpiAwareness();
    DpiAwareness(const DpiAwareness&) = delete;
    DpiAwareness& operator=(const DpiAwareness&) = delete;

private:
    void* previous_ = nullptr;
};

} // namespace sorrel::toolkit::win32
