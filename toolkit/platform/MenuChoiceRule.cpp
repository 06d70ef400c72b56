#include "toolkit/platform/MenuChoiceRule.h"

#include <cstdlib>

namespace sorrel::toolkit {

void MenuChoiceRule::onMotion(Point pointer, int item, std::uint32_t now)
{
    const bool travelled = travelled_ || std::abs(pointer.x - origin_.x) >= kMinTravel ||
                           std::abs(pointer.y - origin_.y) >= kMinTravel;
    // The pause counts from the later of entering the item and leaving the jitter.
    if (item != item_ || travelled != travelled_) {
        item_ = item;
        itemSince_ = now;
    }
    travelled_ = travelled;
}

bool MenuChoiceRule::releaseChooses(Point pointer, int item, std::uint32_t now)
{
    onMotion(pointer, item, now);
    if (item < 0)
        return false;
    return pressedInside_ || (travelled_ && now - itemSince_ >= kDwellMs);
}

} // namespace sorrel::toolkit
