// Any bytes through the PNG loader at both scales: an image is loaded whole, or
// refused with the bitmap left empty, and never more pixels than the limits.
#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxPngReader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Doubling large images at scale 2 only slows the search down.
constexpr std::int64_t kDoubledPixels = 1 << 16;

void load(const std::uint8_t* data, std::size_t size, int scale)
{
    CMoxBmp bitmap(scale);
    const bool loaded = bitmap.LoadPNGFromMemory(data, size);
    if (loaded == bitmap.IsEmpty())
        __builtin_trap();
    if (!loaded)
        return;
    const std::int64_t pixels = std::int64_t{bitmap.GetWidth()} * bitmap.GetHeight();
    if (bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0 ||
        pixels > static_cast<std::int64_t>(CMoxPngReader::kMaxPixels) ||
        bitmap.GetDeviceWidth() != bitmap.GetWidth() * scale)
        __builtin_trap();
    // The last pixel is there to be read.
    volatile std::uint32_t last = bitmap.Row(bitmap.GetDeviceHeight() - 1)[bitmap.GetDeviceWidth() - 1];
    (void)last;
    if (scale == 1 && pixels <= kDoubledPixels)
        load(data, size, 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    load(data, size, 1);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }
