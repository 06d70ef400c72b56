// What is printed on a panel: section blocks with titles, legends, knob scales, slide
// position names, LCD windows and wordmarks. Built from the layout tables, so the print
// follows the controls.
#pragma once

#include "tools/images/Lettering.h"
#include "editor/layout/Geometry.h"

#include <string>
#include <vector>

using sorrel::layout::Rect;

// Titles are written as they are set: lower-case letters become small capitals.
struct Section {
    Rect box;
    std::string title;
    bool titleRight = false;
};

enum class LabelKind { Legend, Small, Title };

struct Label {
    double x;
    double y; // middle of the capitals
    std::string text;
    LabelKind kind = LabelKind::Legend;
    Align align = Align::Centre;
};

// Ticks around a knob; with names, one per detent.
struct KnobScale {
    double centreX;
    double centreY;
    double radius; // where the ticks start
    int steps;     // ticks: steps + 1
    double startDegrees;
    double sweepDegrees;
    std::vector<std::string> names;
    double nameRadius = 0;
    bool ticks = true;
    std::vector<std::pair<double, double>> nameOffsets = {}; // from the centre, when not radial
};

// Position marks beside a slide switch; names from the bottom position up.
// A position name of "up", "down" or "updown" is drawn as an arrow where words do not fit.
struct SlideScale {
    Rect rect;
    std::vector<std::string> names;
    bool namesLeft = false;
};

struct PanelArt {
    std::vector<Section> sections;
    std::vector<Label> labels;
    std::vector<KnobScale> scales;
    std::vector<SlideScale> slides;
    std::vector<Rect> lcdWindows;
    std::vector<Rect> sorrelMarks;
    std::vector<Rect> veltaMarks;
    std::vector<Rect> recesses; // dark wells behind the keyboard and the wheels
    std::vector<double> pinstripes; // hairlines across the top, at these heights
};

PanelArt mainPanelArt();
PanelArt editPanelArt();
PanelArt globalPanelArt();

// Helpers for the art tables.
Label legendUnder(const Rect& control, std::string text, double gap = 6);
Label legendAbove(const Rect& control, std::string text, double gap = 6);
KnobScale tickScale(const Rect& knob);
KnobScale detentScale(const Rect& knob, int positions, double start, double sweep, std::vector<std::string> names);
// A legend centred under or over a control with its capitals' middle at y.
Label legendAt(const Rect& control, double y, std::string text, LabelKind kind = LabelKind::Legend);
// An LCD window around a text field.
Rect lcdWindow(const Rect& field, int margin);
