// The platform on an X server: each UI thread opens its own connection with
// openEventLoop and creates its windows on it. Menus and message boxes are our
// own windows drawn by the toolkit, the clipboard is the CLIPBOARD selection,
// file dialogs are zenity or kdialog.
#pragma once

#include "toolkit/platform/Platform.h"

namespace sorrel::toolkit::x11 {

class Platform : public toolkit::Platform {
public:
    std::unique_ptr<EventLoop> openEventLoop() override;
    double getDisplayDpi() override;
    std::unique_ptr<toolkit::NativeWindow> createChildWindow(NativeHandle parent, int width, int height, Scale scale,
                                                        NativeEventSink& sink) override;
    int trackPopupMenu(toolkit::NativeWindow* owner, Point screen, std::span<const PopupMenuItem> items) override;
    MessageAnswer showMessage(toolkit::NativeWindow* owner, const char* text, const char* caption, MessageButtons buttons,
                              MessageIcon icon) override;
    bool setClipboardData(const char* format, std::span<const std::uint8_t> bytes) override;
    bool getClipboardData(const char* format, std::vector<std::uint8_t>& bytes) override;
    bool isClipboardFormatAvailable(const char* format) override;
    void emptyClipboard() override;
    FileDialogAnswer runFileDialog(toolkit::NativeWindow* owner, const FileDialogRequest& request) override;
    std::uint32_t getTickCount() override;
};

// The process's X11 platform.
Platform& x11Platform();

} // namespace sorrel::toolkit::x11
