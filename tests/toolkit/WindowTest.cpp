// Windows and layers: hit testing, capture, compositing, the layer stack and the
// dirty-rectangle bookkeeping, on a headless window.
#include "tests/toolkit/support/RoutingProbes.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/graphics/OffscreenContext.h"
#include "toolkit/platform/PopupMenu.h"

#include <gtest/gtest.h>

#include <utility>

using namespace sorrel::test;

namespace {

// The lower layer spans (0, 0, 100, 100). The upper spans (50, 50, 150, 100). Rectangles exclude
// their right and bottom edges. Points are reported in the receiver's own coordinates. For
// example, (65, 65) is (15, 15) in the upper layer, which lies in both controls. The first control
// added wins and hears (5, 5).
TEST(Window, HitTestingFollowsTheStackAndTheControlOrder)
{
    // upperHandles decides whether the upper layer consumes its press. hideUpper leaves it
    // unshown. lowerOnTop moves the lower layer above it.
    struct Case {
        const char* what;
        int x, y;
        bool upperHandles;
        bool hideUpper;
        bool lowerOnTop;
        EventLog expected;
    };
    // Lower layer at (0, 0, 100, 100); upper layer at (50, 50, 150, 100) with a
    // control at (10, 10, 30, 30) and, added later, one at (10, 10, 40, 40).
    const Case cases[] = {
        {"overlap goes to the upper layer", 60, 55, true, false, false, {"upper down 10,5"}},
        {"a control of the upper layer", 65, 65, true, false, false, {"first down 5,5"}},
        {"unhandled falls through", 60, 55, false, false, false, {"upper down 10,5", "lower down 60,55"}},
        {"hidden layers get nothing", 60, 55, true, true, false, {"lower down 60,55"}},
        {"moved to the top", 60, 55, true, false, true, {"lower down 60,55"}},
        {"right edge is outside", 100, 20, true, false, false, {}},
        {"bottom edge of the first control is outside", 65, 80, true, false, false, {"second down 5,20"}},
    };
    for (const Case& c : cases) {
        // A fresh window and layers for each case, so the order and capture from one case never
        // reach the next.
        WindowFixture fixture;
        EventLog log;
        ProbeLayer lower("lower", log, true);
        ProbeLayer upper("upper", log, c.upperHandles);
        sorrel::toolkit::Bitmap strip;
        fill(strip, 30, 30, [](int, int) { return 0xFF808080u; });
        ProbeControl first("first", log);
        ProbeControl second("second", log);
        ASSERT_TRUE(lower.create(0, 0, 100, 100, &fixture.window));
        ASSERT_TRUE(upper.create(50, 50, 100, 50, &fixture.window));
        ASSERT_TRUE(first.setup({10, 10, 30, 30}, strip));
        ASSERT_TRUE(second.setup({10, 10, 40, 40}, strip));
        upper.addControl(&first, sorrel::toolkit::Dirty::Leave);
        upper.addControl(&second, sorrel::toolkit::Dirty::Leave);
        first.show(sorrel::toolkit::Dirty::Leave);
        second.show(sorrel::toolkit::Dirty::Leave);
        lower.show(sorrel::toolkit::Paint::Later);
        if (!c.hideUpper)
            upper.show(sorrel::toolkit::Paint::Later);
        // Order 0 here puts the lower layer above the upper one, so (60, 55) reaches it first.
        if (c.lowerOnTop)
            fixture.window.setLayerOrder(&lower, 0, sorrel::toolkit::Dirty::Leave);
        // (65, 80) in the last case is (15, 30) in the upper layer. That is on the first control's
        // bottom edge, so only the second control, from (10, 10), receives it at (5, 20).
        fixture.press(c.x, c.y);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// Both controls cover the pressed point. One is never shown and the other is disabled, so the
// layer itself takes the press in its own coordinates.
TEST(Window, HiddenAndDisabledControlsAreSkipped)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    sorrel::toolkit::Bitmap strip;
    fill(strip, 10, 10, [](int, int) { return 0xFF808080u; });
    ProbeControl hidden("hidden", log);
    ProbeControl disabled("disabled", log);
    ASSERT_TRUE(layer.create(0, 0, 100, 100, &fixture.window));
    layer.show(sorrel::toolkit::Paint::Later);
    hidden.setup({0, 0, 10, 10}, strip);
    disabled.setup({0, 0, 10, 10}, strip);
    layer.addControl(&hidden, sorrel::toolkit::Dirty::Leave);
    layer.addControl(&disabled, sorrel::toolkit::Dirty::Leave);
    disabled.show(sorrel::toolkit::Dirty::Leave);
    disabled.enable(false, sorrel::toolkit::Dirty::Leave);
    fixture.press(5, 5);
    EXPECT_EQ(log, (EventLog{"layer down 5,5"}));
}

// The control sits at (40, 30) in the window: layer at (30, 20) plus (10, 10). So the press at
// (45, 35) arrives as (5, 5). Every later event is offset by (-40, -30) even far outside the
// window: (300, 300) becomes (260, 270). The release ends the capture, which the control hears as
// "lost".
TEST(Window, TheCaptureHolderGetsEveryEventInItsOwnCoordinates)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    sorrel::toolkit::Bitmap strip;
    fill(strip, 20, 20, [](int, int) { return 0xFF808080u; });
    ProbeControl control("control", log, true);
    ASSERT_TRUE(layer.create(30, 20, 100, 80, &fixture.window));
    layer.show(sorrel::toolkit::Paint::Later);
    control.setup({10, 10, 30, 30}, strip);
    layer.addControl(&control, sorrel::toolkit::Dirty::Leave);
    control.show(sorrel::toolkit::Dirty::Leave);

    fixture.press(45, 35);
    EXPECT_TRUE(fixture.native().isGrabbed());
    fixture.move(-20, -5);  // outside the window
    fixture.move(300, 300); // far beyond it
    fixture.release(0, 0);
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control move -60,-35", "control move 260,270", "control up -40,-30",
                             "control lost"}));
    EXPECT_FALSE(fixture.native().isGrabbed());

    // A disabled holder hears moves but no buttons; the system taking the capture
    // away tells it.
    log.clear();
    fixture.press(45, 35);
    // Disabled while holding the capture: the move at (46, 36) still arrives as (6, 6), but the
    // release does not.
    control.enable(false, sorrel::toolkit::Dirty::Leave);
    fixture.move(46, 36);
    fixture.release(46, 36);
    sorrel::toolkit::NativeEvent lost;
    lost.kind = sorrel::toolkit::EventKind::CaptureLost;
    // A CaptureLost event from the native side clears the router's capture and notifies the
    // holder.
    fixture.native().inject(lost);
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control move 6,6", "control lost"}));
    EXPECT_EQ(sorrel::toolkit::MouseRouter::get()->getCapture(), nullptr);

    // A new holder takes the capture from the old one, which hears it.
    log.clear();
    control.enable(true, sorrel::toolkit::Dirty::Leave);
    fixture.press(45, 35);
    ProbeControl other("other", log);
    other.setup({0, 0, 1, 1}, strip);
    layer.addControl(&other, sorrel::toolkit::Dirty::Leave);
    // Another control of the same layer takes the capture while the first still holds it from the
    // press.
    other.takeCapture();
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control lost"}));
    // Closing the layer releases what its controls hold.
    layer.close();
    EXPECT_EQ(sorrel::toolkit::MouseRouter::get()->getCapture(), nullptr);
    EXPECT_TRUE(fixture.window.getLayers().size() == 1); // only the root layer
}

// The hidden layer is created last and covers everything, yet it is never shown, so no green
// reaches the screen. (5, 5) lies outside the upper layer's (20, 10, 40, 30) and keeps the lower
// blue. The first tick presents the whole 60 by 40 surface.
TEST(Window, VisibleLayersAreCompositedBottomToTop)
{
    WindowFixture fixture(60, 40);
    EventLog log;
    ProbeLayer lower("lower", log, true);
    ProbeLayer upper("upper", log, true);
    ProbeLayer hidden("hidden", log, true);
    ASSERT_TRUE(lower.create(0, 0, 60, 40, &fixture.window));
    ASSERT_TRUE(upper.create(20, 10, 20, 20, &fixture.window));
    ASSERT_TRUE(hidden.create(0, 0, 60, 40, &fixture.window));
    lower.paint(0xFF0000FF);
    upper.paint(0x80FF0000);
    hidden.paint(0xFF00FF00);
    lower.show(sorrel::toolkit::Paint::Later);
    upper.show(sorrel::toolkit::Paint::Later);
    fixture.tick();
    const sorrel::toolkit::Bitmap& screen = fixture.window.getNativeWindow()->getSurface();
    EXPECT_EQ(screen.getPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(screen.getPixel(25, 15), 0xFF81007Fu); // half red over blue, by the formula
    EXPECT_EQ(fixture.native().presentedPixels(), 60 * 40);

    // Redraw at negative coordinates is clipped at the origin.
    fixture.native().resetPresentCounters();
    const sorrel::toolkit::Rect offside{-10, -10, 10, 10};
    fixture.window.redraw(&offside, sorrel::toolkit::Paint::Now);
    fixture.native().deliverExpose();
    EXPECT_EQ(fixture.native().presentedPixels(), 10 * 10);
}

TEST(Window, ALayerThatClosesOrHidesLeavesTheLayerBelowOnScreenAfterTheNextTick)
{
    // Runs once closing the upper layer and once only hiding it. Both must uncover the lower
    // layer.
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "close" : "hide");
        WindowFixture fixture(60, 40);
        EventLog log;
        ProbeLayer lower("lower", log, true);
        ProbeLayer upper("upper", log, true);
        ASSERT_TRUE(lower.create(0, 0, 60, 40, &fixture.window));
        ASSERT_TRUE(upper.create(10, 5, 30, 20, &fixture.window));
        lower.paint(0xFF0000FF);
        upper.paint(0xFFFF0000);
        lower.show(sorrel::toolkit::Paint::Later);
        upper.show(sorrel::toolkit::Paint::Later);
        fixture.tick();
        const sorrel::toolkit::Bitmap& screen = fixture.window.getNativeWindow()->getSurface();
        ASSERT_EQ(screen.getPixel(20, 15), 0xFFFF0000u);
        if (closes)
            upper.close();
        else
            upper.hide(sorrel::toolkit::Paint::Later);
        fixture.tick();
        // The upper layer covers (10, 5, 40, 25). These are its top-left pixel, an inner pixel and
        // its bottom-right pixel, all of which must show the lower blue again.
        for (const auto& [x, y] : {std::pair{10, 5}, {20, 15}, {39, 24}})
            EXPECT_EQ(screen.getPixel(x, y), 0xFF0000FFu) << x << "," << y;
    }
}

// Layers created on the window join its list after the root, in creation order.
TEST(Window, TheLayerStackKeepsOneEntryPerLayer)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer a("a", log, true);
    ProbeLayer b("b", log, true);
    ASSERT_TRUE(a.create(0, 0, 10, 10, &fixture.window));
    ASSERT_TRUE(b.create(0, 0, 10, 10, &fixture.window));
    sorrel::toolkit::Layer* root = fixture.window.getRootLayer();
    // Adding a layer already in the list, or null, is refused and leaves the list as it was.
    EXPECT_FALSE(fixture.window.addLayer(&a, sorrel::toolkit::Dirty::Leave));
    EXPECT_FALSE(fixture.window.addLayer(nullptr, sorrel::toolkit::Dirty::Leave));
    EXPECT_EQ(fixture.window.getLayers(), (std::vector<sorrel::toolkit::Layer*>{root, &a, &b}));
    // Order 1 here moves b to the front of the list, ahead of the root.
    EXPECT_TRUE(fixture.window.setLayerOrder(&b, 1, sorrel::toolkit::Dirty::Leave));
    EXPECT_EQ(fixture.window.getLayers(), (std::vector<sorrel::toolkit::Layer*>{&b, root, &a}));
    // With Dirty::Mark a call that leaves the list unchanged still succeeds and queues an expose.
    EXPECT_TRUE(fixture.window.setLayerOrder(&b, 2, sorrel::toolkit::Dirty::Mark)); // no change, but a redraw
    EXPECT_EQ(fixture.window.getLayers(), (std::vector<sorrel::toolkit::Layer*>{&b, root, &a}));
    EXPECT_TRUE(fixture.native().pendingExpose().has_value());
    sorrel::toolkit::Layer stranger;
    // A layer never added to this window is refused, with a message logged.
    EXPECT_FALSE(fixture.window.setLayerOrder(&stranger, 0, sorrel::toolkit::Dirty::Leave));
    EXPECT_TRUE(fixture.logged("Layer is not found."));
    EXPECT_TRUE(fixture.window.removeLayer(&a, sorrel::toolkit::Dirty::Leave));
    // Removal succeeds once. It also clears the layer's window pointer, so removing it again
    // fails.
    EXPECT_FALSE(fixture.window.removeLayer(&a, sorrel::toolkit::Dirty::Leave));
    EXPECT_EQ(a.getWindow(), nullptr);
    // This also removes the root layer, leaving the list empty.
    fixture.window.removeAllLayers(sorrel::toolkit::Dirty::Leave);
    EXPECT_TRUE(fixture.window.getLayers().empty());
}

// In united mode every invalidated rectangle is merged into one, e.g. (0, 0, 10, 10) and (20, 5,
// 30, 8) into (0, 0, 30, 10), and the list stays empty. In list mode a rectangle inside a listed
// one is dropped. One that contains listed rectangles replaces them in their place. Disjoint ones
// are kept side by side, and the single dirty rectangle stays empty.
TEST(Window, DirtyRectanglesUniteOrListAndFlushOnce)
{
    struct Case {
        bool listMode;
        std::vector<sorrel::toolkit::Rect> added;
        sorrel::toolkit::Rect united;
        std::vector<sorrel::toolkit::Rect> listed;
    };
    const Case cases[] = {
        {false, {{0, 0, 10, 10}, {20, 5, 30, 8}}, {0, 0, 30, 10}, {}},
        {true, {{0, 0, 10, 10}, {2, 2, 5, 5}}, {}, {{0, 0, 10, 10}}},             // inside one: unchanged
        {true, {{2, 2, 5, 5}, {20, 0, 25, 5}, {0, 0, 10, 10}}, {}, {{0, 0, 10, 10}, {20, 0, 25, 5}}}, // replaces
        {true, {{0, 0, 10, 10}, {20, 20, 30, 30}}, {}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
    };
    for (const Case& c : cases) {
        WindowFixture fixture;
        fixture.window.setDirtyListMode(c.listMode);
        for (const sorrel::toolkit::Rect& rect : c.added)
            fixture.window.redraw(&rect, sorrel::toolkit::Paint::Later);
        EXPECT_EQ(fixture.window.getDirtyRect(), c.united);
        EXPECT_EQ(fixture.window.getDirtyList(), c.listed);
        fixture.tick();
        // The headless window paints the union of what was invalidated.
        sorrel::toolkit::Rect painted = c.united;
        for (const sorrel::toolkit::Rect& rect : c.listed)
            painted = painted.isEmpty() ? rect : painted.unite(rect);
        EXPECT_EQ(fixture.native().presentedPixels(), std::int64_t{painted.width()} * painted.height());
        fixture.native().resetPresentCounters();
        fixture.tick(); // nothing pending: nothing copied
        EXPECT_EQ(fixture.native().presentedPixels(), 0);
        EXPECT_TRUE(fixture.window.getDirtyList().empty());
    }
}

// With both routers released, the button press and the key press each show an error message naming
// the missing router. The middle button release shows nothing.
TEST(Window, MissingRoutersAreReportedAndTheEventDropped)
{
    WindowFixture fixture;
    sorrel::toolkit::KeyRouter::release();
    sorrel::toolkit::MouseRouter::release();
    fixture.press(5, 5);
    fixture.mouse(sorrel::toolkit::EventKind::ButtonUp, 5, 5, 0, sorrel::toolkit::MouseButton::Middle); // dropped quietly
    fixture.key(sorrel::toolkit::EventKind::KeyDown, sorrel::toolkit::kKeyReturn);
    ASSERT_EQ(fixture.platform.shownMessages().size(), 2u);
    EXPECT_EQ(fixture.platform.shownMessages()[0].text, "Mouse=0");
    EXPECT_EQ(fixture.platform.shownMessages()[0].caption, "error");
    EXPECT_EQ(fixture.platform.shownMessages()[1].text, "Key=0");
    // release and create are static, so the routers are rebuilt here rather than by the fixture.
    sorrel::toolkit::MouseRouter::create();
    sorrel::toolkit::KeyRouter::create();
}

TEST(Window, APopupMenuEndsTheCaptureAndShowsAtTheScreenPoint)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    sorrel::toolkit::Bitmap strip;
    fill(strip, 10, 10, [](int, int) { return 0xFF808080u; });
    ProbeControl control("control", log, true);
    ASSERT_TRUE(layer.create(0, 0, 100, 100, &fixture.window));
    layer.show(sorrel::toolkit::Paint::Later);
    control.setup({0, 0, 10, 10}, strip);
    layer.addControl(&control, sorrel::toolkit::Dirty::Leave);
    control.show(sorrel::toolkit::Dirty::Leave);
    // The probe control takes the capture on this press.
    fixture.press(5, 5);
    sorrel::toolkit::PopupMenu menu;
    menu.create();
    menu.insertItem(0, 1, "One", 0);
    fixture.platform.queueMenuChoice(1);
    // Showing the menu ends the capture, which the control hears as "lost", and releases the
    // native grab. The menu opens at the client point converted to screen coordinates.
    EXPECT_EQ(menu.show(20, 30, fixture.window.getNativeWindow()), 0);
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control lost"}));
    EXPECT_FALSE(fixture.native().isGrabbed());
    EXPECT_EQ(fixture.platform.shownMenus().back().screen, fixture.window.clientToScreen({20, 30}));
}

// The layer starts at (10, 10), so the wheel at (20, 30) reaches it as (10, 20), with the delta
// passed unchanged.
TEST(Window, WheelCursorAndSize)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    ASSERT_TRUE(layer.create(10, 10, 50, 50, &fixture.window));
    layer.show(sorrel::toolkit::Paint::Later);
    sorrel::toolkit::NativeEvent wheel;
    wheel.kind = sorrel::toolkit::EventKind::Wheel;
    wheel.x = 20;
    wheel.y = 30;
    wheel.wheelDelta = -240; // two notches towards the user
    fixture.native().inject(wheel);
    EXPECT_EQ(log, (EventLog{"layer wheel -240 10,20"}));

    // The cursor table: 18 entries, others ignored.
    fixture.move(20, 20); // the window of the last event gets the cursor
    const std::pair<int, sorrel::toolkit::Cursor> cursors[] = {{0, sorrel::toolkit::Cursor::Arrow}, {4, sorrel::toolkit::Cursor::TextBeam}, {5, sorrel::toolkit::Cursor::Cross},
                                                 {7, sorrel::toolkit::Cursor::Wait},  {10, sorrel::toolkit::Cursor::Hand},    {13, sorrel::toolkit::Cursor::Wait},
                                                 {17, sorrel::toolkit::Cursor::Move}, {18, sorrel::toolkit::Cursor::Move},    {-1, sorrel::toolkit::Cursor::Move}};
    for (const auto& [index, cursor] : cursors) {
        sorrel::toolkit::MouseRouter::get()->setCursor(index);
        EXPECT_EQ(fixture.native().getCursor(), cursor) << index;
    }
    sorrel::toolkit::Point where;
    // The position returned is the last mouse point, (20, 20), in screen coordinates.
    sorrel::toolkit::MouseRouter::get()->getCursorPos(where);
    EXPECT_EQ(where, fixture.window.clientToScreen({20, 20}));

    // A new client size resizes the composite and repaints it all.
    fixture.native().resetPresentCounters();
    // The root layer's offscreen takes the new width, and the next expose presents all 150 by 80
    // pixels.
    ASSERT_TRUE(fixture.window.setClientSize(150, 80));
    EXPECT_EQ(fixture.window.getRootLayer()->getOffscreenWidth(), 150);
    fixture.native().deliverExpose();
    EXPECT_EQ(fixture.native().presentedPixels(), 150 * 80);
}

// openWindow's last argument is the scale: 100 logical pixels become 200 device pixels at scale 2.
// After the failed first call, with no native window, the window has neither a native window nor a
// root layer, and the same object can be opened again.
TEST(Window, OpenFailsCleanlyWithoutANativeWindow)
{
    ToolkitFixture toolkit;
    toolkit.platform.failNextWindow();
    sorrel::toolkit::Window window;
    EXPECT_FALSE(window.openWindow(0, 100, 100, 1));
    EXPECT_EQ(window.getNativeWindow(), nullptr);
    EXPECT_EQ(window.getRootLayer(), nullptr);
    // A zero width fails even though the platform would now create the window.
    EXPECT_FALSE(window.openWindow(0, 0, 100, 1)); // no surface of that size
    EXPECT_TRUE(window.openWindow(0, 100, 100, 2));
    EXPECT_EQ(window.getRootLayer()->getOffscreen()->getBitmap().getDeviceWidth(), 200);
    EXPECT_TRUE(toolkit.platform.lastWindow()->isMapped());
}

} // namespace
