// The platform without a display: windows in memory, events injected by tests,
// scripted answers for menus, message boxes and file dialogs, an in-memory
// clipboard and a clock that moves only when told.
#pragma once

#include "toolkit/platform/Platform.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace sorrel::toolkit::headless {

class NativeWindow;

class Platform : public toolkit::Platform {
public:
    struct ShownMessage {
        std::string text;
        std::string caption;
        MessageButtons buttons = kOk;
        MessageIcon icon = kNoIcon;
    };
    struct ShownMenu {
        Point screen;
        std::vector<PopupMenuItem> items;
    };
    // A dialog's answer and the folder it shows before answering; what the
    // dialog's item filter leaves of the listing is kept in listedItems().
    struct ScriptedDialog {
        FileDialogAnswer answer;
        std::string folder;
        std::vector<DialogItem> listing;
    };

    Platform() = default;
    ~Platform() override;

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
    std::uint32_t getTickCount() override { return ticks_; }
    double getDisplayDpi() override { return displayDpi_; }
    void setDisplayDpi(double dpi) { displayDpi_ = dpi; }

    // The window created last that is still open; null when none is.
    NativeWindow* lastWindow() const { return windows_.empty() ? nullptr : windows_.back(); }
    // The next window creation fails.
    void failNextWindow() { failNextWindow_ = true; }

    // Without a queued choice a menu closes with nothing chosen.
    void queueMenuChoice(int command) { menuChoices_.push_back(command); }
    const std::vector<ShownMenu>& shownMenus() const { return shownMenus_; }
    // Without a queued answer a message box answers with its first button.
    void queueMessageAnswer(MessageAnswer answer) { messageAnswers_.push_back(answer); }
    const std::vector<ShownMessage>& shownMessages() const { return shownMessages_; }
    // Without a queued script a dialog is cancelled.
    void queueFileDialog(ScriptedDialog dialog) { dialogs_.push_back(std::move(dialog)); }
    const std::vector<FileDialogRequest>& dialogRequests() const { return dialogRequests_; }
    const std::vector<std::vector<DialogItem>>& listedItems() const { return listedItems_; }

    void setTickCount(std::uint32_t ticks) { ticks_ = ticks; }
    void advanceTicks(std::uint32_t milliseconds) { ticks_ += milliseconds; }

private:
    friend class NativeWindow;
    void forget(NativeWindow* window);

    std::vector<NativeWindow*> windows_;
    NativeHandle nextHandle_ = 1;
    bool failNextWindow_ = false;
    std::deque<int> menuChoices_;
    std::vector<ShownMenu> shownMenus_;
    std::deque<MessageAnswer> messageAnswers_;
    std::vector<ShownMessage> shownMessages_;
    std::deque<ScriptedDialog> dialogs_;
    std::vector<FileDialogRequest> dialogRequests_;
    std::vector<std::vector<DialogItem>> listedItems_;
    std::map<std::string, std::vector<std::uint8_t>> clipboard_;
    std::uint32_t ticks_ = 0;
    double displayDpi_ = 0.0;
};

} // namespace sorrel::toolkit::headless
