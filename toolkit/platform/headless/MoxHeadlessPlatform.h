// The platform without a display: windows in memory, events injected by tests,
// scripted answers for menus, message boxes and file dialogs, an in-memory
// clipboard and a clock that moves only when told.
#pragma once

#include "toolkit/platform/MoxPlatform.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

class CMoxHeadlessWindow;

class CMoxHeadlessPlatform : public CMoxPlatform {
public:
    struct ShownMessage {
        std::string text;
        std::string caption;
        MessageButtons buttons = kOk;
        MessageIcon icon = kNoIcon;
    };
    struct ShownMenu {
        CMoxPoint screen;
        std::vector<MoxPopupMenuItem> items;
    };
    // A dialog's answer and the folder it shows before answering; what the
    // dialog's item filter leaves of the listing is kept in ListedItems().
    struct ScriptedDialog {
        MoxFileDialogAnswer answer;
        std::string folder;
        std::vector<MoxDialogItem> listing;
    };

    CMoxHeadlessPlatform() = default;
    ~CMoxHeadlessPlatform() override;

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
    std::uint32_t GetTickCount() override { return ticks_; }

    // The window created last that is still open; null when none is.
    CMoxHeadlessWindow* LastWindow() const { return windows_.empty() ? nullptr : windows_.back(); }
    // The next window creation fails.
    void FailNextWindow() { failNextWindow_ = true; }

    // Without a queued choice a menu closes with nothing chosen.
    void QueueMenuChoice(int command) { menuChoices_.push_back(command); }
    const std::vector<ShownMenu>& ShownMenus() const { return shownMenus_; }
    // Without a queued answer a message box answers with its first button.
    void QueueMessageAnswer(MessageAnswer answer) { messageAnswers_.push_back(answer); }
    const std::vector<ShownMessage>& ShownMessages() const { return shownMessages_; }
    // Without a queued script a dialog is cancelled.
    void QueueFileDialog(ScriptedDialog dialog) { dialogs_.push_back(std::move(dialog)); }
    const std::vector<MoxFileDialogRequest>& DialogRequests() const { return dialogRequests_; }
    const std::vector<std::vector<MoxDialogItem>>& ListedItems() const { return listedItems_; }

    void SetTickCount(std::uint32_t ticks) { ticks_ = ticks; }
    void AdvanceTicks(std::uint32_t milliseconds) { ticks_ += milliseconds; }

private:
    friend class CMoxHeadlessWindow;
    void Forget(CMoxHeadlessWindow* window);

    std::vector<CMoxHeadlessWindow*> windows_;
    MoxNativeHandle nextHandle_ = 1;
    bool failNextWindow_ = false;
    std::deque<int> menuChoices_;
    std::vector<ShownMenu> shownMenus_;
    std::deque<MessageAnswer> messageAnswers_;
    std::vector<ShownMessage> shownMessages_;
    std::deque<ScriptedDialog> dialogs_;
    std::vector<MoxFileDialogRequest> dialogRequests_;
    std::vector<std::vector<MoxDialogItem>> listedItems_;
    std::map<std::string, std::vector<std::uint8_t>> clipboard_;
    std::uint32_t ticks_ = 0;
};
