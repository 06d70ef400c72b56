// A popup menu: items addressed by position, shown at a point of a window and
// answered with the chosen command.
#pragma once

#include "toolkit/platform/PopupMenuItem.h"

#include <vector>

namespace sorrel::toolkit {

class NativeWindow;

class PopupMenu {
public:
    enum ItemFlags { kSeparator = 1, kDisabled = 2, kColumnBreak = 4 };

    PopupMenu() = default;
    virtual ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // False when the menu exists already.
    bool create();
    void destroy();
    bool isCreated() const { return created_; }
    // Inserts before the item at position; a position past the end appends.
    bool insertItem(int position, int command, const char* text, int flags);
    // An item that opens a copy of the other menu's items.
    bool insertSubmenu(int position, const char* text, const PopupMenu& submenu);
    bool setItemText(int position, const char* text);
    bool enableItem(int position, bool enable);
    bool checkItem(int position, bool check);
    int getItemCount() const { return static_cast<int>(items_.size()); }
    const std::vector<PopupMenuItem>& items() const { return items_; }

    // Releases the mouse capture, shows the menu at (x, y) in the window's client
    // coordinates and waits:
    // the chosen command minus 1, -1 when nothing was chosen or the menu was
    // cancelled meanwhile, 0 without a menu.
    int show(int x, int y, NativeWindow* window);
    // Closes a menu being shown, which then reports nothing chosen.
    void cancel() { cancelled_ = true; }

private:
    PopupMenuItem* itemAt(int position);

    bool created_ = false;
    bool cancelled_ = false;
    std::vector<PopupMenuItem> items_;
};

} // namespace sorrel::toolkit
