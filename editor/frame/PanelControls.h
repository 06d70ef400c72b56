// Small helpers the panels and the footer share to set their controls up from the layout tables.
#pragma once

#include "toolkit/core/Control.h"
#include "toolkit/controls/ControlSetups.h"
#include "editor/layout/Geometry.h"

#include <cstdint>

namespace sorrel::editor {

inline toolkit::ControlHead headAt(const layout::Rect& rect, const toolkit::Bitmap* strip)
{
    toolkit::ControlHead head;
    head.x = rect.x;
    head.y = rect.y;
    head.width = rect.width;
    head.height = rect.height;
    head.strip = strip;
    return head;
}

// The same, drawing the panel picture behind it from the control's own place.
inline toolkit::ControlHead headOver(const layout::Rect& rect, const toolkit::Bitmap* strip, const toolkit::Bitmap* panel)
{
    toolkit::ControlHead head = headAt(rect, strip);
    head.background = panel;
    head.backgroundX = rect.x;
    head.backgroundY = rect.y;
    return head;
}

inline std::int32_t tagOf(std::uint32_t tag) { return static_cast<std::int32_t>(tag); }

inline bool hasTag(const toolkit::Control* control, std::uint32_t tag)
{
    return control != nullptr && control->getTag() == tagOf(tag);
}

inline bool pressed(std::int32_t value) { return (static_cast<std::uint32_t>(value) & toolkit::Control::kPressed) != 0; }

} // namespace sorrel::editor
