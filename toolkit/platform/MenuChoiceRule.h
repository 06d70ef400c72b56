// When a button release over a menu item chooses it. After a press inside the
// menu, a release on an item always does. The release of the press that opened
// the menu does only when the pointer travelled kMinTravel pixels or more from
// where it was at the opening and then rested on that item for kDwellMs: a click with
// a pixel of jitter runs nothing, a press, drag and pause on an item runs it.
#pragma once

#include "toolkit/graphics/Point.h"

#include <cstdint>

namespace sorrel::toolkit {

class MenuChoiceRule {
public:
    static constexpr int kMinTravel = 4;
    static constexpr std::uint32_t kDwellMs = 150;

    MenuChoiceRule() = default;
    // Screen points and millisecond times below; item -1 is none.
    explicit MenuChoiceRule(Point pointerAtOpening) : origin_(pointerAtOpening) {}

    void onMotion(Point pointer, int item, std::uint32_t now);
    void onPress() { pressedInside_ = true; }
    bool pressedInside() const { return pressedInside_; }
    bool releaseChooses(Point pointer, int item, std::uint32_t now);

private:
    Point origin_;
    bool travelled_ = false;
    bool pressedInside_ = false;
    int item_ = -1;
    std::uint32_t itemSince_ = 0;
};

} // namespace sorrel::toolkit
