#include "platform/x11/MoxX11PopupMenu.h"

#include "graphics/MoxOffscreenContext.h"
#include "platform/MoxNativeEvent.h"

#include <algorithm>

CMoxX11PopupMenu::CMoxX11PopupMenu(CMoxX11Connection& connection, int scale, std::span<const MoxPopupMenuItem> items)
    : CMoxX11Overlay(connection, scale), items_(items)
{
}

int CMoxX11PopupMenu::ItemTop(int index) const
{
    int top = 2;
    for (int i = 0; i < index; ++i)
        top += items_[static_cast<std::size_t>(i)].separator ? kSeparatorHeight : kItemHeight;
    return top;
}

int CMoxX11PopupMenu::Track(CMoxPoint screen)
{
    std::size_t longest = 0;
    for (const MoxPopupMenuItem& item : items_)
        longest = std::max(longest, item.text.size());
    const int width = static_cast<int>(longest) * kGlyphWidth + 2 * kMargin;
    const int height = ItemTop(static_cast<int>(items_.size())) + 2;
    if (!RunModal(CMoxRect::FromSize(screen.x, screen.y, width, height), true))
        return 0;
    return chosen_;
}

int CMoxX11PopupMenu::ItemAt(int x, int y) const
{
    if (x < 0 || x >= Place().Width())
        return -1;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const MoxPopupMenuItem& item = items_[static_cast<std::size_t>(i)];
        const int top = ItemTop(i);
        if (y >= top && y < top + (item.separator ? kSeparatorHeight : kItemHeight))
            return item.separator || item.disabled ? -1 : i;
    }
    return -1;
}

void CMoxX11PopupMenu::OnNativeEvent(const MoxNativeEvent& event)
{
    switch (event.kind) {
    case MoxEventKind::Expose:
        Repaint();
        break;
    case MoxEventKind::Motion:
        if (const int hot = ItemAt(event.x, event.y); hot != hot_) {
            hot_ = hot;
            armed_ = true;
            Repaint();
        }
        break;
    case MoxEventKind::ButtonDown:
    case MoxEventKind::ButtonDoubleClick:
        if (!Place().Offset(-Place().left, -Place().top).Contains(event.x, event.y))
            Finish();
        armed_ = true;
        break;
    case MoxEventKind::ButtonUp:
        if (const int item = ItemAt(event.x, event.y); item >= 0 && armed_) {
            chosen_ = items_[static_cast<std::size_t>(item)].command;
            Finish();
        }
        break;
    default:
        break;
    }
}

void CMoxX11PopupMenu::Paint(CMoxOffscreenContext& context)
{
    const int width = Place().Width();
    context.SetFillColor(0xFF2A2A30);
    context.FillRect(0, 0, width, Place().Height());
    context.SetPenColor(0xFF707078);
    context.FrameRect(0, 0, width - 1, Place().Height() - 1);
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const MoxPopupMenuItem& item = items_[static_cast<std::size_t>(i)];
        const int top = ItemTop(i);
        if (item.separator) {
            context.SetFillColor(0xFF505058);
            context.FillRect(4, top + kSeparatorHeight / 2, width - 8, 1);
            continue;
        }
        if (i == hot_) {
            context.SetFillColor(0xFF4A6AA8);
            context.FillRect(2, top, width - 4, kItemHeight);
        }
        const int textTop = top + (kItemHeight - kGlyphHeight) / 2;
        if (item.checked)
            DrawLabel(context, 4, textTop, "*");
        DrawLabel(context, kMargin, textTop, item.text);
        if (item.disabled) {
            // Greyed: the text under a veil of the background.
            context.SetFillColor(0xA02A2A30);
            context.FillRect(kMargin, textTop, static_cast<int>(item.text.size()) * kGlyphWidth, kGlyphHeight);
        }
    }
}
