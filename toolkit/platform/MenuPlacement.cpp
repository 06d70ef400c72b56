#include "toolkit/platform/MenuPlacement.h"

#include <algorithm>

namespace sorrel::toolkit {

namespace {

Rect insideScreen(Rect place, Rect screen)
{
    place = place.offset(std::min(0, screen.right - place.right), std::min(0, screen.bottom - place.bottom));
    return place.offset(std::max(0, screen.left - place.left), std::max(0, screen.top - place.top));
}

// The start of a span of length beside the pointer: after it when that fits, else before it.
int besidePointer(int pointer, int length, int screenEnd)
{
    const int after = pointer + kMenuPointerGap;
    return after + length <= screenEnd ? after : pointer - kMenuPointerGap + 1 - length;
}

} // namespace

Rect placeMenu(Rect wanted, Point pointer, Rect screen)
{
    const Rect place = insideScreen(wanted, screen);
    if (!place.contains(pointer.x, pointer.y))
        return place;
    const Rect aside = Rect::fromSize(besidePointer(pointer.x, place.width(), screen.right),
                                      besidePointer(pointer.y, place.height(), screen.bottom), place.width(),
                                      place.height());
    return insideScreen(aside, screen);
}

} // namespace sorrel::toolkit
