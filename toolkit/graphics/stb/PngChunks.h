// The chunk structure of a PNG held in memory, checked before stb_image decodes it.
// stb_image skips the chunks' checksums and the image data's own, and knows no size
// limits of ours: the same faults are refused here as libpng refuses them, with its
// words, and what libpng passes over is taken out for stb_image too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorrel::toolkit {

struct PngChunks {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // When ancillary chunks fail their CRC, the data without them (libpng skips them);
    // else empty, and the data is good as it is.
    std::vector<unsigned char> kept;
};

// Null when every chunk lies inside the data, IHDR comes first with valid fields within
// maxDimension, the critical chunks' CRCs are right, the image data inflates completely
// with its checksum right and IEND ends the image; else why not. Chunks other than the
// image data may hold at most maxChunkBytes.
const char* checkPngChunks(const unsigned char* bytes, std::size_t size, std::uint32_t maxDimension,
                           std::size_t maxChunkBytes, PngChunks& chunks);

} // namespace sorrel::toolkit
