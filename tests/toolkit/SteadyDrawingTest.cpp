// Steady drawing allocates nothing: once warmed up, a control change, the idle
// flush with compositing and painting, shapes and text take no heap memory.
#include "tests/toolkit/support/ControlFixture.h"
#include "tests/toolkit/support/SceneArt.h"
#include "toolkit/controls/Knob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

} // namespace

// Counts the heap calls of this test program while counting is on; the standard
// delete frees what malloc gave.
void* operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}


using namespace sorrel::test;

namespace {

TEST(SteadyDrawing, AllocatesNothing)
{
    for (const bool listMode : {false, true}) {
        ControlFixture fixture(2);
        fixture.window.setDirtyListMode(listMode);
        const auto strip = drawKnobStrip(2, 32, 31, 0xFFFF9020);
        const auto font = lcdFont(2, 0xFFB0FF60);
        sorrel::toolkit::KnobSetup setup{{10, 10, 0, 0, &strip->getBitmap(), nullptr, 0, 0}, 31, 0, 100, 1};
        sorrel::toolkit::Knob knob;
        ASSERT_TRUE(knob.setup(&setup, 0, 0));
        fixture.place(knob);
        sorrel::toolkit::OffscreenContext& layer = *fixture.layer.getOffscreen();
        const auto frame = [&](int step) {
            knob.setIndex(step % 100, sorrel::toolkit::Dirty::Mark);
            knob.update(sorrel::toolkit::Update::IfDirty, sorrel::toolkit::Paint::Later);
            layer.setFillColor(0xFF203040);
            layer.fillPie(80, 20, 40, 40, 0.0f, static_cast<float>(step % 360));
            layer.drawArc(80, 20, 40, 40, 90.0f, 180.0f);
            layer.drawText(80, 70, "120.5", 5, font->getBitmap(), kLcdGlyphWidth, kLcdGlyphHeight);
            const sorrel::toolkit::Rect area{80, 20, 130, 90};
            fixture.window.redraw(&area, sorrel::toolkit::Paint::Later);
            fixture.tick();
        };
        frame(1); // warm up: buffers reach their size
        allocations = 0;
        counting = true;
        for (int step = 2; step < 50; ++step)
            frame(step);
        counting = false;
        EXPECT_EQ(allocations, 0) << (listMode ? "list mode" : "single rectangle");
    }
}

} // namespace
