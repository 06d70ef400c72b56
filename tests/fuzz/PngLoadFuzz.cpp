// Any bytes through the PNG loader at every scale: an image is loaded whole, or
// refused with the bitmap left empty, and never more pixels than the limits.
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/PngReader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Repeating the pixels of large images above scale 1 only slows the search down.
constexpr std::int64_t kDoubledPixels = 1 << 16;

void load(const std::uint8_t* data, std::size_t size, sorrel::toolkit::Scale scale)
{
    sorrel::toolkit::Bitmap bitmap(scale);
    const bool loaded = bitmap.loadPNGFromMemory(data, size);
    if (loaded == bitmap.isEmpty())
        __builtin_trap();
    if (!loaded)
        return;
    const std::int64_t pixels = std::int64_t{bitmap.getWidth()} * bitmap.getHeight();
    if (bitmap.getWidth() <= 0 || bitmap.getHeight() <= 0 ||
        pixels > static_cast<std::int64_t>(sorrel::toolkit::PngReader::kMaxPixels) ||
        bitmap.getDeviceWidth() != scale.deviceSize(bitmap.getWidth()))
        __builtin_trap();
    // The last pixel is there to be read.
    volatile std::uint32_t last = bitmap.row(bitmap.getDeviceHeight() - 1)[bitmap.getDeviceWidth() - 1];
    (void)last;
    if (scale == sorrel::toolkit::Scale(1) && pixels <= kDoubledPixels) {
        load(data, size, 1.5);
        load(data, size, 2);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    load(data, size, 1);
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }
