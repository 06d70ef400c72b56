// The headless backend: windows that take injected events, gather exposes,
// count the pixels they show and write them to PNG; the clock and focus.
#include "tests/toolkit/support/BitmapTools.h"
#include "tests/support/TempPath.h"
#include "tests/toolkit/support/ToolkitFixture.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/headless/NativeWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace sorrel::test;

namespace {

// Keeps each event it is given, in order, so the checks can read kind, position and area.
class RecordingSink : public sorrel::toolkit::NativeEventSink {
public:
    void onNativeEvent(const sorrel::toolkit::NativeEvent& event) override { events.push_back(event); }
    std::vector<sorrel::toolkit::NativeEvent> events;
};

TEST(Headless, WindowsLiveInMemory)
{
    ToolkitFixture toolkit;
    RecordingSink sink;
    // Parent 42, 30 × 20 logical and scale 2, so the surface is 60 device pixels wide.
    auto window = sorrel::toolkit::getPlatform().createChildWindow(42, 30, 20, 2, sink);
    ASSERT_NE(window, nullptr);
    auto* headless = toolkit.platform.lastWindow();
    ASSERT_EQ(headless, window.get());
    EXPECT_EQ(headless->getParent(), 42u);
    EXPECT_EQ(window->getClientRect(), (sorrel::toolkit::Rect{0, 0, 30, 20}));
    EXPECT_EQ(window->getSurface().getDeviceWidth(), 60);
    window->map(true);
    EXPECT_TRUE(headless->isMapped());

    // The screen origin offsets both conversions. Negative client coordinates pass through
    // unchanged.
    headless->setScreenOrigin({300, 200});
    EXPECT_EQ(window->clientToScreen({5, -3}), (sorrel::toolkit::Point{305, 197}));
    EXPECT_EQ(window->screenToClient({305, 197}), (sorrel::toolkit::Point{5, -3}));

    sorrel::toolkit::NativeEvent press;
    press.kind = sorrel::toolkit::EventKind::ButtonDown;
    press.x = 4;
    // inject hands the event to the sink at once.
    headless->inject(press);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].x, 4);

    // Exposes gather until delivered, cut to the window.
    const sorrel::toolkit::Rect first{2, 2, 5, 5};
    const sorrel::toolkit::Rect second{20, 10, 40, 30};
    // The second rect runs past the 30 × 20 window. Delivery sends one expose covering both rects,
    // clipped to the window: {2, 2, 30, 20}. The second deliverExpose finds nothing pending and
    // sends nothing.
    window->invalidate(&first);
    window->invalidate(&second);
    sink.events.clear();
    headless->deliverExpose();
    headless->deliverExpose();
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].kind, sorrel::toolkit::EventKind::Expose);
    EXPECT_EQ(sink.events[0].area, (sorrel::toolkit::Rect{2, 2, 30, 20}));
    // A null area marks the whole client rect.
    window->invalidate(nullptr);
    EXPECT_EQ(*headless->pendingExpose(), window->getClientRect());

    // Clipped to the window, the area is 5 × 5 logical pixels, which is 100 device pixels at scale
    // 2.
    window->present({25, 15, 40, 40});
    EXPECT_EQ(headless->presentedPixels(), 5 * 5 * 4); // device pixels
    EXPECT_EQ(headless->presentCount(), 1);

    sink.events.clear();
    // A second take while holding the keyboard sends no second FocusIn.
    EXPECT_TRUE(window->takeKeyboardFocus());
    EXPECT_TRUE(window->takeKeyboardFocus());
    window->releaseKeyboardFocus();
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].kind, sorrel::toolkit::EventKind::FocusIn);
    EXPECT_EQ(sink.events[1].kind, sorrel::toolkit::EventKind::FocusOut);

    // Destroying the window clears lastWindow. failNextWindow makes the next create fail, and a
    // zero width also fails.
    window.reset();
    EXPECT_EQ(toolkit.platform.lastWindow(), nullptr);
    toolkit.platform.failNextWindow();
    EXPECT_EQ(sorrel::toolkit::getPlatform().createChildWindow(0, 30, 20, 1, sink), nullptr);
    EXPECT_EQ(sorrel::toolkit::getPlatform().createChildWindow(0, 0, 20, 1, sink), nullptr);
}

TEST(Headless, SurfaceGoesToPngAndBack)
{
    ToolkitFixture toolkit;
    RecordingSink sink;
    auto window = sorrel::toolkit::getPlatform().createChildWindow(0, 5, 4, 2, sink);
    // The noise is written over the 5 × 4 logical area, which at scale 2 is 10 × 8 device pixels.
    // The PNG round trip must keep every pixel.
    fill(window->getSurface(), 5, 4, [](int x, int y) { return noise(x, y, 9); });
    const std::string path = sorrel::test::uniqueTempPath("headless.png");
    ASSERT_TRUE(toolkit.platform.lastWindow()->writePng(path.c_str()));
    sorrel::toolkit::Bitmap read;
    ASSERT_TRUE(read.loadPNGFromFile(path.c_str()));
    EXPECT_EQ(pixels(read), pixels(window->getSurface()));
    std::filesystem::remove(path);
}

TEST(Headless, ClockMovesOnlyWhenTold)
{
    ToolkitFixture toolkit;
    EXPECT_EQ(sorrel::toolkit::getPlatform().getTickCount(), 0u);
    // 0xFFFFFFF0 + 0x20 overflows 32 bits and leaves 0x10.
    toolkit.platform.setTickCount(0xFFFFFFF0u);
    toolkit.platform.advanceTicks(0x20);
    EXPECT_EQ(sorrel::toolkit::getPlatform().getTickCount(), 0x10u); // wraps as a 32-bit counter
}

} // namespace
