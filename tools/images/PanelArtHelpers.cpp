/*
 * Builds labels, knob scales and LCD rectangles from control rectangles: centres come from x +
 * width / 2, tick rings start 1.2 outside the knob's half width, and detent names sit 6.2 outside
 * it.
 */
#include "tools/images/PanelArt.h"

namespace {

// Continuous knobs start at 246° and sweep 312° clockwise, ending at -66°.
constexpr double kContinuousStart = 246;
constexpr double kContinuousSweep = -312;

} // namespace

Label legendUnder(const Rect& control, std::string text, double gap)
{
    return {control.x + control.width / 2.0, control.bottom() + gap, std::move(text)};
}

Label legendAbove(const Rect& control, std::string text, double gap)
{
    return {control.x + control.width / 2.0, control.y - gap, std::move(text)};
}

KnobScale tickScale(const Rect& knob)
{
    // Ten steps give 11 ticks, and paintScale makes ticks 0, 5 and 10 major.
    return {knob.x + knob.width / 2.0, knob.y + knob.height / 2.0, knob.width / 2.0 + 1.2, 10, kContinuousStart,
            kContinuousSweep, {}, 0, true};
}

KnobScale detentScale(const Rect& knob, int positions, double start, double sweep, std::vector<std::string> names)
{
    // positions - 1 steps gives one tick per detent. names needs one entry per position.
    KnobScale scale{knob.x + knob.width / 2.0, knob.y + knob.height / 2.0, knob.width / 2.0 + 1.2, positions - 1,
                    start, sweep, std::move(names)};
    scale.nameRadius = knob.width / 2.0 + 6.2;
    return scale;
}

Label legendAt(const Rect& control, double y, std::string text, LabelKind kind)
{
    return {control.x + control.width / 2.0, y, std::move(text), kind};
}

Rect lcdWindow(const Rect& field, int margin)
{
    // The rectangle grows by `margin` on every side.
    return {field.x - margin, field.y - margin, field.width + 2 * margin, field.height + 2 * margin};
}
