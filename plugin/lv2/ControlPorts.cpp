/*
 * Builds, once, the table of LV2 control ports from the parameter table, and converts between a
 * port's value and the parameter's 0 to 1 value. controlPorts walks every parameter and keeps the
 * automatable, shown and named ones. Each kept parameter gets a unique symbol derived from its
 * name and a range in units, or in step positions when it steps. parameterValue and portValue are
 * the two directions of one mapping, and the port's kind decides which form each uses.
 */
#include "plugin/lv2/ControlPorts.h"

#include "plugin/instrument/ParameterChanges.h"
#include "plugin/records/ParameterTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

namespace sorrel::lv2 {

namespace {

// Lowercases letters and digits, turns each run of other characters into one underscore, trims
// trailing underscores, and prefixes p_ when the result is empty or starts with a digit; for
// example, "MG Freq." becomes mg_freq, and a second such name becomes mg_freq_2.
std::string symbolOf(const std::string& name, std::set<std::string>& taken)
{
    std::string symbol;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            symbol += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!symbol.empty() && symbol.back() != '_')
            symbol += '_';
    }
    while (!symbol.empty() && symbol.back() == '_')
        symbol.pop_back();
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol.front())) != 0)
        symbol.insert(0, "p_");
    const std::string stem = symbol;
    for (int suffix = 2; !taken.insert(symbol).second; ++suffix)
        symbol = stem + "_" + std::to_string(suffix);
    return symbol;
}

ControlPort portFor(int parameter, std::set<std::string>& taken)
{
    const ParameterDescriptor& descriptor = parameterDescriptor(parameter);
    const ParameterInfo& info = parameterInfo(parameter);
    ControlPort port;
    port.parameter = parameter;
    port.name = info.name;
    port.symbol = symbolOf(port.name, taken);
    port.unit = info.label;
    if (descriptor.positions > 0) {
        port.kind = descriptor.kind == ParameterKind::Switch ? PortKind::Toggle : PortKind::Integer;
        // Stepped ports span the positions at the two ends of the value range; min and max keep
        // the range ordered when a parameter's steps run downwards.
        port.minimum = static_cast<float>(std::min(parameterStep(parameter, 0.0f), parameterStep(parameter, 1.0f)));
        port.maximum = static_cast<float>(std::max(parameterStep(parameter, 0.0f), parameterStep(parameter, 1.0f)));
    } else {
        port.minimum = parameterInUnits(parameter, 0.0f);
        port.maximum = parameterInUnits(parameter, 1.0f);
    }
    // The default goes through portValue, so it is in the same units or positions as the range.
    port.defaultValue = portValue(port, info.defaultValue);
    return port;
}

} // namespace

const std::vector<ControlPort>& controlPorts()
{
    static const std::vector<ControlPort> ports = [] {
        std::vector<ControlPort> made;
        std::set<std::string> taken;
        for (int parameter = 0; parameter < kParameterCount; ++parameter) {
            // Nameless parameters do nothing a host could show.
            if (plugin::ParameterChanges::isAutomatable(parameter) && !parameterInfo(parameter).hidden &&
                parameterInfo(parameter).name[0] != '\0')
                made.push_back(portFor(parameter, taken));
        }
        return made;
    }();
    return ports;
}

float parameterValue(const ControlPort& port, float value)
{
    // A non-finite value falls back to the port's default before clamping.
    if (!std::isfinite(value))
        value = port.defaultValue;
    value = std::clamp(value, port.minimum, port.maximum);
    // Stepped ports round to the nearest position, so 2.6 becomes position 3, and then take that
    // position's stored value.
    if (port.kind != PortKind::Continuous)
        return parameterStepValue(port.parameter, static_cast<int>(std::lround(value)));
    // Continuous ports map linearly: with a range of -5 to 5, a port value of 0 gives 0.5; a
    // zero-width range gives 0.
    return port.maximum > port.minimum ? (value - port.minimum) / (port.maximum - port.minimum) : 0.0f;
}

float portValue(const ControlPort& port, float value)
{
    if (port.kind != PortKind::Continuous)
        return static_cast<float>(parameterStep(port.parameter, value));
    return parameterInUnits(port.parameter, value);
}

} // namespace sorrel::lv2
