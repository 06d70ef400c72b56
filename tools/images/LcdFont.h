// The LCD character set: 5 x 7 dot-matrix glyphs in a 6 x 9 cell, codes 32 to 126, a full
// block at 127 and blanks below 32; g j p q y descend into the cell's bottom row.
#pragma once

#include "tools/images/Palette.h"

#include <cairo.h>

inline constexpr int kLcdCellWidth = 6;
inline constexpr int kLcdCellHeight = 9;

// Draws glyph `code` at the origin: dots in `ink`, or, inverted, the cell in `ink` with the
// dots left clear.
void paintLcdGlyph(cairo_t* cr, int code, const Colour& ink, bool inverted);
// Draws text from glyphs, one cell per character.
void paintLcdText(cairo_t* cr, double x, double y, const char* text, const Colour& ink);
