// Decodes a PNG image held in memory into 8-bit B, G, R, A rows (0xAARRGGBB words):
// palettes and grey expanded, tRNS turned into alpha, 16-bit channels reduced,
// an opaque alpha added when the image has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace sorrel::toolkit {

class PngReader {
public:
    // Larger images are refused from their header, before any pixel memory is taken.
    static constexpr std::uint32_t kMaxDimension = 16384;
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 24;

    PngReader();
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the header; false with error() set for data that is not a usable PNG.
    bool readHeader(const void* bytes, std::size_t size);
    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // Reads the image into height() rows of width() words, stridePixels apart.
    bool readImage(std::uint32_t* firstRow, std::size_t stridePixels);
    const char* error() const { return error_; }

    // libpng's state and the memory it reads from.
    struct Session;

private:
    std::unique_ptr<Session> session_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    const char* error_ = "";
};

} // namespace sorrel::toolkit
