// Where a popup menu opens and which releases choose an item: a click on the
// control that opens a menu must never run one of its items.
#include "toolkit/platform/MenuChoiceRule.h"
#include "toolkit/platform/MenuPlacement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using sorrel::toolkit::MenuChoiceRule;
using sorrel::toolkit::Point;
using sorrel::toolkit::Rect;

// The expected rects show the rule. A wanted rect that does not contain the pointer is used as it
// is. One that does is moved so that its corner sits 4 pixels right of and below the pointer, for
// example 602,195 becomes 606,199. Where that leaves no room, the menu is first pulled onto the
// screen and then put left of and above the pointer, with its far edges 3 pixels short of it: with
// the pointer at 760,560 the menu becomes 657..757 by 407..557.
TEST(MenuPlacement, TheMenuOpensWhereAskedUnlessThePointerWouldLieOnItThenBesideThePointer)
{
    const Rect screen{0, 0, 800, 600};
    const Rect menu = Rect::fromSize(602, 195, 100, 150);
    const struct {
        const char* what;
        Rect wanted;
        Point pointer;
        Rect placed;
    } cases[] = {
        {"pointer elsewhere", menu, {590, 190}, menu},
        {"pointer on the corner", menu, {602, 195}, Rect::fromSize(606, 199, 100, 150)},
        {"a click on the logo below the corner", menu, {610, 200}, Rect::fromSize(614, 204, 100, 150)},
        {"no room right and below: left and above", Rect::fromSize(750, 500, 100, 150), {760, 560},
         Rect::fromSize(657, 407, 100, 150)},
        {"moved inside the screen first, then aside", Rect::fromSize(750, 500, 100, 150), {790, 590},
         Rect::fromSize(687, 437, 100, 150)},
        {"moved inside the screen, away from the pointer", Rect::fromSize(750, 500, 100, 150), {720, 400},
         Rect::fromSize(700, 450, 100, 150)},
    };
    // Besides the exact rect, every case checks two rules on their own: the pointer never lies on
    // the placed menu, and the menu lies wholly on the screen.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect placed = sorrel::toolkit::placeMenu(c.wanted, c.pointer, screen);
        EXPECT_EQ(placed, c.placed);
        EXPECT_FALSE(placed.contains(c.pointer.x, c.pointer.y));
        EXPECT_TRUE(screen.contains(placed));
    }
}

TEST(MenuChoiceRule, TheOpeningPressChoosesOnlyAfterTravelIntoTheItemAndAPauseThere)
{
    const Point opened{610, 200};
    const struct {
        const char* what;
        // Each pair is a pointer position and the time of that motion. Every motion here is over
        // item 1.
        std::vector<std::pair<Point, std::uint32_t>> moves; // over item 1 at each time
        Point releasedAt;
        std::uint32_t releasedWhen;
        bool pressedInside;
        bool chooses;
    } cases[] = {
        {"a click with a pixel of jitter", {{{611, 200}, 10}}, {611, 201}, 60, false, false},
        {"three pixels of jitter, long held", {{{613, 203}, 10}}, {613, 203}, 2000, false, false},
        {"dragged in and released at once", {{{620, 215}, 100}}, {620, 215}, 180, false, false},
        {"dragged in and paused", {{{620, 215}, 100}}, {621, 215}, 250, false, true},
        {"paused at a pixel of jitter, then dragged in", {{{611, 200}, 10}, {{620, 215}, 400}}, {620, 215}, 450,
         false, false},
        {"a new press in the menu", {{{620, 215}, 100}}, {620, 215}, 110, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MenuChoiceRule rule(opened);
        for (const auto& [at, when] : c.moves)
            rule.onMotion(at, 1, when);
        if (c.pressedInside)
            rule.onPress();
        // A press inside the menu lifts both the travel and the pause conditions: the last case
        // chooses only 10 after the motion.
        EXPECT_EQ(rule.releaseChooses(c.releasedAt, 1, c.releasedWhen), c.chooses);
    }
}

TEST(MenuChoiceRule, AReleaseOffEveryItemChoosesNothingAndTheDwellRestartsOnAnotherItem)
{
    MenuChoiceRule rule(Point{0, 0});
    rule.onMotion({20, 20}, 1, 0);
    // Moving onto item 2 at 400 restarts the pause. A release at 500 (100 later) does not choose,
    // but one at 550 does. A refused release leaves the rule usable for the next one.
    rule.onMotion({20, 35}, 2, 400);
    EXPECT_FALSE(rule.releaseChooses({20, 35}, 2, 500));
    EXPECT_TRUE(rule.releaseChooses({20, 36}, 2, 550));
    rule.onPress();
    // Even after a new press, a release over no item (-1) chooses nothing.
    EXPECT_FALSE(rule.releaseChooses({300, 300}, -1, 600));
}

} // namespace
