// The headless backend: windows that take injected events, gather exposes,
// count the pixels they show and write them to PNG; the clock and focus.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/support/TempPath.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/platform/MoxNativeEventSink.h"
#include "toolkit/platform/headless/MoxHeadlessWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sorrel::test;

namespace {

class RecordingSink : public CMoxNativeEventSink {
public:
    void OnNativeEvent(const MoxNativeEvent& event) override { events.push_back(event); }
    std::vector<MoxNativeEvent> events;
};

TEST(MoxHeadless, WindowsLiveInMemory)
{
    ToolkitFixture toolkit;
    RecordingSink sink;
    // Parent 42 and a client area of 30 x 20 at scale 2; the platform's last window is the same
    // object that was returned.
    auto window = MoxGetPlatform().CreateChildWindow(42, 30, 20, 2, sink);
    ASSERT_NE(window, nullptr);
    auto* headless = toolkit.platform.LastWindow();
    ASSERT_EQ(headless, window.get());
    EXPECT_EQ(headless->GetParent(), 42u);
    EXPECT_EQ(window->GetClientRect(), (CMoxRect{0, 0, 30, 20}));
    // The surface is in device pixels: 30 x 2 gives 60.
    EXPECT_EQ(window->GetSurface().GetDeviceWidth(), 60);
    window->Map(true);
    EXPECT_TRUE(headless->IsMapped());

    headless->SetScreenOrigin({300, 200});
    // ClientToScreen adds the screen origin, (5, -3) + (300, 200) = (305, 197), and ScreenToClient
    // subtracts it again.
    EXPECT_EQ(window->ClientToScreen({5, -3}), (CMoxPoint{305, 197}));
    EXPECT_EQ(window->ScreenToClient({305, 197}), (CMoxPoint{5, -3}));

    MoxNativeEvent press;
    press.kind = MoxEventKind::ButtonDown;
    press.x = 4;
    // Inject hands the event to the sink at once, before it returns.
    headless->Inject(press);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].x, 4);

    // Exposes gather until delivered, cut to the window.
    const CMoxRect first{2, 2, 5, 5};
    const CMoxRect second{20, 10, 40, 30};
    window->Invalidate(&first);
    window->Invalidate(&second);
    sink.events.clear();
    headless->DeliverExpose();
    // The first delivery takes every pending area; the second finds nothing pending and sends no
    // event.
    headless->DeliverExpose();
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].kind, MoxEventKind::Expose);
    // {2, 2, 5, 5} and {20, 10, 40, 30} join into {2, 2, 40, 30}, which the 30 x 20 client area
    // cuts to {2, 2, 30, 20}.
    EXPECT_EQ(sink.events[0].area, (CMoxRect{2, 2, 30, 20}));
    // A null rectangle invalidates the whole client area.
    window->Invalidate(nullptr);
    EXPECT_EQ(*headless->PendingExpose(), window->GetClientRect());

    // The window cuts {25, 15, 40, 40} to a 5 x 5 area, and at scale 2 each of those pixels is 4
    // device pixels, which gives 100.
    window->Present({25, 15, 40, 40});
    EXPECT_EQ(headless->PresentedPixels(), 5 * 5 * 4); // device pixels
    EXPECT_EQ(headless->PresentCount(), 1);

    sink.events.clear();
    EXPECT_TRUE(window->TakeKeyboardFocus());
    // Taking the keyboard again while holding it succeeds without a second FocusIn.
    EXPECT_TRUE(window->TakeKeyboardFocus());
    window->ReleaseKeyboardFocus();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].kind, MoxEventKind::FocusIn);
    EXPECT_EQ(sink.events[1].kind, MoxEventKind::FocusOut);

    // Destroying the window clears LastWindow.
    window.reset();
    EXPECT_EQ(toolkit.platform.LastWindow(), nullptr);
    toolkit.platform.FailNextWindow();
    EXPECT_EQ(MoxGetPlatform().CreateChildWindow(0, 30, 20, 1, sink), nullptr);
    // Failing the next window and a zero width each make CreateChildWindow return null.
    EXPECT_EQ(MoxGetPlatform().CreateChildWindow(0, 0, 20, 1, sink), nullptr);
}

TEST(MoxHeadless, SurfaceGoesToPngAndBack)
{
    ToolkitFixture toolkit;
    RecordingSink sink;
    auto window = MoxGetPlatform().CreateChildWindow(0, 5, 4, 2, sink);
    Fill(window->GetSurface(), 5, 4, [](int x, int y) { return Noise(x, y, 9); });
    const std::string path = sorrel::test::uniqueTempPath("headless.png");
    ASSERT_TRUE(toolkit.platform.LastWindow()->WritePng(path.c_str()));
    CMoxBmp read;
    ASSERT_TRUE(read.LoadPNGFromFile(path.c_str()));
    EXPECT_EQ(Pixels(read), Pixels(window->GetSurface()));
    std::filesystem::remove(path);
}

TEST(MoxHeadless, ClockMovesOnlyWhenTold)
{
    ToolkitFixture toolkit;
    EXPECT_EQ(MoxGetPlatform().GetTickCount(), 0u);
    toolkit.platform.SetTickCount(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 overflows 32 bits and leaves 0x10.
    toolkit.platform.AdvanceTicks(0x20);
    EXPECT_EQ(MoxGetPlatform().GetTickCount(), 0x10u); // wraps as a 32-bit counter
}

} // namespace
