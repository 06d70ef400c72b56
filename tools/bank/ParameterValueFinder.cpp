/*
 * Turns display text into a parameter value using only the display formatting it was given. find
 * tries three ways in order: the text-to-value conversion, each discrete step of the parameter,
 * and then a scan of 20001 evenly spaced values. A value is accepted only when its display matches
 * the wanted text. Matching ignores case and whitespace, and counts two texts as equal when both
 * parse fully as the same number.
 */
#include "tools/bank/ParameterValueFinder.h"

#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterTable.h"
#include "plugin/records/ParameterText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sorrel::bank {
namespace {

// Fine enough that every two-decimal display of a 0-10 knob has several values.
constexpr int kScanSteps = 20000;

// "2.50 Hz" becomes "2.50hz".
std::string normalised(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

std::optional<double> number(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return std::nullopt;
    return value;
}

// "2.50" matches "2.5" numerically; "2.5hz" is compared only as text, since strtod does not
// consume the whole string.
bool sameText(const std::string& shown, const std::string& wanted)
{
    if (shown == wanted)
        return true;
    const auto a = number(shown);
    const auto b = number(wanted);
    return a && b && *a == *b;
}

} // namespace

std::string ParameterValueFinder::displayed(int index, float value) const
{
    char text[kParameterTextSize + 8] = {};
    display_(index, value, text);
    return text;
}

bool ParameterValueFinder::shows(int index, float value, std::string_view text) const
{
    return sameText(normalised(displayed(index, value)), normalised(text));
}

std::optional<float> ParameterValueFinder::find(int index, std::string_view text) const
{
    float value = 0.0f;
    // The conversion's result is used only if its display shows the text back.
    if (parameterTextToValue(index, std::string(text).c_str(), &value) && shows(index, value, text))
        return value;
    const int positions = parameterDescriptor(index).positions;
    // A parameter with no positions skips straight to the scan.
    for (int k = 0; k < positions; ++k)
        if (shows(index, fromStep(k, positions, 0), text))
            return fromStep(k, positions, 0);
    int first = -1;
    // Returns the middle of the first run of matching values, away from either edge where rounding
    // would change the display: if steps 100 to 140 match, the result is (100 + 140) / 2 / 20000 =
    // 0.006.
    for (int step = 0; step <= kScanSteps; ++step) {
        const float scanned = static_cast<float>(step) / kScanSteps;
        const bool match = shows(index, scanned, text);
        if (match && first < 0)
            first = step;
        if (first >= 0 && (!match || step == kScanSteps)) {
            const int last = match ? step : step - 1;
            return static_cast<float>(first + last) / 2.0f / kScanSteps;
        }
    }
    return std::nullopt;
}

std::string ParameterValueFinder::choices(int index) const
{
    const int positions = parameterDescriptor(index).positions;
    std::string list;
    for (int k = 0; k < positions; ++k) {
        std::string shown = displayed(index, fromStep(k, positions, 0));
        // Leading and trailing spaces are trimmed from each display before the choices are joined
        // with ", ".
        shown.erase(0, shown.find_first_not_of(' '));
        shown.erase(shown.find_last_not_of(' ') + 1);
        list += (k == 0 ? "" : ", ") + shown;
    }
    return list;
}

} // namespace sorrel::bank
