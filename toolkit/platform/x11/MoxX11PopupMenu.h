// A popup menu as our own window: items under the pointer light up, a release
// on an enabled item chooses it, a press outside closes it.
#pragma once

#include "platform/MoxPopupMenuItem.h"
#include "platform/x11/MoxX11Overlay.h"

#include <span>

class CMoxX11PopupMenu : public CMoxX11Overlay {
public:
    static constexpr int kItemHeight = 15;
    static constexpr int kSeparatorHeight = 7;
    static constexpr int kMargin = 14; // left of the text, for the check mark, and right of it

    CMoxX11PopupMenu(CMoxX11Connection& connection, int scale, std::span<const MoxPopupMenuItem> items);

    // The chosen command, or 0.
    int Track(CMoxPoint screen);

    void OnNativeEvent(const MoxNativeEvent& event) override;

private:
    void Paint(CMoxOffscreenContext& context) override;
    // The item at a point of the window, or -1.
    int ItemAt(int x, int y) const;
    int ItemTop(int index) const;

    std::span<const MoxPopupMenuItem> items_;
    int hot_ = -1;
    bool armed_ = false; // a release chooses only after the pointer moved or pressed in the menu
    int chosen_ = 0;
};
