// Decodes a .bmp file (device-independent bitmap without compression) with 8 bits
// per pixel through its palette, 24 or 32 bits, into top-down 0xAARRGGBB rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sorrel::toolkit {

class DibReader {
public:
    bool read(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& image);
    int width() const { return width_; }
    int height() const { return height_; }
    const char* error() const { return error_; }

private:
    bool fail(const char* error)
    {
        error_ = error;
        return false;
    }

    int width_ = 0;
    int height_ = 0;
    const char* error_ = "";
};

} // namespace sorrel::toolkit
