/*
 * Keeps a popup menu as a vector of items addressed by position, usable only between create and
 * Destroy. Edits go through ItemAt, which refuses a menu not created or a position out of range.
 * Show maps client coordinates to the screen, ends any mouse capture, waits on the platform, and
 * then renumbers its command.
 */
#include "toolkit/platform/MoxPopupMenu.h"

#include "toolkit/core/MoxMouse.h"
#include "toolkit/platform/MoxLog.h"
#include "toolkit/platform/MoxNativeWindow.h"
#include "toolkit/platform/MoxPlatform.h"

CMoxPopupMenu::~CMoxPopupMenu() { Destroy(); }

bool CMoxPopupMenu::create()
{
    if (created_) {
        MoxLogMessage("CMoxPopupMenu::Create() - %s", "The menu exists already.");
        return false;
    }
    created_ = true;
    cancelled_ = false;
    return true;
}

void CMoxPopupMenu::Destroy()
{
    // Dropping the items means a later create starts from an empty menu; the destructor runs this
    // too.
    created_ = false;
    items_.clear();
}

MoxPopupMenuItem* CMoxPopupMenu::ItemAt(int position)
{
    return created_ && position >= 0 && position < GetItemCount() ? &items_[static_cast<std::size_t>(position)]
                                                                   : nullptr;
}

bool CMoxPopupMenu::InsertItem(int position, int command, const char* text, int flags)
{
    if (!created_)
        return false;
    MoxPopupMenuItem item;
    item.separator = (flags & kSeparator) != 0;
    item.disabled = (flags & kDisabled) != 0;
    item.columnBreak = (flags & kColumnBreak) != 0;
    // A separator carries no command and no text, whatever the caller passed.
    item.command = item.separator ? 0 : command;
    item.text = item.separator || text == nullptr ? "" : text;
    // Any negative or too-large position appends; for example, with 3 items, position -1 or 5
    // lands at index 3.
    const auto at = position >= 0 && position < GetItemCount() ? items_.begin() + position : items_.end();
    items_.insert(at, std::move(item));
    return true;
}

bool CMoxPopupMenu::InsertSubmenu(int position, const char* text, const CMoxPopupMenu& submenu)
{
    if (!InsertItem(position, 0, text, 0))
        return false;
    // The count has already grown by one, so this finds where InsertItem put the item: with 3
    // items before, position 3 is not below 3 and resolves to index 3. The submenu's items are
    // copied, so later changes to that menu do not reach this item.
    const int inserted = position >= 0 && position < GetItemCount() - 1 ? position : GetItemCount() - 1;
    ItemAt(inserted)->submenu = submenu.items_;
    return true;
}

bool CMoxPopupMenu::SetItemText(int position, const char* text)
{
    MoxPopupMenuItem* item = ItemAt(position);
    if (item == nullptr || text == nullptr)
        return false;
    item->text = text;
    return true;
}

bool CMoxPopupMenu::EnableItem(int position, bool enable)
{
    MoxPopupMenuItem* item = ItemAt(position);
    if (item == nullptr)
        return false;
    item->disabled = !enable;
    return true;
}

bool CMoxPopupMenu::CheckItem(int position, bool check)
{
    MoxPopupMenuItem* item = ItemAt(position);
    if (item == nullptr)
        return false;
    item->checked = check;
    return true;
}

int CMoxPopupMenu::Show(int x, int y, CMoxNativeWindow* window)
{
    if (!created_)
        return 0;
    cancelled_ = false;
    const CMoxPoint screen = window != nullptr ? window->ClientToScreen({x, y}) : CMoxPoint{x, y};
    // The menu takes the pointer: a drag in progress ends here.
    if (CMoxMouse* mouse = CMoxMouse::Get())
        mouse->ReleaseCapture();
    const int command = MoxGetPlatform().TrackPopupMenu(window, screen, items_);
    // A Cancel made while the platform waited overrides any choice; otherwise command 5 comes back
    // as 4.
    if (cancelled_ || command == 0)
        return -1;
    return command - 1;
}
