// Writes straight-alpha RGBA pixels as a PNG with no time or text chunks, so the same
// pixels always give the same bytes. Opaque pictures lose their alpha channel and
// pictures of at most 256 colours are stored with a palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
