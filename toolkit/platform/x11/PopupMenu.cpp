/*
 * Lays out, runs and paints a popup menu window built on Overlay. The constructor measures every
 * item once into places_, indexed like items_, and itemAt, hover and paint all read that table.
 * track runs a modal loop in which onNativeEvent feeds the MenuChoiceRule and calls hover. A hover
 * onto an item with a submenu runs a child PopupMenu's own track inside the parent's loop.
 * runSubmenu then turns the child's chosen_, dismissed_ or returnedTo_ into the parent's next
 * step, so a chosen command passes up through each nested track to the outermost one.
 */
#include "toolkit/platform/x11/PopupMenu.h"

#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/MenuPlacement.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/Platform.h"

#include <algorithm>

namespace sorrel::toolkit::x11 {

PopupMenu::PopupMenu(Connection& connection, Scale scale, std::span<const PopupMenuItem> items,
                                   const PopupMenu* parent)
    : Overlay(connection, scale), items_(items), parent_(parent)
{
    // Columns side by side, each as wide as its longest text.
    int left = kBorder;
    // Each pass lays out one column, from first up to the next item marked columnBreak; the scan
    // starts at first + 1, so a mark on item 0 opens no empty column.
    std::size_t first = 0;
    while (first < items_.size()) {
        std::size_t end = first + 1;
        while (end < items_.size() && !items_[end].columnBreak)
            ++end;
        std::size_t longest = 0;
        for (std::size_t i = first; i < end; ++i)
            longest = std::max(longest, items_[i].text.size());
        // For example, a column of items with 5, 4 and 5 characters is 5 × kGlyphWidth + 28 wide,
        // with tops 2, 17 and 32, so size_.y becomes 32 + 15 + 2 = 49.
        const int width = static_cast<int>(longest) * kGlyphWidth + 2 * kMargin;
        int top = kBorder;
        for (std::size_t i = first; i < end; ++i) {
            const int height = items_[i].separator ? kSeparatorHeight : kItemHeight;
            places_.push_back(Rect::fromSize(left, top, width, height));
            top += height;
        }
        size_.y = std::max(size_.y, top + kBorder);
        left += width + 1; // a line between columns
        first = end;
    }
    // The last column also added its one-pixel gap to left, so that pixel is taken back before the
    // right border: a single column of width w gives 2 + w + 2.
    size_.x = left - 1 + kBorder;
}

bool PopupMenu::hasSubmenu(int index) const
{
    // -1, which itemAt and hot_ use for no item, has no submenu.
    return index >= 0 && !items_[static_cast<std::size_t>(index)].submenu.empty();
}

int PopupMenu::track(Point screen)
{
    const Point at = pointer();
    // The rule is seeded with the pointer position at opening and, for a submenu, with whether its
    // parent already saw a press; every later motion and release is judged through it.
    rule_ = MenuChoiceRule(at);
    // A press made in the parent menu chooses in its submenu too.
    if (parent_ != nullptr && parent_->rule_.pressedInside())
        rule_.onPress();
    // placeMenu gets the wanted rectangle at screen, the pointer and the screen bounds, and
    // returns where the window goes; a false from runModal yields 0.
    if (!runModal(placeMenu(Rect::fromSize(screen.x, screen.y, size_.x, size_.y), at, this->screen()), true, true))
        return 0;
    return chosen_;
}

int PopupMenu::itemAt(int x, int y) const
{
    for (std::size_t i = 0; i < places_.size(); ++i) {
        if (places_[i].contains(x, y))
            return items_[i].separator || items_[i].disabled ? -1 : static_cast<int>(i);
    }
    return -1;
}

void PopupMenu::hover(int x, int y)
{
    const int hot = itemAt(x, y);
    // Repainting and submenus happen only when the lit item changes, so motion inside one item
    // does nothing; a submenu opened here runs its whole modal loop before hover returns.
    if (hot == hot_)
        return;
    hot_ = hot;
    repaint();
    if (hasSubmenu(hot_))
        runSubmenu(hot_);
}

void PopupMenu::runSubmenu(int index)
{
    // places_ is relative to this window, so the item's rectangle is moved to screen coordinates
    // to place the submenu beside it.
    const Rect item = places_[static_cast<std::size_t>(index)].offset(place().left, place().top);
    PopupMenu submenu(connection_, scale_, items_[static_cast<std::size_t>(index)].submenu, this);
    // Beside the item, on the left when the right has no room.
    int left = item.right + kBorder;
    if (left + submenu.size_.x > screen().right)
        left = item.left - kBorder - submenu.size_.x;
    // The top is raised by kBorder so that the submenu's first item, laid out at kBorder, lines up
    // with the item that opened it.
    const int command = submenu.track({left, item.top - kBorder});
    // The submenu's grab ended with it.
    grabPointer();
    // A command or a dismissal closes every menu up the chain. A return lights the item under the
    // point where the pointer came back; backToParent made sure that item differs from hot_, so it
    // may open another submenu. After Escape none of these is set, and this menu stays open with
    // the item still lit.
    if (command != 0) {
        chosen_ = command;
        finish();
    } else if (submenu.dismissed_) {
        dismissed_ = true;
        finish();
    } else if (submenu.returnedTo_) {
        hover(submenu.returnedTo_->x - place().left, submenu.returnedTo_->y - place().top);
    }
}

void PopupMenu::onNativeEvent(const NativeEvent& event)
{
    const Rect inside = Rect::fromSize(0, 0, size_.x, size_.y);
    // Event coordinates are relative to this window; screen is the same point on the screen, used
    // for the parent's hit tests and for the choice rule.
    const Point screen{place().left + event.x, place().top + event.y};
    // Outside a submenu, over its parent but not the item that opened it: back to the parent.
    const auto backToParent = [&] {
        if (parent_ == nullptr || inside.contains(event.x, event.y) || !parent_->place().contains(screen.x, screen.y))
            return false;
        // Coming back over the opening item keeps the submenu open. Any other spot on the parent,
        // including a separator or a disabled item, gives a value other than hot_ and closes it.
        const int over = parent_->itemAt(screen.x - parent_->place().left, screen.y - parent_->place().top);
        if (over == parent_->hot_)
            return false;
        returnedTo_ = screen;
        finish();
        return true;
    };
    switch (event.kind) {
    case EventKind::Expose:
        repaint();
        break;
    case EventKind::Motion:
        if (backToParent())
            break;
        // The rule gets the item under the pointer (-1 for none) and the time of the move.
        rule_.onMotion(screen, itemAt(event.x, event.y), getPlatform().getTickCount());
        hover(event.x, event.y);
        break;
    case EventKind::ButtonDown:
    case EventKind::ButtonDoubleClick:
        // A press outside this menu closes only this submenu when it lands on another part of the
        // parent; anywhere else, dismissed_ closes the whole chain.
        if (!inside.contains(event.x, event.y)) {
            if (!backToParent()) {
                dismissed_ = true;
                finish();
            }
            break;
        }
        // A press inside only informs the rule; the choice waits for the release.
        rule_.onPress();
        break;
    case EventKind::ButtonUp:
        // A release chooses only an enabled item without a submenu, and only when the rule accepts
        // a release at that place and time.
        if (const int item = itemAt(event.x, event.y);
            item >= 0 && !hasSubmenu(item) && rule_.releaseChooses(screen, item, getPlatform().getTickCount())) {
            chosen_ = items_[static_cast<std::size_t>(item)].command;
            finish();
        }
        break;
    case EventKind::KeyDown:
        // Escape closes this menu only: a submenu goes back to its parent.
        if (event.key == kKeyEscape) {
            finish();
        } else if (event.key == kKeyReturn && hot_ >= 0 && !hasSubmenu(hot_)) {
            chosen_ = items_[static_cast<std::size_t>(hot_)].command;
            finish();
        }
        break;
    default:
        break;
    }
}

void PopupMenu::paint(OffscreenContext& context)
{
    context.setFillColor(0xFF2A2A30);
    context.fillRect(0, 0, size_.x, size_.y);
    context.setPenColor(0xFF707078);
    context.frameRect(0, 0, size_.x - 1, size_.y - 1);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const PopupMenuItem& item = items_[i];
        const Rect& place = places_[i];
        // The divider fills the one-pixel gap the constructor left before each new column, inset 2
        // pixels inside the top and bottom borders.
        if (item.columnBreak && i > 0) {
            context.setFillColor(0xFF505058);
            context.fillRect(place.left - 1, kBorder + 2, 1, size_.y - 2 * kBorder - 4);
        }
        if (item.separator) {
            context.setFillColor(0xFF505058);
            // The separator line sits halfway down its 7-pixel row, inset 4 pixels on each side.
            context.fillRect(place.left + 4, place.top + kSeparatorHeight / 2, place.width() - 8, 1);
            continue;
        }
        if (static_cast<int>(i) == hot_) {
            context.setFillColor(0xFF4A6AA8);
            context.fillRect(place);
        }
        // The text is centred vertically in the 15-pixel item height; the check mark and the arrow
        // sit in the margins on either side.
        const int textTop = place.top + (kItemHeight - kGlyphHeight) / 2;
        if (item.checked)
            drawLabel(context, place.left + 4, textTop, "*");
        drawLabel(context, place.left + kMargin, textTop, item.text);
        if (!item.submenu.empty())
            drawLabel(context, place.right - kMargin + 4, textTop, ">");
        if (item.disabled) {
            // Greyed: the text under a veil of the background.
            context.setFillColor(0xA02A2A30);
            // The veil covers exactly the text's width and one glyph height, so the highlight and
            // the margins stay untouched.
            context.fillRect(place.left + kMargin, textTop, static_cast<int>(item.text.size()) * kGlyphWidth,
                             kGlyphHeight);
        }
    }
}

} // namespace sorrel::toolkit::x11
