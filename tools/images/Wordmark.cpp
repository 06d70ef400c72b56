#include "tools/images/Wordmark.h"

#include <algorithm>
#include "tools/images/Shapes.h"

#include <cmath>

namespace {


// "Sorrel" in em units: baseline at 0.70, x-height from 0.34, stroke 0.085.
constexpr double kSorrelWidth = 2.02;
constexpr double kSorrelHeight = 0.78;
constexpr double kStroke = 0.088;

void sorrelLetters(cairo_t* cr)
{
    const double baseline = 0.70;
    const double xr = 0.18; // bowl radius of o and e
    const double xc = baseline - xr;
    // S: two bowls.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0.21, 0.21, 0.165, -0.35, -3 * kPi / 2);
    cairo_arc(cr, 0.21, 0.535, 0.165, -kPi / 2, kPi - 0.35);
    // o
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0.64, xc, xr, 0, 2 * kPi);
    // r r
    for (double stem : {0.94, 1.24}) {
        cairo_move_to(cr, stem, baseline);
        cairo_line_to(cr, stem, baseline - 2 * xr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, stem + 0.17, xc + 0.02, 0.17, kPi, 1.62 * kPi);
    }
    // e: bar, then the bowl open at the lower right.
    const double ex = 1.66;
    cairo_move_to(cr, ex - xr, xc);
    cairo_line_to(cr, ex + xr, xc);
    cairo_arc_negative(cr, ex, xc, xr, 0, 0.8 - 2 * kPi);
    // l
    cairo_move_to(cr, 1.98, baseline);
    cairo_line_to(cr, 1.98, 0.02);
}

// A sorrel leaf growing from the top of the l: a pointed blade leaning right.
void sorrelLeaf(cairo_t* cr, double x, double y, double size)
{
    const double tipX = x + size * 0.55;
    const double tipY = y - size;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x - size * 0.25, y - size * 0.55, tipX - size * 0.5, tipY + size * 0.1, tipX, tipY);
    cairo_curve_to(cr, tipX + size * 0.15, tipY + size * 0.45, x + size * 0.55, y - size * 0.15, x, y);
    cairo_close_path(cr);
}

} // namespace

void paintSorrelWordmark(cairo_t* cr, double x, double y, double width, double height, const Colour& ink,
                         const Colour& leaf)
{
    const double em = std::min(width / (kSorrelWidth + 0.2), height / kSorrelHeight);
    const double left = x + (width - em * kSorrelWidth) / 2;
    const double top = y + (height - em * kSorrelHeight) / 2 + em * 0.04;
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, em, em);
    cairo_set_line_width(cr, kStroke);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, ink);
    sorrelLetters(cr);
    cairo_stroke(cr);
    setColour(cr, leaf);
    sorrelLeaf(cr, 2.01, 0.32, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
}

void paintVeltaWordmark(cairo_t* cr, double x, double y, double width, double height, const Colour& ink)
{
    // Capitals one unit high; widths and the gap between letters in the same unit.
    constexpr double kLetter = 0.74;
    constexpr double kGap = 0.34;
    constexpr double kTotal = 5 * kLetter + 4 * kGap;
    const double unit = std::min(width / (kTotal + 0.3), height / 1.3);
    const double left = x + (width - unit * kTotal) / 2;
    const double top = y + (height - unit) / 2;
    cairo_save(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, unit, unit);
    cairo_set_line_width(cr, 0.16);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    setColour(cr, ink);
    const double w = kLetter;
    const double h = 0.92;
    double p = 0.04;
    // V
    cairo_move_to(cr, p, 0.04);
    cairo_line_to(cr, p + w / 2, h);
    cairo_line_to(cr, p + w, 0.04);
    p += w + kGap;
    // E: stem and three arms, the middle one short.
    cairo_move_to(cr, p + w * 0.92, 0.04);
    cairo_line_to(cr, p, 0.04);
    cairo_line_to(cr, p, h);
    cairo_line_to(cr, p + w * 0.92, h);
    cairo_move_to(cr, p, 0.48);
    cairo_line_to(cr, p + w * 0.7, 0.48);
    p += w + kGap;
    // L
    cairo_move_to(cr, p, 0.04);
    cairo_line_to(cr, p, h);
    cairo_line_to(cr, p + w * 0.88, h);
    p += w + kGap;
    // T
    cairo_move_to(cr, p - 0.04, 0.04);
    cairo_line_to(cr, p + w + 0.04, 0.04);
    cairo_move_to(cr, p + w / 2, 0.04);
    cairo_line_to(cr, p + w / 2, h);
    p += w + kGap;
    // A without its bar, like the V turned over.
    cairo_move_to(cr, p, h);
    cairo_line_to(cr, p + w / 2, 0.04);
    cairo_line_to(cr, p + w, h);
    cairo_stroke(cr);
    // The A's bar is a dot of the accent's shape: a small square.
    cairo_rectangle(cr, p + w / 2 - 0.08, h - 0.3, 0.16, 0.16);
    cairo_fill(cr);
    cairo_restore(cr);
}
