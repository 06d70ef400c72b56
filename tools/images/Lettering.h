// Printed text: legends, titles and labels set in DejaVu (Debian's fonts-dejavu), loaded
// from their files so the result does not depend on the font configuration of the machine.
#pragma once

#include <cairo.h>

#include <string_view>

enum class Face { Condensed, CondensedBold, Sans, SansBold };
enum class Align { Left, Centre, Right };

// The ink of drawn text, in logical pixels.
struct InkBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct TextStyle {
    Face face;
    double size;          // em size in logical pixels
    double tracking = 0;  // extra advance per character, in logical pixels
    bool smallCaps = false; // lower-case letters set as smaller capitals
};

class Lettering {
public:
    Lettering();
    ~Lettering();
    Lettering(const Lettering&) = delete;
    Lettering& operator=(const Lettering&) = delete;

    // Draws text with the middle of its capitals on y, in the current source colour.
    InkBox draw(cairo_t* cr, const TextStyle& style, double x, double y, std::string_view text,
              Align align = Align::Centre) const;
    double width(cairo_t* cr, const TextStyle& style, std::string_view text) const;

private:
    double run(cairo_t* cr, const TextStyle& style, double x, double y, std::string_view text, InkBox* ink) const;
    void select(cairo_t* cr, const TextStyle& style, double size) const;

    struct Fonts;
    Fonts* fonts;
};
