// The boxes a picture prints: section frames, titles, legends and each tick of the knob scales, in logical
// pixels. main.cpp writes them beside the pictures, and the layout tests check from them that
// print stays inside its frames and clear of other print.
#pragma once

#include <string>
#include <vector>

enum class PrintKind { Area, Frame, Title, Legend, Ticks };

struct PrintedBox {
    PrintKind kind;
    double left;
    double top;
    double right;
    double bottom;
    std::string text;
};

struct PrintLog {
    std::string picture;
    std::vector<PrintedBox> boxes;

    void add(PrintKind kind, double left, double top, double right, double bottom, std::string text = {});
    // One line per box: picture, scale, kind, left, top, right, bottom, text.
    std::string lines(double scale) const;
};
