// The toolkit's platform on Win32: child windows on the host's thread, the system's
// popup menus, message boxes, clipboard and Explorer file dialogs, all through the
// wide (UTF-16) calls with the toolkit's UTF-8 texts converted at the call.
#pragma once

#include "toolkit/platform/Platform.h"

namespace sorrel::toolkit::win32 {

class Platform final : public toolkit::Platform {
public:
    double getDisplayDpi() override;
    // 2 where the display has 144 dots per inch or more, else 1.
    Scale getDisplayScale() override;
    bool windowsLiveOnCallerThread() const override { return true; }
    std::unique_ptr<toolkit::NativeWindow> createChildWindow(NativeHandle parent, int width, int height, Scale scale,
                                                             NativeEventSink& sink) override;
    int trackPopupMenu(toolkit::NativeWindow* owner, Point screen, std::span<const PopupMenuItem> items) override;
    MessageAnswer showMessage(toolkit::NativeWindow* owner, const char* text, const char* caption,
                              MessageButtons buttons, MessageIcon icon) override;
    bool setClipboardData(const char* format, std::span<const std::uint8_t> bytes) override;
    bool getClipboardData(const char* format, std::vector<std::uint8_t>& bytes) override;
    bool isClipboardFormatAvailable(const char* format) override;
    void emptyClipboard() override;
    FileDialogAnswer runFileDialog(toolkit::NativeWindow* owner, const FileDialogRequest& request) override;
    std::uint32_t getTickCount() override;
};

Platform& win32Platform();

} // namespace sorrel::toolkit::win32
