/*
 * Collects the printed boxes of one picture and renders them as text lines.
 */
#include "tools/images/PrintLog.h"

#include <cstdio>

namespace {

// Indexed by the value of PrintKind, so these names follow the enum's order.
const char* const kKindNames[] = {"area", "frame", "title", "legend", "ticks"};

} // namespace

void PrintLog::add(PrintKind kind, double left, double top, double right, double bottom, std::string text)
{
    boxes.push_back({kind, left, top, right, bottom, std::move(text)});
}

std::string PrintLog::lines(double scale) const
{
    std::string out;
    char line[160];
    for (const PrintedBox& b : boxes) {
        std::snprintf(line, sizeof line, "%s %g %s %.2f %.2f %.2f %.2f ", picture.c_str(), scale,
                      kKindNames[int(b.kind)], b.left, b.top, b.right, b.bottom);
        // The text is appended after the formatted prefix, so its length is not bound by the line
        // buffer.
        out += line + b.text + "\n";
    }
    return out;
}
