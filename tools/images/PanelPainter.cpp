/*
 * Paints a panel picture from a PanelArt description and records each printed item in a PrintLog.
 * paintPanel lays down the charcoal ground with its falloff and grain. It then paints pinstripes,
 * section frames, recesses, knob scales, slide scales, LCD windows, labels and wordmarks in that
 * order, so later layers cover earlier ones. Text, ticks, icons and arrows are logged with their
 * ink boxes, read from cairo's extents before the stroke or fill clears the path. labelStyle fixes
 * the face, size and tracking for the three label kinds.
 */
#include "tools/images/PanelPainter.h"

#include "tools/images/Palette.h"
#include "tools/images/Shapes.h"
#include "tools/images/Wordmark.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdint>

namespace {

// Roughly half the height of a Small name's capitals. It is added to the vertical offset so names
// above or below the ring clear the ticks.
constexpr double kNameHalfHeight = 2.7;

// Deterministic noise in [-1, 1] from integer coordinates.
double noise(std::uint32_t a, std::uint32_t b)
{
    // Mixes both coordinates into one 32-bit value with wrapping unsigned multiplies and
    // xor-shifts. The same pair always yields the same value, so the grain never changes between
    // runs.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The low 16 bits map onto [-1, 1]: 0 gives -1 and 65535 gives 1.
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

void paintSection(cairo_t* cr, const Lettering& lettering, const Section& section, PrintLog& log)
{
    const Rect& b = section.box;
    // The frame is logged with its title before anything is drawn.
    log.add(PrintKind::Frame, b.x, b.y, b.right(), b.bottom(), section.title);
    // A 3.5% white fill lifts the section slightly above the panel.
    setColour(cr, rgb(0xffffff, 0.035));
    roundedRect(cr, b.x, b.y, b.width, b.height, 3);
    cairo_fill(cr);

    const TextStyle style = labelStyle(LabelKind::Title);
    const std::string& title = section.title;
    const double titleWidth = title.empty() ? 0 : lettering.width(cr, style, title);
    // The title sits in a gap in the top rule: 6 in from the left, or ending 14 from the right
    // edge. gapRight adds 8 of padding, so a 20-wide title in a box at x = 109 leaves the rule
    // open from 115 to 143. With no title, both ends meet and the rule closes.
    const double gapLeft = section.titleRight ? b.right() - 14 - titleWidth : b.x + 6;
    const double gapRight = title.empty() ? gapLeft : gapLeft + titleWidth + 8;
    const double x0 = b.x + 0.5;
    const double y0 = b.y + 0.5;
    const double x1 = b.right() - 0.5;
    const double y1 = b.bottom() - 0.5;
    const double r = 3;
    setColour(cr, palette::kRule);
    cairo_set_line_width(cr, 1.0);
    cairo_new_path(cr);
    // The path starts at the gap's right end, runs clockwise through all four corners and stops at
    // gapLeft, so the gap itself is never stroked.
    cairo_move_to(cr, gapRight, y0);
    cairo_arc(cr, x1 - r, y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr, x1 - r, y1 - r, r, 0, kPi / 2);
    cairo_arc(cr, x0 + r, y1 - r, r, kPi / 2, kPi);
    cairo_arc(cr, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
    cairo_line_to(cr, gapLeft, y0);
    cairo_stroke(cr);
    if (!title.empty()) {
        setColour(cr, palette::kAccent);
        // The title starts 4 past the gap's left end, with its capitals centred on the top rule.
        notePrint(log, PrintKind::Title, lettering.draw(cr, style, gapLeft + 4, b.y + 0.5, title, Align::Left), title);
    }
}

// Small pictures that stand for names: the wave forms "~saw", "~pulse", "~pwm", the
// amplifier's "~gate" and "~env", and "~off" (a bar).
InkBox paintIcon(cairo_t* cr, const std::string& name, double x, double y)
{
    // Every icon fits a 6 × 4 box centred on (x, y).
    const double w = 6;
    const double h = 4;
    const double l = x - w / 2;
    const double t = y - h / 2;
    cairo_set_line_width(cr, 0.9);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    if (name == "~saw") {
        cairo_move_to(cr, l, t + h);
        cairo_line_to(cr, l + w / 2, t);
        cairo_line_to(cr, l + w / 2, t + h);
        cairo_line_to(cr, l + w, t);
        cairo_line_to(cr, l + w, t + h);
    } else if (name == "~gate") {
        cairo_move_to(cr, l, t + h);
        cairo_line_to(cr, l + 1, t + h);
        cairo_line_to(cr, l + 1, t);
        cairo_line_to(cr, l + w - 1, t);
        cairo_line_to(cr, l + w - 1, t + h);
        cairo_line_to(cr, l + w, t + h);
    } else if (name == "~env") {
        cairo_move_to(cr, l, t + h);
        cairo_line_to(cr, l + 1.5, t);
        cairo_line_to(cr, l + 3, t + h * 0.45);
        cairo_line_to(cr, l + 4.5, t + h * 0.45);
        cairo_line_to(cr, l + w, t + h);
    } else if (name == "~off") {
        cairo_move_to(cr, l + 1, y);
        cairo_line_to(cr, l + w - 1, y);
    } else {
        // "~pulse", and any name not matched above, such as "~pwm", take this branch. For "~pulse"
        // both high parts are 3 wide. For the other names the first high part is 1.5 and the
        // second 0.72, and the two unequal widths suggest modulation.
        const double duty = name == "~pulse" ? 0.5 : 0.25;
        cairo_move_to(cr, l, t + h);
        cairo_line_to(cr, l, t);
        cairo_line_to(cr, l + w * duty, t);
        cairo_line_to(cr, l + w * duty, t + h);
        cairo_line_to(cr, l + w / 2, t + h);
        cairo_line_to(cr, l + w / 2, t);
        cairo_line_to(cr, l + w / 2 + w * (name == "~pulse" ? 0.5 : 0.12), t);
        cairo_line_to(cr, l + w / 2 + w * (name == "~pulse" ? 0.5 : 0.12), t + h);
        cairo_line_to(cr, l + w, t + h);
    }
    InkBox box;
    // Extents are read before cairo_stroke, because stroking clears the path.
    cairo_stroke_extents(cr, &box.left, &box.top, &box.right, &box.bottom);
    cairo_stroke(cr);
    return box;
}

void paintScale(cairo_t* cr, const Lettering& lettering, const KnobScale& scale, PrintLog& log)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const bool detents = !scale.names.empty();
    for (int i = 0; i <= scale.steps; ++i) {
        // Ticks are spread evenly. With tickScale's 10 steps, tick 5 lies at 246 − 156 = 90°,
        // straight up.
        const double a = (scale.startDegrees + scale.sweepDegrees * i / scale.steps) * kPi / 180;
        // With names, every tick is major; without them, only every fifth tick.
        const bool major = detents || i % 5 == 0;
        const double inner = scale.radius + 0.4;
        const double outer = scale.radius + (major ? 3.4 : 2.2);
        if (scale.ticks) {
            cairo_set_line_width(cr, major ? 1.0 : 0.75);
            setColour(cr, palette::kPrint.withAlpha(major ? 0.95 : 0.7));
            cairo_move_to(cr, scale.centreX + std::cos(a) * inner, scale.centreY - std::sin(a) * inner);
            cairo_line_to(cr, scale.centreX + std::cos(a) * outer, scale.centreY - std::sin(a) * outer);
            InkBox tick;
            cairo_stroke_extents(cr, &tick.left, &tick.top, &tick.right, &tick.bottom);
            notePrint(log, PrintKind::Ticks, tick, "");
            cairo_stroke(cr);
        }
        // names is indexed by tick, so it needs steps + 1 entries. An empty name keeps its tick
        // but prints nothing.
        if (!detents || scale.names[std::size_t(i)].empty())
            continue;
        const std::string& name = scale.names[std::size_t(i)];
        // Names over or under the ring stand off by half their height more, clear of the ticks.
        double x = scale.centreX + std::cos(a) * scale.nameRadius;
        double y = scale.centreY - std::sin(a) * (scale.nameRadius + kNameHalfHeight);
        // Names lean away from the knob: right-aligned on its left, left-aligned on its right.
        Align align = std::cos(a) < -0.35 ? Align::Right : std::cos(a) > 0.35 ? Align::Left : Align::Centre;
        // Offsets replace both the radial position and the alignment, and they need an entry for
        // every named position.
        if (!scale.nameOffsets.empty()) {
            x = scale.centreX + scale.nameOffsets[std::size_t(i)].first;
            y = scale.centreY + scale.nameOffsets[std::size_t(i)].second;
            align = Align::Centre;
        }
        setColour(cr, palette::kPrint);
        // Names starting with '~' are drawn as icons with square caps. Butt caps are restored
        // afterwards for the ticks that follow.
        if (name[0] == '~') {
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            notePrint(log, PrintKind::Legend, paintIcon(cr, name, x, y), name);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        } else {
            notePrint(log, PrintKind::Legend, lettering.draw(cr, labelStyle(LabelKind::Small), x, y, name, align), name);
        }
    }
}

// Solid heads read at scale 1 where a font's arrow glyph is a hairline; up and down
// together make a diamond.
std::optional<InkBox> paintArrowName(cairo_t* cr, double x, double y, const std::string& name)
{
    // Any other name returns nullopt, so the caller falls back to an icon or text.
    const bool up = name == "up" || name == "updown";
    const bool down = name == "down" || name == "updown";
    if (!up && !down)
        return std::nullopt;
    // A single arrow is 2.6 tall, with its base shifted half that height so it is centred on y.
    // The up and down heads of a diamond share a base on y and are 2.2 tall each.
    const double height = up && down ? 2.2 : 2.6;
    const double base = up && down ? y : y + (up ? height / 2 : -height / 2);
    for (const double dir : {-1.0, 1.0}) {
        // dir −1 points up (y decreases) and is drawn only for "up" or "updown"; dir +1 only for
        // "down" or "updown".
        if ((dir < 0 && !up) || (dir > 0 && !down))
            continue;
        cairo_move_to(cr, x - 2, base);
        cairo_line_to(cr, x + 2, base);
        cairo_line_to(cr, x, base + dir * height);
        cairo_close_path(cr);
    }
    InkBox box;
    cairo_fill_extents(cr, &box.left, &box.top, &box.right, &box.bottom);
    cairo_fill(cr);
    return box;
}

void paintSlideScale(cairo_t* cr, const Lettering& lettering, const SlideScale& slide, PrintLog& log)
{
    const int positions = int(slide.names.size());
    // Position 0 is the bottom zone. For a height of 30 with 3 names, each zone is 10, so p = 0
    // sits at y + 25 and p = 2 at y + 5.
    const double zone = double(slide.rect.height) / positions;
    for (int p = 0; p < positions; ++p) {
        const double y = slide.rect.y + zone * (positions - 1 - p) + zone / 2;
        // The tick starts 1 off the switch edge and runs 2 outward, on the side chosen by
        // namesLeft.
        const double edge = slide.namesLeft ? slide.rect.x - 1 : slide.rect.right() + 1;
        const double dir = slide.namesLeft ? -1 : 1;
        setColour(cr, palette::kPrint.withAlpha(0.85));
        cairo_set_line_width(cr, 0.9);
        cairo_move_to(cr, edge, y);
        cairo_line_to(cr, edge + dir * 2, y);
        cairo_stroke(cr);
        setColour(cr, palette::kPrint);
        const std::string& name = slide.names[std::size_t(p)];
        if (name.empty())
            continue;
        // An arrow is tried first at 5 out, then an icon centred 6.5 out so its 6-wide box starts
        // 3.5 out. Otherwise text starts 3.2 out, aligned away from the switch.
        std::optional<InkBox> symbol = paintArrowName(cr, edge + dir * 5, y, name);
        if (!symbol && name[0] == '~')
            symbol = paintIcon(cr, name, edge + dir * 6.5, y);
        notePrint(log, PrintKind::Legend,
                  symbol ? *symbol
                         : lettering.draw(cr, labelStyle(LabelKind::Small), edge + dir * 3.2, y, name,
                                          slide.namesLeft ? Align::Right : Align::Left),
                  name);
    }
}

void paintRecess(cairo_t* cr, const Rect& r)
{
    // A dark fill, then a 6-pixel shadow fading down from the top edge, then a faint light line
    // along the bottom edge.
    setColour(cr, rgb(0x101011));
    roundedRect(cr, r.x, r.y, r.width, r.height, 3);
    cairo_fill(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, r.y, 0, r.y + 6);
    addStop(shade, 0, rgb(0x000000, 0.6));
    addStop(shade, 1, rgb(0x000000, 0));
    cairo_set_source(cr, shade);
    roundedRect(cr, r.x, r.y, r.width, r.height, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    setColour(cr, rgb(0xffffff, 0.1));
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, r.x + 3, r.bottom() - 0.4);
    cairo_line_to(cr, r.right() - 3, r.bottom() - 0.4);
    cairo_stroke(cr);
}

} // namespace

// Every kind uses CondensedBold. Small is 7.4 with no tracking; Title is 10 with 0.8 tracking and
// small capitals; Legend, reached through the break, is 8.2 with 0.25 tracking.
TextStyle labelStyle(LabelKind kind)
{
    switch (kind) {
    case LabelKind::Small:
        return {Face::CondensedBold, 7.4, 0};
    case LabelKind::Title:
        return {Face::CondensedBold, 10.0, 0.8, true};
    case LabelKind::Legend:
        break;
    }
    return {Face::CondensedBold, 8.2, 0.25};
}

void paintLabel(cairo_t* cr, const Lettering& lettering, const Label& label, PrintLog& log)
{
    // Titles print in the accent colour and are logged as Title; every other kind uses the print
    // colour and is logged as Legend.
    setColour(cr, label.kind == LabelKind::Title ? palette::kAccent : palette::kPrint);
    notePrint(log, label.kind == LabelKind::Title ? PrintKind::Title : PrintKind::Legend,
              lettering.draw(cr, labelStyle(label.kind), label.x, label.y, label.text, label.align), label.text);
}

void notePrint(PrintLog& log, PrintKind kind, const InkBox& box, const std::string& text)
{
    log.add(kind, box.left, box.top, box.right, box.bottom, text);
}

void paintLcdWindow(cairo_t* cr, const Rect& w)
{
    setColour(cr, palette::kBezel);
    // The bezel reaches kLcdBezel beyond the window on each side, and the glass then fills exactly
    // the window.
    roundedRect(cr, w.x - kLcdBezel, w.y - kLcdBezel, w.width + 2 * kLcdBezel, w.height + 2 * kLcdBezel, 2);
    cairo_fill(cr);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, w.y, 0, w.bottom());
    addStop(glass, 0, palette::kLcd.scaled(0.82));
    addStop(glass, 0.3, palette::kLcd);
    addStop(glass, 1, palette::kLcd.scaled(0.95));
    cairo_set_source(cr, glass);
    cairo_rectangle(cr, w.x, w.y, w.width, w.height);
    cairo_fill(cr);
    cairo_pattern_destroy(glass);
}

void paintCharcoal(Canvas& canvas, double lightness)
{
    cairo_t* cr = canvas.cr();
    // lightness scales the panel colour before the falloff and the grain are applied.
    setColour(cr, palette::kPanel.scaled(lightness));
    cairo_paint(cr);
    // Light falls from the top: a faint falloff towards the bottom and the sides.
    cairo_pattern_t* falloff = cairo_pattern_create_linear(0, 0, 0, canvas.height());
    addStop(falloff, 0, rgb(0xffffff, 0.025));
    addStop(falloff, 1, rgb(0x000000, 0.12));
    cairo_set_source(cr, falloff);
    cairo_paint(cr);
    cairo_pattern_destroy(falloff);

    // Grain: short horizontal streaks a level or two apart, the same at every scale.
    std::uint32_t* pixels = canvas.pixels();
    const sorrel::toolkit::Scale s = canvas.scale();
    for (int y = 0; y < canvas.deviceHeight(); ++y) {
        // The noise is keyed by logical row and column rather than device pixels, so the pattern
        // stays the same at every scale.
        const int row = s.toLogical(y);
        for (int x = 0; x < canvas.deviceWidth(); ++x) {
            const int column = s.toLogical(x);
            // Each streak covers 48 logical columns, offset by 37 per row. For example, row 0
            // columns 0–47 form segment 0, while on row 1, column 11 already falls in segment (11
            // + 37) / 48 = 1.
            const int segment = (column + row * 37) / 48;
            const double n = noise(std::uint32_t(row), std::uint32_t(segment));
            // Values within ±0.1 leave the pixel unchanged. Beyond that the pixel moves by 1
            // level, or by 2 past ±0.55.
            const int delta = n > 0.55 ? 2 : n > 0.1 ? 1 : n < -0.55 ? -2 : n < -0.1 ? -1 : 0;
            std::uint32_t& p = pixels[std::size_t(y) * canvas.stride() + x];
            // The top byte is copied unchanged. Each of the three lower bytes moves by delta and
            // is clamped to 0–255, so 0x2a with delta +2 becomes 0x2c.
            std::uint32_t out = p & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int v = int((p >> shift) & 0xFF) + delta;
                out |= std::uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
            }
            p = out;
        }
    }
    canvas.pixelsChanged();
}

void paintPanel(Canvas& canvas, const Lettering& lettering, const PanelArt& art, PrintLog& log)
{
    paintCharcoal(canvas, 1.0);
    cairo_t* cr = canvas.cr();
    // The whole canvas is logged as an Area before any print.
    log.add(PrintKind::Area, 0, 0, canvas.width(), canvas.height());
    for (double y : art.pinstripes) {
        setColour(cr, palette::kAccent.withAlpha(0.55));
        // Each pinstripe is a 1-high rule, inset 28 from both sides.
        cairo_rectangle(cr, 28, y, canvas.width() - 56, 1);
        cairo_fill(cr);
    }
    // Sections go down before the scales and labels, so their faint fills and rules lie underneath
    // the print.
    for (const Section& section : art.sections)
        paintSection(cr, lettering, section, log);
    for (const Rect& recess : art.recesses)
        paintRecess(cr, recess);
    for (const KnobScale& scale : art.scales)
        paintScale(cr, lettering, scale, log);
    for (const SlideScale& slide : art.slides)
        paintSlideScale(cr, lettering, slide, log);
    for (const Rect& window : art.lcdWindows)
        paintLcdWindow(cr, window);
    for (const Label& label : art.labels)
        paintLabel(cr, lettering, label, log);
    for (const Rect& mark : art.sorrelMarks)
        paintSorrelWordmark(cr, mark.x, mark.y, mark.width, mark.height, palette::kPrint, palette::kAccent);
    for (const Rect& mark : art.veltaMarks)
        paintVeltaWordmark(cr, mark.x, mark.y, mark.width, mark.height, palette::kPrint);
}
