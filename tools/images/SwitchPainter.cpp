/*
 * Paints switch and lamp pictures with cairo into a box whose top-left corner is the origin of the
 * current user space, so callers position and scale the context first. Each painter builds its
 * picture in layers from back to front: bezel or slot, a gradient body, then details such as the
 * lip, lamp window, ridges or lens highlight. Colours come from the palette and are varied with
 * scaled, mixed and withAlpha.
 */
#include "tools/images/SwitchPainter.h"

#include <algorithm>
#include "tools/images/Shapes.h"

#include <cmath>

void paintSwitch(cairo_t* cr, double width, double height, const Colour& cap, bool lit, bool pressed)
{
    // Bezel.
    setColour(cr, palette::kBezel);
    roundedRect(cr, 0, 0, width, height, 2);
    cairo_fill(cr);

    // A pressed cap is inset further, shifted down 0.6 and drawn darker, with a weaker top
    // highlight and no front lip.
    const double inset = pressed ? 1.6 : 1.1;
    const double x = inset;
    const double y = inset + (pressed ? 0.6 : 0);
    const double w = width - 2 * inset;
    const double h = height - 2 * inset - (pressed ? 0.3 : 0.6);
    const Colour base = pressed ? cap.scaled(0.8) : cap;
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(body, 0, base.mixed(rgb(0xffffff), pressed ? 0.05 : 0.22));
    addStop(body, 0.55, base);
    addStop(body, 1, base.scaled(0.72));
    cairo_set_source(cr, body);
    roundedRect(cr, x, y, w, h, 1.4);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    if (!pressed) {
        // Front lip of the raised cap.
        setColour(cr, base.scaled(0.55).withAlpha(0.8));
        cairo_rectangle(cr, x + 0.8, y + h - 0.9, w - 1.6, 0.9);
        cairo_fill(cr);
    }

    // Lamp window in the upper part of the cap.
    const double lampW = w * 0.56;
    // The lamp window is at least 2.4 tall; e.g. a 20-tall switch gives 2.8. Its top follows the
    // cap's y, so it moves down when the cap is pressed.
    const double lampH = std::max(2.4, height * 0.14);
    const double lampX = (width - lampW) / 2;
    const double lampY = y + h * 0.16;
    setColour(cr, rgb(0x000000, 0.55));
    roundedRect(cr, lampX - 0.5, lampY - 0.5, lampW + 1, lampH + 1, 1.0);
    cairo_fill(cr);
    if (lit) {
        // A lit lamp glows from a pale centre to a darker red at a radius of three quarters of the
        // window's width.
        cairo_pattern_t* glow = cairo_pattern_create_radial(width / 2, lampY + lampH / 2, 0, width / 2,
                                                            lampY + lampH / 2, lampW * 0.75);
        addStop(glow, 0, rgb(0xfff0d0));
        addStop(glow, 0.35, palette::kLampRed);
        addStop(glow, 1, palette::kLampRed.scaled(0.75));
        cairo_set_source(cr, glow);
    } else {
        setColour(cr, palette::kLampOff);
    }
    roundedRect(cr, lampX, lampY, lampW, lampH, 0.8);
    cairo_fill(cr);
}

void paintSlideSwitch(cairo_t* cr, double width, double height, int positions, int position)
{
    const double slotW = std::max(3.0, width * 0.42);
    const double slotX = (width - slotW) / 2;
    setColour(cr, palette::kSlot);
    roundedRect(cr, slotX, 0.5, slotW, height - 1, slotW / 2.5);
    cairo_fill(cr);
    setColour(cr, rgb(0xffffff, 0.12));
    cairo_set_line_width(cr, 0.6);
    roundedRect(cr, slotX + 0.3, 0.8, slotW - 0.6, height - 1.6, slotW / 2.5);
    cairo_stroke(cr);

    // Each position owns an equal band counted from the bottom: height 30 with 3 positions gives
    // bands of 10, and position 0 centres at 25.
    const double zone = height / positions;
    const double leverH = std::min(zone * 0.92, width * 0.9);
    const double centreY = zone * (positions - 1 - position) + zone / 2;
    // Clamped so the lever never leaves the picture.
    const double leverY = std::clamp(centreY - leverH / 2, 0.0, height - leverH);
    const double leverX = 0.8;
    const double leverW = width - 1.6;
    // Shadow, body, ridges.
    setColour(cr, rgb(0x000000, 0.45));
    roundedRect(cr, leverX, leverY + 0.8, leverW, leverH, 1.2);
    cairo_fill(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, leverY, 0, leverY + leverH);
    addStop(body, 0, palette::kLever.mixed(rgb(0xffffff), 0.4));
    addStop(body, 1, palette::kLever.scaled(0.62));
    cairo_set_source(cr, body);
    roundedRect(cr, leverX, leverY, leverW, leverH, 1.2);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Levers at least 8 tall get three ridges and shorter ones two, spaced evenly between the
    // lever's top and bottom.
    const int ridges = leverH >= 8 ? 3 : 2;
    cairo_set_line_width(cr, std::max(0.5, leverH * 0.09));
    for (int i = 0; i < ridges; ++i) {
        const double ry = leverY + leverH * (i + 1) / (ridges + 1);
        setColour(cr, rgb(0x000000, 0.35));
        cairo_move_to(cr, leverX + 1.5, ry);
        cairo_line_to(cr, leverX + leverW - 1.5, ry);
        cairo_stroke(cr);
    }
}

void paintLamp(cairo_t* cr, double size, const Colour& light, double level)
{
    const double c = size / 2;
    const double r = size * 0.34;
    // Glow first, clipped to the picture.
    if (level > 0) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, r * 0.5, c, c, size * 0.72);
        addStop(glow, 0, light.withAlpha(0.55 * level));
        addStop(glow, 1, light.withAlpha(0));
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    setColour(cr, palette::kBezel);
    cairo_arc(cr, c, c, r + std::max(0.5, size * 0.08), 0, 2 * kPi);
    cairo_fill(cr);
    const Colour dark = light.scaled(0.22);
    // The lens moves from 22% of the light colour at level 0 to the full colour at level 1, and
    // its off-centre highlight brightens with level.
    const Colour lens = dark.mixed(light, level);
    cairo_pattern_t* dome = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, 0, c, c, r);
    addStop(dome, 0, lens.mixed(rgb(0xffffff), 0.25 + 0.5 * level));
    addStop(dome, 1, lens.scaled(0.8));
    cairo_set_source(cr, dome);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
}
