/*
 * Paints one row of the keyboard strip from the keyboard layout tables. It lays a felt band above
 * the keys and a dark key bed below them, then draws every white key and then every black key.
 * Each key is drawn pressed when its own state bit is set in stateBits. White keys go first
 * because the black keys and their shadows must lie on top of them.
 */
#include "tools/images/KeyboardPainter.h"

#include "tools/images/Palette.h"
#include "editor/layout/KeyboardLayout.h"

namespace kb = sorrel::layout::keyboard;

namespace {

// When pressed, the front lip shrinks from 4 to 2, so the body reaches lower and the key reads as
// pushed in. The 0.5 inset on x and the 1.0 cut from the width keep the body off both edges of the
// rectangle.
void paintWhiteKey(cairo_t* cr, const sorrel::layout::Rect& r, bool pressed)
{
    const double x = r.x + 0.5;
    const double w = r.width - 1.0;
    const double top = r.y;
    const double bottom = r.bottom();
    const double lip = pressed ? 2.0 : 4.0;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, top, 0, bottom);
    // A pressed key is ivory mixed 90% of the way towards the shade and then darkened to 94%. The
    // top stop darkens it further to 86%, where a raised key only goes to 93%.
    const Colour ivory = pressed ? palette::kIvory.mixed(palette::kIvoryShade, 0.9).scaled(0.94) : palette::kIvory;
    addStop(body, 0, ivory.scaled(pressed ? 0.86 : 0.93));
    addStop(body, 0.12, ivory);
    addStop(body, 1, ivory.mixed(palette::kIvoryShade, 0.6));
    cairo_set_source(cr, body);
    cairo_rectangle(cr, x, top, w, bottom - top - lip);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Front edge of the key.
    setColour(cr, palette::kIvoryShade.scaled(pressed ? 0.8 : 0.88));
    cairo_rectangle(cr, x, bottom - lip, w, lip);
    cairo_fill(cr);
    // A thin highlight runs along the top of the front edge, fainter on a pressed key.
    setColour(cr, rgb(0xffffff, pressed ? 0.15 : 0.45));
    cairo_rectangle(cr, x, bottom - lip, w, 0.6);
    cairo_fill(cr);
    if (pressed) {
        // The accent shows which keys sound.
        setColour(cr, palette::kAccent.withAlpha(0.85));
        // The bar sits 8 above the lip, 2 in from each side and 3 tall.
        cairo_rectangle(cr, x + 2, bottom - lip - 8, w - 4, 3);
        cairo_fill(cr);
    }
    // The gap to the next key.
    setColour(cr, rgb(0x2e2a24));
    // The 1-wide line straddles the right edge by half a pixel on each side, in the room that the
    // 0.5 insets of the bodies leave.
    cairo_rectangle(cr, r.right() - 0.5, top, 1.0, bottom - top);
    cairo_fill(cr);
}

// Paints one black key: a shadow, an ebony block, a gradient face inset 1.4 from the sides, a
// highlight at the top of the lip, and an accent bar when pressed.
void paintBlackKey(cairo_t* cr, const sorrel::layout::Rect& r, bool pressed)
{
    const double x = r.x;
    const double w = r.width;
    const double top = r.y;
    const double bottom = r.bottom();
    // Shadow on the white keys, right and below, kept inside the key's slice.
    setColour(cr, rgb(0x000000, pressed ? 0.18 : 0.32));
    // The shadow reaches 1.3 past the right edge and 1.6 below the key, or 0.8 below when pressed,
    // so a pressed key seems to sit lower.
    cairo_rectangle(cr, x + 0.5, top, w + 0.8, bottom - top + (pressed ? 0.8 : 1.6));
    cairo_fill(cr);
    setColour(cr, palette::kEbony);
    cairo_rectangle(cr, x, top, w, bottom - top);
    cairo_fill(cr);
    // The face stops `lip` above the bottom, so the ebony block shows as a 1.4 frame at the sides
    // and as the lip below. The lip halves from 6 to 3 when the key is pressed.
    const double lip = pressed ? 3.0 : 6.0;
    const double inset = 1.4;
    cairo_pattern_t* face = cairo_pattern_create_linear(0, top, 0, bottom - lip);
    addStop(face, 0, rgb(pressed ? 0x1e1e20 : 0x26262a));
    addStop(face, 1, rgb(pressed ? 0x38383c : 0x45454a));
    cairo_set_source(cr, face);
    cairo_rectangle(cr, x + inset, top, w - 2 * inset, bottom - top - lip);
    cairo_fill(cr);
    cairo_pattern_destroy(face);
    setColour(cr, rgb(0xffffff, pressed ? 0.1 : 0.22));
    cairo_rectangle(cr, x + inset, bottom - lip, w - 2 * inset, 0.8);
    cairo_fill(cr);
    if (pressed) {
        setColour(cr, palette::kAccent.withAlpha(0.9));
        cairo_rectangle(cr, x + inset + 0.5, bottom - lip - 6, w - 2 * inset - 1, 2.5);
        cairo_fill(cr);
    }
}

} // namespace

// Each key tests only its own stateBit, so any mix of pressed keys can be drawn in a single row.
void paintKeyboardRow(cairo_t* cr, int stateBits)
{
    // Felt above the keys, the key bed below them.
    setColour(cr, palette::kFelt);
    cairo_rectangle(cr, 0, 0, kb::kWidth, kb::kKeyTop);
    cairo_fill(cr);
    setColour(cr, rgb(0x0e0e0f));
    cairo_rectangle(cr, 0, kb::kWhiteKeyBottom, kb::kWidth, kb::kHeight - kb::kWhiteKeyBottom);
    cairo_fill(cr);
    // Two passes over the same key list keep every black key above every white key, whatever order
    // the list has.
    for (const auto& key : kb::keys())
        if (!key.black)
            paintWhiteKey(cr, key.rect, (stateBits & key.stateBit) != 0);
    for (const auto& key : kb::keys())
        if (key.black)
            paintBlackKey(cr, key.rect, (stateBits & key.stateBit) != 0);
}
