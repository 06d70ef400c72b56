// The platform on an X server: each UI thread opens its own connection with
// OpenEventLoop and creates its windows on it. Menus and message boxes are our
// own windows drawn by the toolkit, the clipboard is the CLIPBOARD selection,
// file dialogs are zenity or kdialog.
#pragma once

#include "toolkit/platform/MoxPlatform.h"

class CMoxX11Platform : public CMoxPlatform {
public:
    std::unique_ptr<CMoxEventLoop> OpenEventLoop() override;
    // Xft.dpi of 144 or more asks for 2.
    int GetDisplayScale() override;
    std::unique_ptr<CMoxNativeWindow> CreateChildWindow(MoxNativeHandle parent, int width, int height, int scale,
                                                        CMoxNativeEventSink& sink) override;
    int TrackPopupMenu(CMoxNativeWindow* owner, CMoxPoint screen, std::span<const MoxPopupMenuItem> items) override;
    MessageAnswer ShowMessage(CMoxNativeWindow* owner, const char* text, const char* caption, MessageButtons buttons,
                              MessageIcon icon) override;
    bool SetClipboardData(const char* format, std::span<const std::uint8_t> bytes) override;
    bool GetClipboardData(const char* format, std::vector<std::uint8_t>& bytes) override;
    bool IsClipboardFormatAvailable(const char* format) override;
    void EmptyClipboard() override;
    MoxFileDialogAnswer RunFileDialog(CMoxNativeWindow* owner, const MoxFileDialogRequest& request) override;
    std::uint32_t GetTickCount() override;
};

// The process's X11 platform.
CMoxX11Platform& MoxX11Platform();
