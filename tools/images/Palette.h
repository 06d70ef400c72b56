// The colours of the instrument's face: charcoal panel, off-white print, one accent.
#pragma once

#include <cairo.h>

// Channels run from 0 to 1, as cairo takes them, and alpha defaults to opaque.
struct Colour {
    double r;
    double g;
    double b;
    double a = 1.0;

    constexpr Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Colour mixed(const Colour& other, double t) const
    {
        // Linear blend of all four channels: t = 0 gives this colour, t = 1 gives `other`, and t =
        // 0.6 lies 60% of the way across.
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    // Only the colour channels are multiplied, so scaled(0.94) darkens a colour without changing
    // its opacity.
    constexpr Colour scaled(double f) const { return {r * f, g * f, b * f, a}; }
};

constexpr Colour rgb(int hex, double alpha = 1.0)
{
    // hex is packed as 0xRRGGBB: bits 16–23 are red, 8–15 green and 0–7 blue, each divided by 255.
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

inline void setColour(cairo_t* cr, const Colour& c)
{
    // Alpha is passed through, so translucent colours blend over what is already painted.
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

inline void addStop(cairo_pattern_t* pattern, double offset, const Colour& c)
{
    // Stops carry alpha too, which lets shadow gradients fade to fully clear.
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
}

namespace palette {

inline constexpr Colour kPanel = rgb(0x2a2a2c);
inline constexpr Colour kSection = rgb(0x323235);
inline constexpr Colour kPrint = rgb(0xebe6d9);       // legends and scales
// The print colour at 42% opacity, which paintSection strokes as the section frames.
inline constexpr Colour kRule = rgb(0xebe6d9, 0.42);
inline constexpr Colour kAccent = rgb(0xe36d35);      // the one accent: titles, lit buttons, the leaf
inline constexpr Colour kKnobTop = rgb(0x434347);
inline constexpr Colour kKnobBottom = rgb(0x141416);
inline constexpr Colour kPointer = rgb(0xf3efe4);
inline constexpr Colour kSlot = rgb(0x0c0c0d);
inline constexpr Colour kLever = rgb(0xd2d2cd);
inline constexpr Colour kLcd = rgb(0xc4cf9c);
inline constexpr Colour kLcdEdge = rgb(0x8d9868);
inline constexpr Colour kBezel = rgb(0x111113);
inline constexpr Colour kLampOff = rgb(0x4a1512);
inline constexpr Colour kLampRed = rgb(0xff4630);
inline constexpr Colour kLampAmber = rgb(0xffae2a);
inline constexpr Colour kIvory = rgb(0xf4eedd);
inline constexpr Colour kIvoryShade = rgb(0xdcd1b6);
inline constexpr Colour kEbony = rgb(0x18181a);
inline constexpr Colour kFelt = rgb(0x6b231b);

// Switch caps.
inline constexpr Colour kCapBeige = rgb(0xd8cba8);
inline constexpr Colour kCapLightGrey = rgb(0xc2c3c0);
inline constexpr Colour kCapDarkGrey = rgb(0x5c5d61);
inline constexpr Colour kCapYellow = rgb(0xe6bd34);
inline constexpr Colour kCapRed = rgb(0xc4362b);

} // namespace palette
