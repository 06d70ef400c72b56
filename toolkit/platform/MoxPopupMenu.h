// A popup menu: items addressed by position, shown at a point of a window and
// answered with the chosen command.
#pragma once

#include "toolkit/platform/MoxPopupMenuItem.h"

#include <vector>

class CMoxNativeWindow;

class CMoxPopupMenu {
public:
    enum ItemFlags { kSeparator = 1, kDisabled = 2, kColumnBreak = 4 };

    CMoxPopupMenu() = default;
    virtual ~CMoxPopupMenu();
    CMoxPopupMenu(const CMoxPopupMenu&) = delete;
    CMoxPopupMenu& operator=(const CMoxPopupMenu&) = delete;

    // False when the menu exists already.
    bool create();
    void Destroy();
    bool IsCreated() const { return created_; }
    // Inserts before the item at position; a position past the end appends.
    bool InsertItem(int position, int command, const char* text, int flags);
    // An item that opens a copy of the other menu's items.
    bool InsertSubmenu(int position, const char* text, const CMoxPopupMenu& submenu);
    bool SetItemText(int position, const char* text);
    bool EnableItem(int position, bool enable);
    bool CheckItem(int position, bool check);
    int GetItemCount() const { return static_cast<int>(items_.size()); }
    const std::vector<MoxPopupMenuItem>& Items() const { return items_; }

    // Releases the mouse capture, shows the menu at (x, y) in the window's client
    // coordinates and waits:
    // the chosen command minus 1, -1 when nothing was chosen or the menu was
    // cancelled meanwhile, 0 without a menu.
    int Show(int x, int y, CMoxNativeWindow* window);
    // Closes a menu being shown, which then reports nothing chosen.
    void Cancel() { cancelled_ = true; }

private:
    MoxPopupMenuItem* ItemAt(int position);

    bool created_ = false;
    bool cancelled_ = false;
    std::vector<MoxPopupMenuItem> items_;
};
