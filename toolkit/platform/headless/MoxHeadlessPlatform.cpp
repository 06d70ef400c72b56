/*
 * Fakes the platform for tests. Windows register in windows_ when created and unregister
 * themselves on destruction. Menus, message boxes and file dialogs are logged first and then
 * answered from per-kind FIFO queues, with a fixed default when a queue is empty. The clipboard is
 * a map from format name to bytes.
 */
#include "toolkit/platform/headless/MoxHeadlessPlatform.h"

#include "toolkit/platform/headless/MoxHeadlessWindow.h"

#include <algorithm>

CMoxHeadlessPlatform::~CMoxHeadlessPlatform() = default;

std::unique_ptr<CMoxNativeWindow> CMoxHeadlessPlatform::CreateChildWindow(MoxNativeHandle parent, int width,
                                                                          int height, int scale,
                                                                          CMoxNativeEventSink& sink)
{
    // The failure flag is one-shot. No handle is used up, so the next successful window gets the
    // same handle.
    if (failNextWindow_) {
        failNextWindow_ = false;
        return nullptr;
    }
    auto window = std::make_unique<CMoxHeadlessWindow>(*this, nextHandle_, parent, scale, sink);
    // A window whose surface cannot be created is dropped here. Its destructor calls Forget on a
    // window that was never registered, and nextHandle_ is not advanced.
    if (!window->Resize(width, height))
        return nullptr;
    ++nextHandle_;
    // Only non-owning pointers are kept. Each window removes itself in its destructor, so
    // LastWindow never returns a destroyed window.
    windows_.push_back(window.get());
    return window;
}

void CMoxHeadlessPlatform::Forget(CMoxHeadlessWindow* window) { std::erase(windows_, window); }

namespace {

// Whether a command can be chosen in the items or their submenus.
bool offers(std::span<const MoxPopupMenuItem> items, int command)
{
    // A disabled item hides its whole submenu. Command 0 never matches directly, so a separator or
    // a submenu opener cannot be chosen.
    return std::any_of(items.begin(), items.end(), [command](const MoxPopupMenuItem& item) {
        return !item.disabled && ((item.command == command && !item.separator && command != 0) ||
                                  offers(item.submenu, command));
    });
}

} // namespace

int CMoxHeadlessPlatform::TrackPopupMenu(CMoxNativeWindow*, CMoxPoint screen, std::span<const MoxPopupMenuItem> items)
{
    // The menu is recorded before any choice is taken, so ShownMenus lists every menu, even one
    // that closed with nothing chosen.
    shownMenus_.push_back({screen, {items.begin(), items.end()}});
    if (menuChoices_.empty())
        return 0;
    const int command = menuChoices_.front();
    menuChoices_.pop_front();
    // The queued choice is used up even when it is not offered. For example, queuing 7 while item
    // 7 is disabled returns 0, and the 7 is gone.
    return offers(items, command) ? command : 0;
}

CMoxPlatform::MessageAnswer CMoxHeadlessPlatform::ShowMessage(CMoxNativeWindow*, const char* text,
                                                              const char* caption, MessageButtons buttons,
                                                              MessageIcon icon)
{
    // Null text or caption is recorded as an empty string.
    shownMessages_.push_back({text != nullptr ? text : "", caption != nullptr ? caption : "", buttons, icon});
    if (messageAnswers_.empty())
        return buttons == kYesNo ? kAnswerYes : kAnswerOk;
    const MessageAnswer answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

bool CMoxHeadlessPlatform::SetClipboardData(const char* format, std::span<const std::uint8_t> bytes)
{
    if (format == nullptr)
        return false;
    // Setting a format replaces its bytes. Even an empty span makes the format available.
    clipboard_[format].assign(bytes.begin(), bytes.end());
    return true;
}

bool CMoxHeadlessPlatform::GetClipboardData(const char* format, std::vector<std::uint8_t>& bytes)
{
    const auto found = format != nullptr ? clipboard_.find(format) : clipboard_.end();
    if (found == clipboard_.end())
        return false;
    // On failure the caller's vector is left untouched.
    bytes = found->second;
    return true;
}

bool CMoxHeadlessPlatform::IsClipboardFormatAvailable(const char* format)
{
    return format != nullptr && clipboard_.contains(format);
}

void CMoxHeadlessPlatform::EmptyClipboard() { clipboard_.clear(); }

MoxFileDialogAnswer CMoxHeadlessPlatform::RunFileDialog(CMoxNativeWindow*, const MoxFileDialogRequest& request)
{
    dialogRequests_.push_back(request);
    // The request is logged even when the dialog is cancelled with a default answer.
    if (dialogs_.empty())
        return {};
    ScriptedDialog dialog = std::move(dialogs_.front());
    dialogs_.pop_front();
    // The filter edits the scripted listing in place, given the scripted folder. ListedItems gains
    // one entry per scripted dialog, not per request.
    if (request.itemFilter != nullptr)
        request.itemFilter->FilterItems(dialog.folder, dialog.listing);
    listedItems_.push_back(std::move(dialog.listing));
    return dialog.answer;
}
