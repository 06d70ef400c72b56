// Compositing the editor's full 792 x 452 stack as the window's redraw does:
// clear the composite, then blend the panel, the footer and a tool tip over it,
// at scale 1 and 2. The counter "pixels" is device pixels blended per second.
#include <benchmark/benchmark.h>

#include "toolkit/graphics/OffscreenContext.h"

#include <cstdint>

namespace {

constexpr int kWidth = 792;
constexpr int kHeight = 452;
constexpr int kFooterTop = 400;

// Panels mix opaque, transparent and translucent pixels.
void fill(sorrel::toolkit::OffscreenContext& layer, std::uint32_t seed)
{
    sorrel::toolkit::Bitmap& bitmap = layer.getBitmap();
    std::uint32_t value = seed;
    for (int y = 0; y < bitmap.getDeviceHeight(); ++y) {
        for (int x = 0; x < bitmap.getDeviceWidth(); ++x) {
            value = value * 1664525u + 1013904223u;
            const std::uint32_t alpha = (value >> 30) == 0 ? 0u : (value >> 30) == 1 ? 0x80u : 0xFFu;
            bitmap.row(y)[x] = alpha << 24 | (value & 0x00FFFFFFu);
        }
    }
}

void compositeStack(benchmark::State& state)
{
    const int scale = static_cast<int>(state.range(0));
    sorrel::toolkit::OffscreenContext root(kWidth, kHeight, scale);
    sorrel::toolkit::OffscreenContext panel(kWidth, kHeight, scale);
    sorrel::toolkit::OffscreenContext footer(kWidth, kHeight - kFooterTop, scale);
    sorrel::toolkit::OffscreenContext tip(300, 40, scale);
    fill(panel, 1);
    fill(footer, 2);
    fill(tip, 3);
    for (auto _ : state) {
        root.clearRect(0, 0, kWidth, kHeight);
        panel.drawAllTo(root);
        footer.drawTo(root, 0, kFooterTop, kWidth, kHeight - kFooterTop, 0, 0);
        tip.drawTo(root, 218, 399, 300, 40, 0, 0);
        benchmark::DoNotOptimize(root.getBitmap().row(0));
        benchmark::ClobberMemory();
    }
    const double blended = static_cast<double>(kWidth * kHeight + kWidth * (kHeight - kFooterTop) + 300 * 40) * scale * scale;
    state.counters["pixels"] = benchmark::Counter(blended * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(compositeStack)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
