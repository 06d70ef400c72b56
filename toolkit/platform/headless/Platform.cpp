/*
 * Fakes the platform for tests. Windows register on creation and unregister in their destructors
 * through forget. Each menu, message box and file dialog is logged, then answered from its own
 * FIFO queue, or with a fixed default when that queue is empty. The clipboard maps format names to
 * bytes.
 */
#include "toolkit/platform/headless/Platform.h"

#include "toolkit/platform/headless/NativeWindow.h"

#include <algorithm>

namespace sorrel::toolkit::headless {

Platform::~Platform() = default;

std::unique_ptr<toolkit::NativeWindow> Platform::createChildWindow(NativeHandle parent, int width,
                                                                          int height, Scale scale,
                                                                          NativeEventSink& sink)
{
    // The failure flag is one-shot, and no handle is consumed, so the next window reuses it.
    if (failNextWindow_) {
        failNextWindow_ = false;
        return nullptr;
    }
    auto window = std::make_unique<NativeWindow>(*this, nextHandle_, parent, scale, sink);
    // A window whose surface cannot be created is discarded. Its destructor calls forget on a
    // pointer that was never registered, and the handle stays unused.
    if (!window->resize(width, height))
        return nullptr;
    ++nextHandle_;
    // windows_ holds non-owning pointers that each window erases when destroyed, so lastWindow
    // never sees a dead one.
    windows_.push_back(window.get());
    return window;
}

void Platform::forget(NativeWindow* window) { std::erase(windows_, window); }

namespace {

// Whether a command can be chosen in the items or their submenus.
bool offers(std::span<const PopupMenuItem> items, int command)
{
    // Recursion searches nested submenus. A disabled item blocks its submenu, and command 0 never
    // matches, which excludes separators.
    return std::any_of(items.begin(), items.end(), [command](const PopupMenuItem& item) {
        return !item.disabled && ((item.command == command && !item.separator && command != 0) ||
                                  offers(item.submenu, command));
    });
}

} // namespace

int Platform::trackPopupMenu(toolkit::NativeWindow*, Point screen, std::span<const PopupMenuItem> items)
{
    // Logging comes before the choice, so shownMenus includes menus that closed with nothing
    // chosen.
    shownMenus_.push_back({screen, {items.begin(), items.end()}});
    if (menuChoices_.empty())
        return 0;
    const int command = menuChoices_.front();
    menuChoices_.pop_front();
    // The queued command is consumed even when the menu does not offer it. In that case the result
    // is 0, and later menus take the next queued command.
    return offers(items, command) ? command : 0;
}

toolkit::Platform::MessageAnswer Platform::showMessage(toolkit::NativeWindow*, const char* text,
                                                              const char* caption, MessageButtons buttons,
                                                              MessageIcon icon)
{
    // Null strings are stored as empty strings.
    shownMessages_.push_back({text != nullptr ? text : "", caption != nullptr ? caption : "", buttons, icon});
    if (messageAnswers_.empty())
        return buttons == kYesNo ? kAnswerYes : kAnswerOk;
    const MessageAnswer answer = messageAnswers_.front();
    messageAnswers_.pop_front();
    return answer;
}

bool Platform::setClipboardData(const char* format, std::span<const std::uint8_t> bytes)
{
    if (format == nullptr)
        return false;
    // operator[] creates the entry or replaces its bytes. An empty span still makes the format
    // available.
    clipboard_[format].assign(bytes.begin(), bytes.end());
    return true;
}

bool Platform::getClipboardData(const char* format, std::vector<std::uint8_t>& bytes)
{
    const auto found = format != nullptr ? clipboard_.find(format) : clipboard_.end();
    if (found == clipboard_.end())
        return false;
    // The output vector changes only on success.
    bytes = found->second;
    return true;
}

bool Platform::isClipboardFormatAvailable(const char* format)
{
    return format != nullptr && clipboard_.contains(format);
}

void Platform::emptyClipboard() { clipboard_.clear(); }

FileDialogAnswer Platform::runFileDialog(toolkit::NativeWindow*, const FileDialogRequest& request)
{
    dialogRequests_.push_back(request);
    // The request is recorded even when no script is queued and the dialog is cancelled.
    if (dialogs_.empty())
        return {};
    ScriptedDialog dialog = std::move(dialogs_.front());
    dialogs_.pop_front();
    // The filter prunes the scripted listing in place, given the scripted folder. What remains is
    // stored once per scripted dialog.
    if (request.itemFilter != nullptr)
        request.itemFilter->filterItems(dialog.folder, dialog.listing);
    listedItems_.push_back(std::move(dialog.listing));
    return dialog.answer;
}

} // namespace sorrel::toolkit::headless
