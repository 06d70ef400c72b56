// Windows and layers: hit testing, capture, compositing, the layer stack and the
// dirty-rectangle bookkeeping, on a headless window.
#include "tests/toolkit/support/RoutingProbes.h"
#include "tests/toolkit/support/WindowFixture.h"
#include "toolkit/graphics/MoxOffscreenContext.h"
#include "toolkit/platform/MoxPopupMenu.h"

#include <gtest/gtest.h>

using namespace sorrel::test;

namespace {

TEST(MoxWindow, HitTestingFollowsTheStackAndTheControlOrder)
{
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
    // Every case builds its window, layers and controls afresh, so only the event logged by this
    // single press is compared.
    for (const Case& c : cases) {
        WindowFixture fixture;
        EventLog log;
        ProbeLayer lower("lower", log, true);
        ProbeLayer upper("upper", log, c.upperHandles);
        CMoxBmp strip;
        Fill(strip, 30, 30, [](int, int) { return 0xFF808080u; });
        ProbeControl first("first", log);
        ProbeControl second("second", log);
        ASSERT_TRUE(lower.create(0, 0, 100, 100, &fixture.window));
        // The upper layer spans x 50 to 150 and y 50 to 100; the press at (60, 55) arrives there
        // as (10, 5).
        ASSERT_TRUE(upper.create(50, 50, 100, 50, &fixture.window));
        ASSERT_TRUE(first.Setup({10, 10, 30, 30}, strip));
        ASSERT_TRUE(second.Setup({10, 10, 40, 40}, strip));
        upper.AddControl(&first, false);
        // Both controls contain layer point (15, 15); the expected logs show that the first one
        // added wins, and that a control's right and bottom edges are outside it: (65, 80) is
        // local (15, 30), past first's bottom, so second gets (5, 20).
        upper.AddControl(&second, false);
        first.Show(false);
        second.Show(false);
        lower.Show(false);
        // Only layers and controls that are shown receive presses; the "hidden" case leaves the
        // upper layer unshown.
        if (!c.hideUpper)
            upper.Show(false);
        if (c.lowerOnTop)
            fixture.window.SetLayerOrder(&lower, 0, false);
        fixture.Press(c.x, c.y);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST(MoxWindow, HiddenAndDisabledControlsAreSkipped)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    CMoxBmp strip;
    Fill(strip, 10, 10, [](int, int) { return 0xFF808080u; });
    ProbeControl hidden("hidden", log);
    ProbeControl disabled("disabled", log);
    ASSERT_TRUE(layer.create(0, 0, 100, 100, &fixture.window));
    layer.Show(false);
    hidden.Setup({0, 0, 10, 10}, strip);
    disabled.Setup({0, 0, 10, 10}, strip);
    layer.AddControl(&hidden, false);
    layer.AddControl(&disabled, false);
    disabled.Show(false);
    // Hidden is never shown and disabled is shown but disabled, so the press falls through both to
    // the layer.
    disabled.Enable(false, false);
    fixture.Press(5, 5);
    EXPECT_EQ(log, (EventLog{"layer down 5,5"}));
}

TEST(MoxWindow, TheCaptureHolderGetsEveryEventInItsOwnCoordinates)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    CMoxBmp strip;
    Fill(strip, 20, 20, [](int, int) { return 0xFF808080u; });
    ProbeControl control("control", log, true);
    ASSERT_TRUE(layer.create(30, 20, 100, 80, &fixture.window));
    layer.Show(false);
    control.Setup({10, 10, 30, 30}, strip);
    layer.AddControl(&control, false);
    control.Show(false);

    // Layer origin (30, 20) plus control origin (10, 10): the press at (45, 35) is control point
    // (5, 5), and the later moves subtract 40 and 30, e.g. (-20, -5) becomes (-60, -35).
    fixture.Press(45, 35);
    EXPECT_TRUE(fixture.Native().IsGrabbed());
    fixture.Move(-20, -5);  // outside the window
    fixture.Move(300, 300); // far beyond it
    // Releasing the button ends the capture, which the holder hears as "lost" after its "up".
    fixture.release(0, 0);
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control move -60,-35", "control move 260,270", "control up -40,-30",
                             "control lost"}));
    EXPECT_FALSE(fixture.Native().IsGrabbed());

    // A disabled holder hears moves but no buttons; the system taking the capture
    // away tells it.
    log.clear();
    fixture.Press(45, 35);
    // Disabled while holding the capture: the move is still logged but the release is not, and the
    // injected CaptureLost clears the capture.
    control.Enable(false, false);
    fixture.Move(46, 36);
    fixture.release(46, 36);
    MoxNativeEvent lost;
    lost.kind = MoxEventKind::CaptureLost;
    fixture.Native().Inject(lost);
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control move 6,6", "control lost"}));
    EXPECT_EQ(CMoxMouse::Get()->GetCapture(), nullptr);

    // A new holder takes the capture from the old one, which hears it.
    log.clear();
    control.Enable(true, false);
    fixture.Press(45, 35);
    ProbeControl other("other", log);
    other.Setup({0, 0, 1, 1}, strip);
    layer.AddControl(&other, false);
    // The earlier holder, control, logs its loss when other takes the capture.
    other.TakeCapture();
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control lost"}));
    // Closing the layer releases what its controls hold.
    layer.Close();
    EXPECT_EQ(CMoxMouse::Get()->GetCapture(), nullptr);
    EXPECT_TRUE(fixture.window.GetLayers().size() == 1); // only the root layer
}

TEST(MoxWindow, VisibleLayersAreCompositedBottomToTop)
{
    WindowFixture fixture(60, 40);
    EventLog log;
    ProbeLayer lower("lower", log, true);
    ProbeLayer upper("upper", log, true);
    ProbeLayer hidden("hidden", log, true);
    ASSERT_TRUE(lower.create(0, 0, 60, 40, &fixture.window));
    ASSERT_TRUE(upper.create(20, 10, 20, 20, &fixture.window));
    ASSERT_TRUE(hidden.create(0, 0, 60, 40, &fixture.window));
    // The hidden layer is painted but never shown, so its green must not reach the screen.
    lower.Paint(0xFF0000FF);
    upper.Paint(0x80FF0000);
    hidden.Paint(0xFF00FF00);
    lower.Show(false);
    upper.Show(false);
    fixture.tick();
    const CMoxBmp& screen = fixture.window.GetNativeWindow()->GetSurface();
    EXPECT_EQ(screen.GetPixel(5, 5), 0xFF0000FFu);
    // The expected composite keeps 0x81 red and 0x7F blue.
    EXPECT_EQ(screen.GetPixel(25, 15), 0xFF81007Fu); // half red over blue, by the formula
    // The first flush presents the whole 60 by 40 window.
    EXPECT_EQ(fixture.Native().PresentedPixels(), 60 * 40);

    // Redraw at negative coordinates is clipped at the origin.
    fixture.Native().ResetPresentCounters();
    // Spans -10 to 10, so only the 10 by 10 part from the origin is presented.
    const CMoxRect offside{-10, -10, 10, 10};
    fixture.window.Redraw(&offside, true);
    fixture.Native().DeliverExpose();
    EXPECT_EQ(fixture.Native().PresentedPixels(), 10 * 10);
}

TEST(MoxWindow, TheLayerStackKeepsOneEntryPerLayer)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer a("a", log, true);
    ProbeLayer b("b", log, true);
    ASSERT_TRUE(a.create(0, 0, 10, 10, &fixture.window));
    ASSERT_TRUE(b.create(0, 0, 10, 10, &fixture.window));
    CMoxWindowLayer* root = fixture.window.GetRootLayer();
    // create already put a and b in the stack, after the root, so adding a again fails, as does
    // adding null.
    EXPECT_FALSE(fixture.window.AddLayer(&a, false));
    EXPECT_FALSE(fixture.window.AddLayer(nullptr, false));
    EXPECT_EQ(fixture.window.GetLayers(), (std::vector<CMoxWindowLayer*>{root, &a, &b}));
    EXPECT_TRUE(fixture.window.SetLayerOrder(&b, 1, false));
    EXPECT_EQ(fixture.window.GetLayers(), (std::vector<CMoxWindowLayer*>{&b, root, &a}));
    // The order is unchanged, but with the redraw flag set the call still succeeds and leaves an
    // expose pending.
    EXPECT_TRUE(fixture.window.SetLayerOrder(&b, 2, true)); // no change, but a redraw
    EXPECT_EQ(fixture.window.GetLayers(), (std::vector<CMoxWindowLayer*>{&b, root, &a}));
    EXPECT_TRUE(fixture.Native().PendingExpose().has_value());
    CMoxWindowLayer stranger;
    // A layer not in the stack fails and logs "Layer is not found."
    EXPECT_FALSE(fixture.window.SetLayerOrder(&stranger, 0, false));
    EXPECT_TRUE(fixture.Logged("Layer is not found."));
    EXPECT_TRUE(fixture.window.RemoveLayer(&a, false));
    // A second removal fails; the removed layer no longer has a window.
    EXPECT_FALSE(fixture.window.RemoveLayer(&a, false));
    EXPECT_EQ(a.GetWindow(), nullptr);
    // The root layer is removed too, leaving the stack empty.
    fixture.window.RemoveAllLayers(false);
    EXPECT_TRUE(fixture.window.GetLayers().empty());
}

TEST(MoxWindow, DirtyRectanglesUniteOrListAndFlushOnce)
{
    struct Case {
        bool listMode;
        std::vector<CMoxRect> added;
        CMoxRect united;
        std::vector<CMoxRect> listed;
    };
    // Single-rectangle mode unites (0, 0, 10, 10) and (20, 5, 30, 8) into (0, 0, 30, 10). List
    // mode drops a rectangle inside a listed one, lets a new one replace listed rectangles it
    // contains, and keeps disjoint rectangles apart.
    const Case cases[] = {
        {false, {{0, 0, 10, 10}, {20, 5, 30, 8}}, {0, 0, 30, 10}, {}},
        {true, {{0, 0, 10, 10}, {2, 2, 5, 5}}, {}, {{0, 0, 10, 10}}},             // inside one: unchanged
        {true, {{2, 2, 5, 5}, {20, 0, 25, 5}, {0, 0, 10, 10}}, {}, {{0, 0, 10, 10}, {20, 0, 25, 5}}}, // replaces
        {true, {{0, 0, 10, 10}, {20, 20, 30, 30}}, {}, {{0, 0, 10, 10}, {20, 20, 30, 30}}},
    };
    for (const Case& c : cases) {
        WindowFixture fixture;
        fixture.window.SetDirtyListMode(c.listMode);
        for (const CMoxRect& rect : c.added)
            fixture.window.Redraw(&rect, false);
        EXPECT_EQ(fixture.window.GetDirtyRect(), c.united);
        EXPECT_EQ(fixture.window.GetDirtyList(), c.listed);
        fixture.tick();
        // The headless window paints the union of what was invalidated.
        CMoxRect painted = c.united;
        for (const CMoxRect& rect : c.listed)
            painted = painted.IsEmpty() ? rect : painted.Union(rect);
        // In the last case the two listed 10 by 10 squares still present the whole bounding 30 by
        // 30, 900 pixels.
        EXPECT_EQ(fixture.Native().PresentedPixels(), std::int64_t{painted.Width()} * painted.Height());
        fixture.Native().ResetPresentCounters();
        fixture.tick(); // nothing pending: nothing copied
        EXPECT_EQ(fixture.Native().PresentedPixels(), 0);
        EXPECT_TRUE(fixture.window.GetDirtyList().empty());
    }
}

TEST(MoxWindow, MissingRoutersAreReportedAndTheEventDropped)
{
    WindowFixture fixture;
    // With both routers released, the press and the key each show an error message ("Mouse=0",
    // "Key=0"), while the middle button release shows none; the routers are created again
    // afterwards for the tests that follow.
    CMoxKey::release();
    CMoxMouse::release();
    fixture.Press(5, 5);
    fixture.Mouse(MoxEventKind::ButtonUp, 5, 5, 0, MoxButton::Middle); // dropped quietly
    fixture.Key(MoxEventKind::KeyDown, kMoxKeyReturn);
    ASSERT_EQ(fixture.platform.ShownMessages().size(), 2u);
    EXPECT_EQ(fixture.platform.ShownMessages()[0].text, "Mouse=0");
    EXPECT_EQ(fixture.platform.ShownMessages()[0].caption, "error");
    EXPECT_EQ(fixture.platform.ShownMessages()[1].text, "Key=0");
    CMoxMouse::create();
    CMoxKey::create();
}

TEST(MoxWindow, APopupMenuEndsTheCaptureAndShowsAtTheScreenPoint)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    CMoxBmp strip;
    Fill(strip, 10, 10, [](int, int) { return 0xFF808080u; });
    ProbeControl control("control", log, true);
    ASSERT_TRUE(layer.create(0, 0, 100, 100, &fixture.window));
    layer.Show(false);
    control.Setup({0, 0, 10, 10}, strip);
    layer.AddControl(&control, false);
    control.Show(false);
    // The press gives the control the capture before the menu is shown.
    fixture.Press(5, 5);
    CMoxPopupMenu menu;
    menu.create();
    menu.InsertItem(0, 1, "One", 0);
    fixture.platform.QueueMenuChoice(1);
    EXPECT_EQ(menu.Show(20, 30, fixture.window.GetNativeWindow()), 0);
    EXPECT_EQ(log, (EventLog{"control down 5,5", "control lost"}));
    EXPECT_FALSE(fixture.Native().IsGrabbed());
    // The menu appears at the given client point converted to screen coordinates.
    EXPECT_EQ(fixture.platform.ShownMenus().back().screen, fixture.window.ClientToScreen({20, 30}));
}

TEST(MoxWindow, WheelCursorAndSize)
{
    WindowFixture fixture;
    EventLog log;
    ProbeLayer layer("layer", log, true);
    ASSERT_TRUE(layer.create(10, 10, 50, 50, &fixture.window));
    layer.Show(false);
    MoxNativeEvent wheel;
    wheel.kind = MoxEventKind::Wheel;
    wheel.x = 20;
    wheel.y = 30;
    wheel.wheelDelta = -240; // two notches towards the user
    fixture.Native().Inject(wheel);
    // The layer sits at (10, 10), so the wheel at (20, 30) arrives as (10, 20).
    EXPECT_EQ(log, (EventLog{"layer wheel -240 10,20"}));

    // The cursor table: 18 entries, others ignored.
    fixture.Move(20, 20); // the window of the last event gets the cursor
    // Indices 7 and 13 both map to Wait; 18 and -1 are outside the table and leave the Move set
    // for 17.
    const std::pair<int, MoxCursor> cursors[] = {{0, MoxCursor::Arrow}, {4, MoxCursor::TextBeam}, {5, MoxCursor::Cross},
                                                 {7, MoxCursor::Wait},  {10, MoxCursor::Hand},    {13, MoxCursor::Wait},
                                                 {17, MoxCursor::Move}, {18, MoxCursor::Move},    {-1, MoxCursor::Move}};
    for (const auto& [index, cursor] : cursors) {
        CMoxMouse::Get()->SetCursor(index);
        EXPECT_EQ(fixture.Native().GetCursor(), cursor) << index;
    }
    CMoxPoint where;
    CMoxMouse::Get()->GetCursorPos(where);
    // The cursor position comes back in screen coordinates of the last move.
    EXPECT_EQ(where, fixture.window.ClientToScreen({20, 20}));

    // A new client size resizes the composite and repaints it all.
    fixture.Native().ResetPresentCounters();
    // The root layer's offscreen takes the new width, and the next expose presents all 150 by 80
    // pixels.
    ASSERT_TRUE(fixture.window.SetClientSize(150, 80));
    EXPECT_EQ(fixture.window.GetRootLayer()->GetOffscreenWidth(), 150);
    fixture.Native().DeliverExpose();
    EXPECT_EQ(fixture.Native().PresentedPixels(), 150 * 80);
}

TEST(MoxWindow, OpenFailsCleanlyWithoutANativeWindow)
{
    ToolkitFixture toolkit;
    // Only the first Open fails for want of a native window, leaving no root layer; a zero-width
    // window fails too, and at scale 2 the root bitmap is 200 device pixels wide.
    toolkit.platform.FailNextWindow();
    CMoxWindow window;
    EXPECT_FALSE(window.Open(0, 100, 100, 1));
    EXPECT_EQ(window.GetNativeWindow(), nullptr);
    EXPECT_EQ(window.GetRootLayer(), nullptr);
    EXPECT_FALSE(window.Open(0, 0, 100, 1)); // no surface of that size
    EXPECT_TRUE(window.Open(0, 100, 100, 2));
    EXPECT_EQ(window.GetRootLayer()->GetOffscreen()->GetBitmap().GetDeviceWidth(), 200);
    EXPECT_TRUE(toolkit.platform.LastWindow()->IsMapped());
}

} // namespace
