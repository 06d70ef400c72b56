// A popup menu of the system (TrackPopupMenu) built from the toolkit's items, with
// their separators, greyed and checked items, column breaks and submenus.
#pragma once

#include "toolkit/platform/PopupMenuItem.h"

#include <span>

#include <windows.h>

namespace sorrel::toolkit::win32 {

class PopupMenu {
public:
    explicit PopupMenu(std::span<const PopupMenuItem> items);
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Shows the menu at a screen position in device pixels and waits for the choice:
    // the chosen item's command, or 0 when nothing was chosen.
    int track(HWND owner, POINT screen) const;

private:
    HMENU menu_ = nullptr;
};

} // namespace sorrel::toolkit::win32
