// A font strip with a width and an advance per character: glyph c is the strip's
// rows c x glyphHeight onwards, glyphWidths[c] wide.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

class Bitmap;

struct ProportionalFont {
    const Bitmap* bitmap = nullptr;
    std::int32_t glyphWidths[128] = {};
    std::int32_t advances[128] = {};
    std::int32_t glyphHeight = 0;
};

} // namespace sorrel::toolkit
