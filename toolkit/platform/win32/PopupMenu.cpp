/*
 * Turns the toolkit's menu items into a system popup menu once, at construction, and shows it with
 * TrackPopupMenu on demand. buildMenu recurses into each item's submenu and attaches the handles
 * it returns as MF_POPUP items. The handle that PopupMenu owns is therefore the root of the whole
 * tree, and destroying it frees the submenus as well.
 */
#include "toolkit/platform/win32/PopupMenu.h"

#include "system/win32/WideText.h"
#include "toolkit/platform/Log.h"

#include <string>

namespace sorrel::toolkit::win32 {

namespace {

// '&' marks the next letter as the item's key; ours are plain text.
std::wstring menuText(const std::string& text)
{
    // Each '&' is doubled so that the system shows it literally: "Save & Load" becomes "Save &&
    // Load". The search resumes two places on, past the pair just made.
    std::wstring wide = system::win32::widened(text.c_str());
    for (std::size_t at = wide.find(L'&'); at != std::wstring::npos; at = wide.find(L'&', at + 2))
        wide.insert(at, 1, L'&');
    return wide;
}

HMENU buildMenu(std::span<const PopupMenuItem> items)
{
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return nullptr;
    for (const PopupMenuItem& item : items) {
        UINT flags = item.columnBreak ? MF_MENUBARBREAK : 0u;
        if (item.separator) {
            AppendMenuW(menu, flags | MF_SEPARATOR, 0, nullptr);
            continue;
        }
        flags |= MF_STRING | (item.disabled ? MF_GRAYED : 0u) | (item.checked ? MF_CHECKED : 0u);
        UINT_PTR id = static_cast<UINT_PTR>(item.command);
        if (!item.submenu.empty()) {
            HMENU submenu = buildMenu(item.submenu);
            // A submenu that cannot be created drops its item, and the rest of the menu is still
            // built.
            if (submenu == nullptr)
                continue;
            flags |= MF_POPUP;
            id = reinterpret_cast<UINT_PTR>(submenu);
        }
        AppendMenuW(menu, flags, id, menuText(item.text).c_str());
    }
    return menu;
}

} // namespace

PopupMenu::PopupMenu(std::span<const PopupMenuItem> items) : menu_(buildMenu(items))
{
    if (menu_ == nullptr)
        logMessage("CMoxPopupMenu::Create() - %s", "Failed to call CreatePopupMenu().");
}

PopupMenu::~PopupMenu()
{
    // Takes the submenus with it.
    if (menu_ != nullptr)
        DestroyMenu(menu_);
}

int PopupMenu::track(HWND owner, POINT screen) const
{
    if (menu_ == nullptr)
        return 0;
    // The menu takes the pointer from here on; a capture of ours would keep it from closing.
    if (GetCapture() != nullptr)
        ReleaseCapture();
    // TPM_RETURNCMD makes the call return the chosen command instead of posting WM_COMMAND to
    // owner, and TPM_NONOTIFY keeps the menu's notifications from owner too.
    const BOOL chosen = TrackPopupMenu(menu_, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON,
                                       screen.x, screen.y, 0, owner, nullptr);
    return static_cast<int>(chosen);
}

} // namespace sorrel::toolkit::win32
