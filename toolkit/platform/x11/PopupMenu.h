// A popup menu as our own window: items under the pointer light up, a release
// on an enabled item chooses it as MenuChoiceRule allows, a press outside closes
// it. It opens where placeMenu puts it, never under the pointer, and holds the
// keys: Return chooses the lit item, Escape closes the menu. Items may start a
// new column; an item with a submenu opens it beside itself when the pointer
// comes onto it.
#pragma once

#include "toolkit/platform/MenuChoiceRule.h"
#include "toolkit/platform/PopupMenuItem.h"
#include "toolkit/platform/x11/Overlay.h"

#include <optional>
#include <span>
#include <vector>

namespace sorrel::toolkit::x11 {

class PopupMenu : public Overlay {
public:
    static constexpr int kItemHeight = 15;
    static constexpr int kSeparatorHeight = 7;
    static constexpr int kMargin = 14; // left of the text, for the check mark, and right of it, for the arrow
    static constexpr int kBorder = 2;

    PopupMenu(Connection& connection, Scale scale, std::span<const PopupMenuItem> items,
                     const PopupMenu* parent = nullptr);

    // The chosen command, or 0.
    int track(Point screen);

    void onNativeEvent(const NativeEvent& event) override;

private:
    void paint(OffscreenContext& context) override;
    // The enabled item at a point of the window, or -1.
    int itemAt(int x, int y) const;
    // Lights the item under a point of the window; opens its submenu when it has one.
    void hover(int x, int y);
    void runSubmenu(int index);
    bool hasSubmenu(int index) const;

    std::span<const PopupMenuItem> items_;
    const PopupMenu* parent_;
    std::vector<Rect> places_; // of every item in the window
    Point size_{};
    int hot_ = -1;
    MenuChoiceRule rule_;
    int chosen_ = 0;
    // A submenu that closed without a choice: the pointer went back to its parent
    // here (screen), or a press fell outside every menu.
    std::optional<Point> returnedTo_;
    bool dismissed_ = false;
};

} // namespace sorrel::toolkit::x11
