// Decodes a PNG image held in memory into 8-bit B, G, R, A rows (0xAARRGGBB words):
// palettes and grey expanded, tRNS turned into alpha, 16-bit channels reduced,
// an opaque alpha added when the image has none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CMoxPngReader {
public:
    // Larger images are refused from their header, before any pixel memory is taken.
    static constexpr std::uint32_t kMaxDimension = 16384;
    static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 24;

    CMoxPngReader();
    ~CMoxPngReader();
    CMoxPngReader(const CMoxPngReader&) = delete;
    CMoxPngReader& operator=(const CMoxPngReader&) = delete;

    // Reads the header; false with Error() set for data that is not a usable PNG.
    bool ReadHeader(const void* bytes, std::size_t size);
    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    // Reads the image into Height() rows of Width() words, stridePixels apart.
    bool ReadImage(std::uint32_t* firstRow, std::size_t stridePixels);
    const char* Error() const { return error_; }

    // libpng's state and the memory it reads from.
    struct Session;

private:
    std::unique_ptr<Session> session_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    const char* error_ = "";
};
