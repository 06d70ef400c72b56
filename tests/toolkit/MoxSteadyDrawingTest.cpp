// Steady drawing allocates nothing: once warmed up, a control change, the idle
// flush with compositing and painting, shapes and text take no heap memory.
#include "tests/toolkit/support/ControlFixture.h"
#include "tests/toolkit/support/SceneArt.h"
#include "toolkit/controls/MoxCtrlKnob.h"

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

TEST(MoxSteadyDrawing, AllocatesNothing)
{
    for (const bool listMode : {false, true}) {
        ControlFixture fixture(2);
        fixture.window.SetDirtyListMode(listMode);
        const auto strip = KnobStrip(2, 32, 31, 0xFFFF9020);
        const auto font = LcdFont(2, 0xFFB0FF60);
        MoxKnobSetup setup{{10, 10, 0, 0, &strip->GetBitmap(), nullptr, 0, 0}, 31, 0, 100, 1};
        CMoxCtrlKnob knob;
        ASSERT_TRUE(knob.Setup(&setup, 0, 0));
        fixture.Place(knob);
        CMoxOffscreenContext& layer = *fixture.layer.GetOffscreen();
        const auto frame = [&](int step) {
            knob.SetIndex(step % 100, true);
            knob.Update(false, false);
            layer.SetFillColor(0xFF203040);
            layer.FillPie(80, 20, 40, 40, 0.0f, static_cast<float>(step % 360));
            layer.DrawArc(80, 20, 40, 40, 90.0f, 180.0f);
            layer.DrawText(80, 70, "120.5", 5, font->GetBitmap(), kLcdGlyphWidth, kLcdGlyphHeight);
            const CMoxRect area{80, 20, 130, 90};
            fixture.window.Redraw(&area, false);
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
