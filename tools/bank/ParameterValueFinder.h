// Finds the parameter value that the plug-in shows as a given display text: the value
// that the plug-in's own text-to-value path gives, else one of the parameter's positions,
// else the middle of the run of values that show the text. Blanks and case do not
// count, and numbers match by value ("8" matches "08", "+2.5" matches "+ 2.50").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sorrel::bank {

class ParameterValueFinder {
public:
    // Writes the display text of a value of a parameter (at least 25 bytes).
    using Display = std::function<void(int index, float value, char* text)>;

    explicit ParameterValueFinder(Display display) : display_(std::move(display)) {}

    std::optional<float> find(int index, std::string_view text) const;
    bool shows(int index, float value, std::string_view text) const;
    // The texts a parameter with positions can show, for messages; empty otherwise.
    std::string choices(int index) const;

private:
    std::string displayed(int index, float value) const;

    Display display_;
};

} // namespace sorrel::bank
