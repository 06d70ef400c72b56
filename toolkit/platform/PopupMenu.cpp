/*
 * Holds a popup menu's items in a vector addressed by position, editable only after create and
 * until destroy. itemAt guards every edit against a menu that is not created and against positions
 * out of range. show converts the point to screen coordinates, releases any mouse capture, waits
 * on the platform, and shifts the chosen command down by one.
 */
#include "toolkit/platform/PopupMenu.h"

#include "toolkit/core/MouseRouter.h"
#include "toolkit/platform/Log.h"
#include "toolkit/platform/NativeWindow.h"
#include "toolkit/platform/Platform.h"

namespace sorrel::toolkit {

PopupMenu::~PopupMenu() { destroy(); }

bool PopupMenu::create()
{
    if (created_) {
        logMessage("CMoxPopupMenu::Create() - %s", "The menu exists already.");
        return false;
    }
    created_ = true;
    cancelled_ = false;
    return true;
}

void PopupMenu::destroy()
{
    // Clearing the items means a later create begins empty; the destructor calls this as well.
    created_ = false;
    items_.clear();
}

PopupMenuItem* PopupMenu::itemAt(int position)
{
    return created_ && position >= 0 && position < getItemCount() ? &items_[static_cast<std::size_t>(position)]
                                                                   : nullptr;
}

bool PopupMenu::insertItem(int position, int command, const char* text, int flags)
{
    if (!created_)
        return false;
    PopupMenuItem item;
    item.separator = (flags & kSeparator) != 0;
    item.disabled = (flags & kDisabled) != 0;
    item.columnBreak = (flags & kColumnBreak) != 0;
    // Separators get no command and no text, whatever was passed in.
    item.command = item.separator ? 0 : command;
    item.text = item.separator || text == nullptr ? "" : text;
    // A negative or too-large position appends; for example, with 2 items, position -3 or 7 goes
    // to index 2.
    const auto at = position >= 0 && position < getItemCount() ? items_.begin() + position : items_.end();
    items_.insert(at, std::move(item));
    return true;
}

bool PopupMenu::insertSubmenu(int position, const char* text, const PopupMenu& submenu)
{
    if (!insertItem(position, 0, text, 0))
        return false;
    // The count already includes the new item, so this recovers its index: with 2 items before,
    // position 2 is not below 2 and gives index 2. The submenu's items are copied, so later edits
    // to that menu are not seen here.
    const int inserted = position >= 0 && position < getItemCount() - 1 ? position : getItemCount() - 1;
    itemAt(inserted)->submenu = submenu.items_;
    return true;
}

bool PopupMenu::setItemText(int position, const char* text)
{
    PopupMenuItem* item = itemAt(position);
    if (item == nullptr || text == nullptr)
        return false;
    item->text = text;
    return true;
}

bool PopupMenu::enableItem(int position, bool enable)
{
    PopupMenuItem* item = itemAt(position);
    if (item == nullptr)
        return false;
    item->disabled = !enable;
    return true;
}

bool PopupMenu::checkItem(int position, bool check)
{
    PopupMenuItem* item = itemAt(position);
    if (item == nullptr)
        return false;
    item->checked = check;
    return true;
}

int PopupMenu::show(int x, int y, NativeWindow* window)
{
    if (!created_)
        return 0;
    cancelled_ = false;
    const Point screen = window != nullptr ? window->clientToScreen({x, y}) : Point{x, y};
    // The menu takes the pointer: a drag in progress ends here.
    if (MouseRouter* mouse = MouseRouter::get())
        mouse->releaseCapture();
    const int command = getPlatform().trackPopupMenu(window, screen, items_);
    // A cancel made during the wait overrides any choice; otherwise command 3 is returned as 2.
    if (cancelled_ || command == 0)
        return -1;
    return command - 1;
}

} // namespace sorrel::toolkit
