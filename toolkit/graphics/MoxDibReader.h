// Decodes a .bmp file (device-independent bitmap without compression) with 8 bits
// per pixel through its palette, 24 or 32 bits, into top-down 0xAARRGGBB rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMoxDibReader {
public:
    bool read(const unsigned char* bytes, std::size_t size, std::vector<std::uint32_t>& image);
    int Width() const { return width_; }
    int Height() const { return height_; }
    const char* Error() const { return error_; }

private:
    bool Fail(const char* error)
    {
        error_ = error;
        return false;
    }

    int width_ = 0;
    int height_ = 0;
    const char* error_ = "";
};
