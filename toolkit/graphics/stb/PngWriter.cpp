// PngWriter with stb_image_write, where libpng is not at hand (the Windows build).
#include "toolkit/graphics/PngWriter.h"

#include "system/File.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <cstdint>
#include <vector>

namespace sorrel::toolkit {

namespace {

// Shared with writeTo through the callback's context. written becomes false at the first short
// write and stays false.
struct Output {
    system::File file;
    bool written = true;
};

// stb_image_write may call this several times per image. Once a write falls short, the && skips
// every later write.
void writeTo(void* context, void* data, int size)
{
    auto* output = static_cast<Output*>(context);
    const auto bytes = static_cast<std::size_t>(size);
    output->written = output->written && output->file.write(data, bytes) == bytes;
}

} // namespace

bool PngWriter::writeFile(const char* path, const Bitmap& bitmap)
{
    if (path == nullptr || bitmap.isEmpty())
        return false;
    const int width = bitmap.getDeviceWidth();
    const int height = bitmap.getDeviceHeight();
    // stb_image_write takes R, G, B, A bytes.
    std::vector<std::uint8_t> rgba;
    // Four bytes per pixel, reserved once so that push_back never reallocates.
    rgba.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            // From a 0xAARRGGBB word these shifts take R, G, B, then A.
            for (const int shift : {16, 8, 0, 24})
                rgba.push_back(static_cast<std::uint8_t>(row[x] >> shift));
        }
    }
    Output output;
    if (!output.file.open(path, system::File::kBinaryWrite)) {
        logMessage("CMoxPngWriter::WriteFile() - Failed to open %s.", path);
        return false;
    }
    // The rows are packed tight, width x 4 bytes apart.
    const bool encoded = stbi_write_png_to_func(writeTo, &output, width, height, 4, rgba.data(), width * 4) != 0;
    if (!encoded)
        logMessage("CMoxPngWriter::WriteFile() - %s", "Failed to encode the image.");
    // close is called first, so the file is closed even when encoding or a write failed.
    return output.file.close() && encoded && output.written;
}

} // namespace sorrel::toolkit
