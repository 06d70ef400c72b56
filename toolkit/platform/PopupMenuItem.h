// One entry of a popup menu as the platform shows it.
#pragma once

#include <string>
#include <vector>

namespace sorrel::toolkit {

struct PopupMenuItem {
    int command = 0; // reported when chosen; 0 for a separator
    std::string text;
    bool separator = false;
    bool disabled = false; // shown greyed, cannot be chosen
    bool checked = false;
    bool columnBreak = false; // the item starts a new column
    std::vector<PopupMenuItem> submenu; // shown beside the item, which then has no command
};

} // namespace sorrel::toolkit
