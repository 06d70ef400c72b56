// Paints a panel picture (or the footer) from its art: textured charcoal, section blocks,
// scales, legends, LCD windows and wordmarks.
#pragma once

#include "tools/images/Canvas.h"
#include "tools/images/Lettering.h"
#include "tools/images/PanelArt.h"
#include "tools/images/PrintLog.h"

// Notes what it prints in the log.
void paintPanel(Canvas& canvas, const Lettering& lettering, const PanelArt& art, PrintLog& log);

// The matte charcoal with its faint grain, over the whole canvas.
void paintCharcoal(Canvas& canvas, double lightness);

TextStyle labelStyle(LabelKind kind);
void paintLabel(cairo_t* cr, const Lettering& lettering, const Label& label, PrintLog& log);
void notePrint(PrintLog& log, PrintKind kind, const InkBox& box, const std::string& text);
// The bezel stands this far around the glass.
inline constexpr double kLcdBezel = 1;
void paintLcdWindow(cairo_t* cr, const Rect& window);
