/*
 * Draws knob caps for the image strips. capOf derives a centre and radius from the frame size, and
 * paintCap layers a shadow, a lit skirt, a dished top face and a rim highlight. pointerLine then
 * strokes a radial line between two fractions of the radius. paintKnob and paintSelectKnob share
 * this cap, and the selector adds a rotated bar beneath its pointer. frameAngle spreads frames
 * evenly, so the first frame sits at the start angle and the last at start + sweep.
 */
#include "tools/images/KnobPainter.h"

#include "tools/images/Palette.h"

#include "tools/images/Shapes.h"

#include <cmath>

namespace {


// The cap is drawn in a square frame, so one centre value serves for both x and y.
struct Cap {
    double centre;
    double radius;
};

Cap capOf(double size)
{
    // The margin is the larger of 1.2 and 7.5% of the size. For size 32 the margin is 2.4, giving
    // centre 16 and radius 13.6.
    return {size / 2, size / 2 - std::max(1.2, size * 0.075)};
}

void paintCap(cairo_t* cr, const Cap& cap)
{
    const double c = cap.centre;
    const double r = cap.radius;
    // Soft shadow under the cap, a little below it.
    cairo_pattern_t* shadow = cairo_pattern_create_radial(c, c + r * 0.12, r * 0.8, c, c + r * 0.12, r * 1.16);
    addStop(shadow, 0, rgb(0x000000, 0.55));
    addStop(shadow, 1, rgb(0x000000, 0));
    cairo_set_source(cr, shadow);
    // The shadow circle is centred 0.12 r below the cap and fades from 0.8 r out to 1.16 r.
    cairo_arc(cr, c, c + r * 0.12, r * 1.16, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);

    // Skirt: lit from above.
    cairo_pattern_t* skirt = cairo_pattern_create_linear(0, c - r, 0, c + r);
    addStop(skirt, 0, palette::kKnobTop);
    addStop(skirt, 1, palette::kKnobBottom);
    cairo_set_source(cr, skirt);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(skirt);

    // Top face, slightly dished, with a soft highlight up left.
    const double top = r * 0.78;
    cairo_pattern_t* face = cairo_pattern_create_radial(c - top * 0.35, c - top * 0.45, 0, c, c, top * 1.1);
    addStop(face, 0, rgb(0x3c3c40));
    addStop(face, 1, rgb(0x1b1b1e));
    cairo_set_source(cr, face);
    cairo_arc(cr, c, c, top, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(face);

    // Cairo's y axis points down, so angles from 1.1π to 1.9π pass through 1.5π, which is straight
    // up; the highlight therefore lies on the upper rim.
    cairo_set_line_width(cr, std::max(0.5, r * 0.07));
    setColour(cr, rgb(0xffffff, 0.16));
    cairo_arc(cr, c, c, r - 0.3, kPi * 1.1, kPi * 1.9);
    cairo_stroke(cr);
}

void pointerLine(cairo_t* cr, const Cap& cap, double angleDegrees, double from, double to, double width)
{
    // The sine is negated because cairo's y grows downward while the angles count
    // counter-clockwise. So 90° points straight up.
    const double a = angleDegrees * kPi / 180;
    const double dx = std::cos(a);
    const double dy = -std::sin(a);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    setColour(cr, palette::kPointer);
    // `from` and `to` are fractions of the cap radius, not pixels.
    cairo_move_to(cr, cap.centre + dx * cap.radius * from, cap.centre + dy * cap.radius * from);
    cairo_line_to(cr, cap.centre + dx * cap.radius * to, cap.centre + dy * cap.radius * to);
    cairo_stroke(cr);
}

} // namespace

double frameAngle(int frame, int frames, double startDegrees, double sweepDegrees)
{
    // frames must be at least 2, since frames - 1 is the divisor. For example, frame 32 of 64 with
    // start 246 and sweep -312 gives 246 - 312·32/63 ≈ 87.5°.
    return startDegrees + sweepDegrees * frame / (frames - 1);
}

void paintKnob(cairo_t* cr, double size, double angleDegrees)
{
    const Cap cap = capOf(size);
    paintCap(cr, cap);
    // The pointer runs from 22% to 90% of the radius, and its width is the larger of 1.5 and size
    // / 13.
    pointerLine(cr, cap, angleDegrees, 0.22, 0.9, std::max(1.5, size / 13));
}

void paintSelectKnob(cairo_t* cr, double size, double angleDegrees)
{
    const Cap cap = capOf(size);
    paintCap(cr, cap);
    // The bar across the cap, turned with the pointer.
    const double a = angleDegrees * kPi / 180;
    // save and restore bracket the translate and rotate, so the pointer line drawn afterwards uses
    // untransformed coordinates. The rotation is -a for the same y-down reason as in pointerLine.
    cairo_save(cr);
    cairo_translate(cr, cap.centre, cap.centre);
    cairo_rotate(cr, -a);
    const double length = cap.radius * 0.96;
    const double half = cap.radius * 0.34;
    cairo_pattern_t* bar = cairo_pattern_create_linear(0, -half, 0, half);
    addStop(bar, 0, rgb(0x55555a));
    addStop(bar, 1, rgb(0x242427));
    cairo_set_source(cr, bar);
    cairo_new_path(cr);
    // Two half circles of radius `half`, joined by close_path, make a rounded bar 2·0.96 r long
    // and 2·0.34 r tall, lying along the pointer.
    cairo_arc(cr, length - half, 0, half, -kPi / 2, kPi / 2);
    cairo_arc(cr, -length + half, 0, half, kPi / 2, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_pattern_destroy(bar);
    cairo_restore(cr);
    pointerLine(cr, cap, angleDegrees, 0.3, 0.9, std::max(1.4, size / 14));
}
