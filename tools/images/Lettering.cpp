/*
 * Loads the four DejaVu faces through FreeType once and wraps each one as a cairo font face. Text
 * is set one character at a time, so small capitals and tracking can differ from character to
 * character. width measures by running the same loop without drawing. draw uses that width to
 * place the run for its alignment, then runs it again with an InkBox to paint the text and collect
 * the union of the glyphs' ink. The faces live as long as the Lettering object.
 */
#include "tools/images/Lettering.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr const char* kFontFiles[] = {"DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSans.ttf",
                                      "DejaVuSans-Bold.ttf"};
// run sets the baseline half a cap height below y, which centres the capitals on y.
constexpr double kCapHeight = 0.729; // of the em, for DejaVu Sans
constexpr double kSmallCapScale = 0.8;

} // namespace

// Both arrays are indexed by int(Face), so kFontFiles must keep the order of the Face enum:
// Condensed, CondensedBold, Sans, SansBold.
struct Lettering::Fonts {
    FT_Library library = nullptr;
    FT_Face faces[4] = {};
    cairo_font_face_t* cairoFaces[4] = {};
};

Lettering::Lettering() : fonts(new Fonts)
{
    if (FT_Init_FreeType(&fonts->library))
        throw std::runtime_error("FreeType does not start");
    for (int i = 0; i < 4; ++i) {
        const std::string path = std::string(kFontFolder) + kFontFiles[i];
        if (FT_New_Face(fonts->library, path.c_str(), 0, &fonts->faces[i]))
            throw std::runtime_error("missing font " + path + " (Debian packages fonts-dejavu-core, fonts-dejavu-extra)");
        fonts->cairoFaces[i] = cairo_ft_font_face_create_for_ft_face(fonts->faces[i], 0);
    }
}

Lettering::~Lettering()
{
    for (int i = 0; i < 4; ++i) {
        // Each cairo face is destroyed before the FreeType face it wraps, and the library is
        // closed last.
        cairo_font_face_destroy(fonts->cairoFaces[i]);
        FT_Done_Face(fonts->faces[i]);
    }
    FT_Done_FreeType(fonts->library);
    delete fonts;
}

void Lettering::select(cairo_t* cr, const TextStyle& style, double size) const
{
    // run calls this once per character, because small capitals change the size mid-run. Hinted
    // metrics are turned off so that advances are not rounded to whole device units.
    cairo_set_font_face(cr, fonts->cairoFaces[int(style.face)]);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double Lettering::run(cairo_t* cr, const TextStyle& style, double x, double y, std::string_view text, InkBox* ink) const
{
    bool inked = false;
    // For example, with size 8.2 the baseline lies 8.2 × 0.729 / 2 ≈ 2.99 below y.
    const double baseline = y + style.size * kCapHeight / 2;
    double pen = x;
    std::size_t i = 0;
    while (i < text.size()) {
        // One character: a UTF-8 sequence of one to four bytes.
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte alone: below 0x80 one byte, below 0xE0 two,
        // below 0xF0 three, otherwise four. substr stops at the end of the text.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::string glyph(text.substr(i, length));
        i += length;
        double size = style.size;
        // Only single-byte lower-case letters become small capitals: they are upper-cased and set
        // at 80%. A 10-size title letter "e", for instance, is drawn as "E" at size 8.
        if (style.smallCaps && length == 1 && std::islower(lead)) {
            glyph[0] = char(std::toupper(lead));
            size *= kSmallCapScale;
        }
        select(cr, style, size);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, glyph.c_str(), &extents);
        // width passes a null ink pointer, so measuring never paints. Drawing and measuring still
        // share the same advances.
        if (ink) {
            cairo_move_to(cr, pen, baseline);
            cairo_show_text(cr, glyph.c_str());
            // Glyphs without ink, such as spaces, still advance the pen but leave the box
            // unchanged.
            if (extents.width > 0) {
                const InkBox g{pen + extents.x_bearing, baseline + extents.y_bearing,
                               pen + extents.x_bearing + extents.width, baseline + extents.y_bearing + extents.height};
                *ink = inked ? InkBox{std::min(ink->left, g.left), std::min(ink->top, g.top),
                                      std::max(ink->right, g.right), std::max(ink->bottom, g.bottom)}
                             : g;
                inked = true;
            }
        }
        // Tracking goes between characters only. "VCO" at tracking 0.8 gains 1.6, not 2.4.
        pen += extents.x_advance + (i < text.size() ? style.tracking : 0);
    }
    // Clears the current point left by move_to, so the caller's next path starts clean.
    cairo_new_path(cr);
    // The result is the full advance, including tracking, which draw uses for its alignment.
    return pen - x;
}

double Lettering::width(cairo_t* cr, const TextStyle& style, std::string_view text) const
{
    return run(cr, style, 0, 0, text, nullptr);
}

InkBox Lettering::draw(cairo_t* cr, const TextStyle& style, double x, double y, std::string_view text, Align align) const
{
    const double w = width(cr, style, text);
    // For example, a width of 30 centred on x = 100 starts at 85; right-aligned, it starts at 70.
    const double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
    // If nothing is inked, as with empty text or only spaces, the box stays zero-sized at (left,
    // y).
    InkBox box{left, y, left, y};
    run(cr, style, left, y, text, &box);
    return box;
}
