// Numbers typed into the panels' LCD fields: spaces, an optional sign, digits with
// at most one decimal point, spaces. Anything else (letters, nothing at all) is
// refused rather than read as 0, and the reading ignores the C locale, so that
// "441.5" means the same in every host.
#pragma once

#include <cmath>
#include <optional>

namespace sorrel::editor {

inline std::optional<double> readTypedNumber(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    const char* at = text;
    while (*at == ' ')
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    double number = 0.0;
    double scale = 1.0;
    bool digits = false;
    bool point = false;
    for (; (*at >= '0' && *at <= '9') || (*at == '.' && !point); ++at) {
        if (*at == '.') {
            point = true;
            continue;
        }
        digits = true;
        if (point) {
            scale /= 10.0;
            number += (*at - '0') * scale;
        } else {
            number = number * 10.0 + (*at - '0');
        }
    }
    while (*at == ' ')
        ++at;
    if (!digits || *at != '\0' || !std::isfinite(number))
        return std::nullopt;
    return negative ? -number : number;
}

} // namespace sorrel::editor
