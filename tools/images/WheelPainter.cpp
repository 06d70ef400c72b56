#include "tools/images/WheelPainter.h"

#include "tools/images/Palette.h"

#include <cmath>

namespace {

constexpr double kTravel = 1.4;      // radians from one end to the other
constexpr double kRidgeStep = 0.15;  // radians between ridges

} // namespace

void paintWheel(cairo_t* cr, double width, double height, double turn, bool centred)
{
    setColour(cr, rgb(0x000000));
    cairo_paint(cr);
    const double left = 1.5;
    const double right = width - 1.5;
    const double mid = height / 2;
    const double radius = height * 0.56;

    // The cylinder: dark at both ends where it turns away.
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, 0, height);
    addStop(body, 0, rgb(0x0b0b0c));
    addStop(body, 0.5, rgb(0x39393c));
    addStop(body, 1, rgb(0x0b0b0c));
    cairo_set_source(cr, body);
    cairo_rectangle(cr, left, 0, right - left, height);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    // Ridges at fixed angles on the wheel; the wheel turns by `turn`, so they move up.
    const double phase = turn * kTravel;
    const double limit = std::asin(std::min(1.0, mid / radius));
    for (int k = -40; k <= 40; ++k) {
        const double a = k * kRidgeStep + std::fmod(phase, kRidgeStep);
        if (std::abs(a) >= limit)
            continue;
        const double y = mid - radius * std::sin(a);
        const double facing = std::cos(a);
        cairo_set_line_width(cr, 0.55 + 0.55 * facing);
        setColour(cr, rgb(0x000000, 0.55 * facing));
        cairo_move_to(cr, left, y + 0.5);
        cairo_line_to(cr, right, y + 0.5);
        cairo_stroke(cr);
        setColour(cr, rgb(0x8a8a8e, 0.45 * facing));
        cairo_move_to(cr, left, y - 0.3);
        cairo_line_to(cr, right, y - 0.3);
        cairo_stroke(cr);
    }

    // The marker: a painted stripe at the wheel's rest (pitch) or its lowest position (modulation).
    const double markAngle = phase - (centred ? kTravel / 2 : kTravel * 0.95);
    if (std::abs(markAngle) < limit) {
        const double y = mid - radius * std::sin(markAngle);
        const double facing = std::cos(markAngle);
        cairo_set_line_width(cr, 1.6 * facing + 0.2);
        setColour(cr, palette::kPointer.withAlpha(0.85 * facing));
        cairo_move_to(cr, left + 0.5, y);
        cairo_line_to(cr, right - 0.5, y);
        cairo_stroke(cr);
    }

    // Light from above and the slot edges.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(left, 0, right, 0);
    addStop(sheen, 0, rgb(0x000000, 0.5));
    addStop(sheen, 0.35, rgb(0xffffff, 0.06));
    addStop(sheen, 1, rgb(0x000000, 0.55));
    cairo_set_source(cr, sheen);
    cairo_rectangle(cr, left, 0, right - left, height);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
}
