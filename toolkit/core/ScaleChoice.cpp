/*
 * Maps a display's dots per inch or an environment text to a scale, and picks one in order: a
 * recognized environment text, then the user's choice, then the display's scale.
 */
#include "toolkit/core/ScaleChoice.h"

#include <cstring>

namespace sorrel::toolkit {

namespace {

struct DpiStep {
    double below;
    Scale scale;
};

constexpr DpiStep kDpiSteps[] = {{120.0, Scale(1.0)}, {168.0, Scale(1.5)}};

struct NamedScale {
    const char* text;
    Scale scale;
};

constexpr NamedScale kNamedScales[] = {{"1", Scale(1.0)}, {"1.5", Scale(1.5)}, {"2", Scale(2.0)}};

} // namespace

Scale scaleForDpi(double dpi)
{
    // Steps are tried rising: 144 is not below 120 but below 168, so 1.5; 168 or more falls
    // through to 2.
    for (const DpiStep& step : kDpiSteps)
        if (dpi < step.below)
            return step.scale;
    return Scale(2.0);
}

std::optional<Scale> scaleOfText(const char* text)
{
    if (text != nullptr)
        for (const NamedScale& named : kNamedScales)
            if (std::strcmp(text, named.text) == 0)
                return named.scale;
    return std::nullopt;
}

Scale chooseScale(const char* environment, std::optional<Scale> userChoice, Scale displayScale)
{
    if (const std::optional<Scale> forced = scaleOfText(environment))
        return *forced;
    return userChoice.value_or(displayScale);
}

} // namespace sorrel::toolkit
