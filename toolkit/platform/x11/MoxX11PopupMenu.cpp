/*
 * Lays out and runs one level of a popup menu and opens a nested menu object for each submenu
 * while the parent waits inside its hover handling. The constructor computes each item's
 * rectangle, column by column, and the window size. Track runs the menu modal with a pointer grab.
 * Window events move the highlight, choose a command on a release, close the menu on a press
 * outside, or hand control back to the parent when the pointer returns over it. A submenu reports
 * how it ended through chosen_, dismissed_ or returnedTo_, and RunSubmenu in the parent acts on
 * that after the nested Track returns.
 */
#include "toolkit/platform/x11/MoxX11PopupMenu.h"

#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxNativeEvent.h"

#include <algorithm>

CMoxX11PopupMenu::CMoxX11PopupMenu(CMoxX11Connection& connection, int scale, std::span<const MoxPopupMenuItem> items,
                                   const CMoxX11PopupMenu* parent)
    : CMoxX11Overlay(connection, scale), items_(items), parent_(parent)
{
    // Columns side by side, each as wide as its longest text.
    int left = kBorder;
    std::size_t first = 0;
    while (first < items_.size()) {
        // end starts past first, so an item with columnBreak begins a new column and a break on
        // the very first item makes no empty column.
        std::size_t end = first + 1;
        while (end < items_.size() && !items_[end].columnBreak)
            ++end;
        std::size_t longest = 0;
        for (std::size_t i = first; i < end; ++i)
            longest = std::max(longest, items_[i].text.size());
        // Example: a longest text of 8 characters gives 8 * 6 + 2 * 14 = 76 units wide.
        const int width = static_cast<int>(longest) * kGlyphWidth + 2 * kMargin;
        int top = kBorder;
        for (std::size_t i = first; i < end; ++i) {
            const int height = items_[i].separator ? kSeparatorHeight : kItemHeight;
            places_.push_back(CMoxRect::FromSize(left, top, width, height));
            top += height;
        }
        // The window is as tall as its tallest column.
        size_.y = std::max(size_.y, top + kBorder);
        // The one-unit gap is where Paint draws the divider, at place.left - 1 of the next
        // column's items.
        left += width + 1; // a line between columns
        first = end;
    }
    // left has run one gap past the last column, so that gap is taken back before the closing
    // border is added.
    size_.x = left - 1 + kBorder;
}

bool CMoxX11PopupMenu::HasSubmenu(int index) const
{
    // -1 means no item. ItemAt never returns a separator or disabled index, so hot_ only names
    // real items.
    return index >= 0 && !items_[static_cast<std::size_t>(index)].submenu.empty();
}

int CMoxX11PopupMenu::Track(CMoxPoint screen)
{
    // The point is the menu's top-left corner; RunModal may shift it to keep the menu on screen.
    if (!RunModal(CMoxRect::FromSize(screen.x, screen.y, size_.x, size_.y), true))
        return 0;
    return chosen_;
}

int CMoxX11PopupMenu::ItemAt(int x, int y) const
{
    for (std::size_t i = 0; i < places_.size(); ++i) {
        // Separators and disabled items can be neither highlighted nor chosen, so the pointer over
        // them counts as over nothing.
        if (places_[i].Contains(x, y))
            return items_[i].separator || items_[i].disabled ? -1 : static_cast<int>(i);
    }
    return -1;
}

void CMoxX11PopupMenu::Hover(int x, int y)
{
    const int hot = ItemAt(x, y);
    // Nothing happens while the pointer stays on one item, so a submenu opens once per entry into
    // its item rather than on every move.
    if (hot == hot_)
        return;
    hot_ = hot;
    // Any change of highlight arms the menu, including moving off every item, so a later release
    // can choose.
    armed_ = true;
    Repaint();
    // The submenu runs its own nested modal loop here, so Hover returns only after it closes.
    // Meanwhile the submenu's grab sends the pointer events to it.
    if (HasSubmenu(hot_))
        RunSubmenu(hot_);
}

void CMoxX11PopupMenu::RunSubmenu(int index)
{
    // The item's rectangle in screen coordinates, for placing the submenu beside it.
    const CMoxRect item = places_[static_cast<std::size_t>(index)].Offset(Place().left, Place().top);
    CMoxX11PopupMenu submenu(connection_, scale_, items_[static_cast<std::size_t>(index)].submenu, this);
    // Beside the item, on the left when the right has no room.
    int left = item.right + kBorder;
    if (left + submenu.size_.x > Screen().right)
        left = item.left - kBorder - submenu.size_.x;
    // Raised by the border, so the submenu's first item lines up with the item that opened it.
    const int command = submenu.Track({left, item.top - kBorder});
    // The submenu's grab ended with it.
    GrabPointer();
    // A command chosen in the submenu ends this level too. Each parent finishes in turn as its
    // nested Track returns, so the choice reaches the top.
    if (command != 0) {
        chosen_ = command;
        finish();
    } else if (submenu.dismissed_) {
        dismissed_ = true;
        finish();
    } else if (submenu.returnedTo_) {
        Hover(submenu.returnedTo_->x - Place().left, submenu.returnedTo_->y - Place().top);
    }
}

void CMoxX11PopupMenu::OnNativeEvent(const MoxNativeEvent& event)
{
    const CMoxRect inside = CMoxRect::FromSize(0, 0, size_.x, size_.y);
    // Under the grab, events arrive relative to this window even when the pointer is outside it,
    // so the coordinates can be negative or past the size.
    const CMoxPoint screen{Place().left + event.x, Place().top + event.y};
    // Outside a submenu, over its parent but not the item that opened it: back to the parent.
    const auto backToParent = [&] {
        // Only a submenu gives control back, and only when the pointer is outside it and inside
        // the parent's window.
        if (parent_ == nullptr || inside.Contains(event.x, event.y) || !parent_->Place().Contains(screen.x, screen.y))
            return false;
        const int over = parent_->ItemAt(screen.x - parent_->Place().left, screen.y - parent_->Place().top);
        // Over the item that opened this submenu, the submenu stays open.
        if (over == parent_->hot_)
            return false;
        // The screen point lets the parent re-run its hover where the pointer now is.
        returnedTo_ = screen;
        finish();
        return true;
    };
    switch (event.kind) {
    case MoxEventKind::Expose:
        Repaint();
        break;
    case MoxEventKind::Motion:
        if (!backToParent())
            Hover(event.x, event.y);
        break;
    case MoxEventKind::ButtonDown:
    case MoxEventKind::ButtonDoubleClick:
        // The grab delivers presses anywhere on screen. A press outside this menu either returns
        // to the parent or dismisses the menu.
        if (!inside.Contains(event.x, event.y)) {
            if (!backToParent()) {
                dismissed_ = true;
                finish();
            }
            break;
        }
        armed_ = true;
        break;
    case MoxEventKind::ButtonUp:
        // A release chooses only once the menu is armed, and never on an item that opens a
        // submenu.
        if (const int item = ItemAt(event.x, event.y); item >= 0 && armed_ && !HasSubmenu(item)) {
            chosen_ = items_[static_cast<std::size_t>(item)].command;
            finish();
        }
        break;
    default:
        break;
    }
}

void CMoxX11PopupMenu::Paint(CMoxOffscreenContext& context)
{
    context.SetFillColor(0xFF2A2A30);
    context.FillRect(0, 0, size_.x, size_.y);
    context.SetPenColor(0xFF707078);
    context.FrameRect(0, 0, size_.x - 1, size_.y - 1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const MoxPopupMenuItem& item = items_[i];
        const CMoxRect& place = places_[i];
        // The divider fills the one-unit gap left by the constructor between this column and the
        // previous one.
        if (item.columnBreak && i > 0) {
            context.SetFillColor(0xFF505058);
            context.FillRect(place.left - 1, kBorder + 2, 1, size_.y - 2 * kBorder - 4);
        }
        // Separators get only a centred line: no highlight, no text.
        if (item.separator) {
            context.SetFillColor(0xFF505058);
            context.FillRect(place.left + 4, place.top + kSeparatorHeight / 2, place.Width() - 8, 1);
            continue;
        }
        if (static_cast<int>(i) == hot_) {
            context.SetFillColor(0xFF4A6AA8);
            context.FillRect(place);
        }
        // Text is centred vertically in the item: (15 - 9) / 2 puts it 3 units below the item's
        // top.
        const int textTop = place.top + (kItemHeight - kGlyphHeight) / 2;
        // The check mark sits in the left margin, before the text starts at kMargin.
        if (item.checked)
            DrawLabel(context, place.left + 4, textTop, "*");
        DrawLabel(context, place.left + kMargin, textTop, item.text);
        if (!item.submenu.empty())
            DrawLabel(context, place.right - kMargin + 4, textTop, ">");
        if (item.disabled) {
            // Greyed: the text under a veil of the background.
            context.SetFillColor(0xA02A2A30);
            context.FillRect(place.left + kMargin, textTop, static_cast<int>(item.text.size()) * kGlyphWidth,
                             kGlyphHeight);
        }
    }
}
