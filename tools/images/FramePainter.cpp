/*
 * Paints two single-frame pictures onto a canvas: the footer strip, with the program display, the
 * view-button tray and the wordmark, and the about box. Each logs the whole canvas as an Area and
 * then logs the frames and labels it prints. Both draw in the canvas's logical units.
 */
#include "tools/images/FramePainter.h"

#include "tools/images/Palette.h"
#include "tools/images/PanelPainter.h"
#include "tools/images/Shapes.h"
#include "tools/images/Wordmark.h"
#include "editor/layout/FrameLayout.h"

namespace fl = sorrel::layout;

void paintFooter(Canvas& canvas, const Lettering& lettering, PrintLog& log)
{
    paintCharcoal(canvas, 0.72);
    cairo_t* cr = canvas.cr();
    log.add(PrintKind::Area, 0, 0, canvas.width(), canvas.height());
    // A dark line over a faint light one gives the footer's top edge a groove.
    setColour(cr, rgb(0x000000, 0.6));
    cairo_rectangle(cr, 0, 0, canvas.width(), 1);
    cairo_fill(cr);
    setColour(cr, rgb(0xffffff, 0.08));
    cairo_rectangle(cr, 0, 1, canvas.width(), 1);
    cairo_fill(cr);

    // The program display: one window around the number and the name.
    const auto& number = fl::footer::kFields[0].rect;
    const auto& name = fl::footer::kFields[1].rect;
    // One window runs from the number field's left edge to the name field's right edge, with the
    // frame margin all around; its height follows the number field only.
    const Rect window{number.x - fl::footer::kFieldFrameMargin, number.y - fl::footer::kFieldFrameMargin,
                      name.right() - number.x + 2 * fl::footer::kFieldFrameMargin,
                      number.height + 2 * fl::footer::kFieldFrameMargin};
    paintLcdWindow(cr, window);
    // The logged frame is the window widened by kLcdBezel on every side.
    log.add(PrintKind::Frame, window.x - kLcdBezel, window.y - kLcdBezel, window.right() + kLcdBezel,
            window.bottom() + kLcdBezel);
    paintLabel(cr, lettering, {double(window.x), 24, "Program", LabelKind::Title, Align::Left}, log);

    // The view buttons sit in one shallow tray with a title above the keys.
    const auto& first = fl::footer::kButtons[0].rect;
    const auto& last = fl::footer::kButtons[4].rect;
    setColour(cr, rgb(0x000000, 0.25));
    // The tray spans the first to the fifth footer button, with 6 of room at each end, 5 above the
    // keys and 4 below.
    roundedRect(cr, first.x - 6, first.y - 5, last.right() - first.x + 12, first.height + 9, 4);
    cairo_fill(cr);
    paintSorrelWordmark(cr, 300, 12, 110, 30, palette::kPrint.withAlpha(0.9), palette::kAccent);
}

void paintAboutBox(Canvas& canvas, const Lettering& lettering, PrintLog& log)
{
    cairo_t* cr = canvas.cr();
    log.add(PrintKind::Area, 0, 0, canvas.width(), canvas.height());
    const double w = canvas.width();
    const double h = canvas.height();
    cairo_pattern_t* card = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(card, 0, rgb(0x2e2e31));
    addStop(card, 1, rgb(0x1a1a1c));
    cairo_set_source(cr, card);
    roundedRect(cr, 0, 0, w, h, 8);
    cairo_fill(cr);
    cairo_pattern_destroy(card);
    setColour(cr, palette::kRule);
    cairo_set_line_width(cr, 1);
    // The half-pixel offsets make the one-pixel line cover whole pixels, 6 inside the card edge.
    roundedRect(cr, 6.5, 6.5, w - 13, h - 13, 5);
    cairo_stroke(cr);

    paintVeltaWordmark(cr, 40, 36, 110, 22, palette::kPrint);
    paintSorrelWordmark(cr, 70, 86, w - 140, 120, palette::kPrint, palette::kAccent);
    setColour(cr, palette::kAccent);
    // An accent rule two pixels high sits under the large wordmark, across the same width.
    cairo_rectangle(cr, 70, 222, w - 140, 2);
    cairo_fill(cr);
    paintLabel(cr, lettering, {w / 2, 240, "SIX-VOICE PROGRAMMABLE POLYPHONIC SYNTHESIZER", LabelKind::Legend}, log);
    // Room below the rule on the right for the version lines, in the white LCD font.
    paintLabel(cr, lettering, {40, 262, "VST 2.4 INSTRUMENT FOR LINUX", LabelKind::Small, Align::Left}, log);
}
