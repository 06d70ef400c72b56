// The chunk structure of a PNG held in memory, checked before stb_image decodes it:
// stb_image skips the chunks' checksums and knows no size limits of ours, so corrupt
// data is refused here, with libpng's words for the same faults.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sorrel::toolkit {

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Null when every chunk lies inside the data with its CRC right, IHDR comes first with
// valid fields within maxDimension, image data follows and IEND ends the image; else
// why not. Chunks other than the image data may hold at most maxChunkBytes.
const char* checkPngChunks(const unsigned char* bytes, std::size_t size, std::uint32_t maxDimension,
                           std::size_t maxChunkBytes, PngHeader& header);

} // namespace sorrel::toolkit
