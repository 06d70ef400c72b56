/*
 * Paints the caps of the footer and list buttons with cairo. paintButton picks one of three
 * private painters by shape, and each draws at the origin into a w by h box. The view key and the
 * list pill record their frame and printed label in the PrintLog; the step arrows print nothing
 * and log nothing. The pressed flag sinks or darkens the cap, and the lit flag brings in the
 * accent colour.
 */
#include "tools/images/ButtonPainter.h"

#include "tools/images/Palette.h"
#include "tools/images/PanelPainter.h"
#include "tools/images/Shapes.h"

#include <cmath>
#include <cstring>

namespace {

void paintViewKey(cairo_t* cr, const Lettering& lettering, double w, double h, const char* label, bool lit,
                  bool pressed, PrintLog& log)
{
    setColour(cr, palette::kBezel);
    roundedRect(cr, 0, 0, w, h, 3);
    cairo_fill(cr);
    // A pressed key shrinks its body by a further 0.4 on each side and drops it 0.8, so the cap
    // reads as pushed in.
    const double inset = pressed ? 1.4 : 1.0;
    const double drop = pressed ? 0.8 : 0;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, inset, 0, h - inset);
    addStop(body, 0, rgb(pressed ? 0x404145 : 0x56575c));
    addStop(body, 1, rgb(pressed ? 0x26272a : 0x2d2e31));
    cairo_set_source(cr, body);
    // Unpressed, the body stops 1.2 short of the inset bottom, which leaves a lip of bezel showing
    // below it; pressed, it fills down to the inset.
    roundedRect(cr, inset, inset + drop, w - 2 * inset, h - 2 * inset - (pressed ? 0 : 1.2), 2.2);
    cairo_fill(cr);
    // The frame is logged as left, top, right, bottom, following the body drawn above including
    // the drop; for example, an unpressed 37 by 37 key logs (1, 1, 36, 34.8).
    log.add(PrintKind::Frame, inset, inset + drop, w - inset, h - inset - (pressed ? 0 : 1.2) + drop);
    cairo_pattern_destroy(body);
    // Indicator bar at the top of the key.
    const double barY = inset + drop + 4;
    setColour(cr, lit ? palette::kAccent : rgb(0x1a1a1c));
    roundedRect(cr, w * 0.28, barY, w * 0.44, 2.6, 1.2);
    cairo_fill(cr);
    if (lit) {
        // The glow is centred on the bar and fades out at 0.4 of the width, and it is filled only
        // over the upper 45% of the key's height.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, barY + 1.3, 0, w / 2, barY + 1.3, w * 0.4);
        addStop(glow, 0, palette::kAccent.withAlpha(0.45));
        addStop(glow, 1, palette::kAccent.withAlpha(0));
        cairo_set_source(cr, glow);
        cairo_rectangle(cr, inset, inset, w - 2 * inset, h * 0.45);
        cairo_fill(cr);
    }
    setColour(cr, palette::kPrint.withAlpha(pressed ? 0.75 : 0.95));
    // The label is centred across the key at 62% of its height and moves down with the body when
    // pressed; notePrint logs it as a Legend together with its text.
    notePrint(log, PrintKind::Legend, lettering.draw(cr, {Face::CondensedBold, 7.4, 0.1}, w / 2, h * 0.62 + drop, label),
              label);
}

void paintListPill(cairo_t* cr, const Lettering& lettering, double w, double h, const char* label, bool lit,
                   bool pressed, PrintLog& log)
{
    // The frame is logged half a pixel inside the edges, where the outline is stroked.
    log.add(PrintKind::Frame, 0.5, 0.5, w - 0.5, h - 0.5);
    const Colour fill = lit ? palette::kAccent : rgb(0x3a3b3f);
    // A pressed pill keeps its hue but takes the fill scaled by 0.7.
    setColour(cr, pressed ? fill.scaled(0.7) : fill);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
    cairo_fill(cr);
    setColour(cr, palette::kPrint.withAlpha(0.5));
    cairo_set_line_width(cr, 0.8);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 2);
    cairo_stroke(cr);
    // A lit pill gets dark text on the accent and an unlit one gets print-coloured text, so the
    // label keeps its contrast either way.
    setColour(cr, lit ? rgb(0x1a1a1a) : palette::kPrint);
    notePrint(log, PrintKind::Legend,
              lettering.draw(cr, {Face::CondensedBold, 7.2, 0.3}, w / 2, h / 2, label), label);
}

void paintStepArrow(cairo_t* cr, double w, double h, bool up, bool pressed)
{
    setColour(cr, palette::kBezel);
    roundedRect(cr, 0, 0, w, h, 1.5);
    cairo_fill(cr);
    setColour(cr, rgb(pressed ? 0x2c2d30 : 0x4c4d52));
    roundedRect(cr, 1, 1 + (pressed ? 0.5 : 0), w - 2, h - 2.5, 1.2);
    cairo_fill(cr);
    setColour(cr, palette::kPrint.withAlpha(pressed ? 0.7 : 0.95));
    const double cx = w / 2;
    const double cy = h / 2 - 0.2 + (pressed ? 0.5 : 0);
    // The arrow's size follows the height: at h = 10, s = 2.6, which gives a triangle 7.28 wide
    // and 4.16 tall.
    const double s = h * 0.26;
    // dir flips the triangle. For up (-1) the flat edge sits 0.7s below the centre and the tip
    // 0.9s above it; for down it is the reverse.
    const double dir = up ? -1 : 1;
    cairo_move_to(cr, cx - s * 1.4, cy - dir * s * 0.7);
    cairo_line_to(cr, cx + s * 1.4, cy - dir * s * 0.7);
    cairo_line_to(cr, cx, cy + dir * s * 0.9);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

void paintButton(cairo_t* cr, const Lettering& lettering, ButtonShape shape, double width, double height,
                 const char* label, bool lit, bool pressed, PrintLog& log)
{
    switch (shape) {
    case ButtonShape::ViewKey:
        paintViewKey(cr, lettering, width, height, label, lit, pressed, log);
        break;
    case ButtonShape::ListPill:
        paintListPill(cr, lettering, width, height, label, lit, pressed, log);
        break;
    case ButtonShape::StepArrowDown:
    case ButtonShape::StepArrowUp:
        // Both arrow shapes share one painter, which ignores the label, the lit flag and the log.
        paintStepArrow(cr, width, height, shape == ButtonShape::StepArrowUp, pressed);
        break;
    }
}
