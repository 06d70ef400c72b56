// The parameters an LV2 host sees as control input ports: the automatable ones with a
// name, each in the units the editor shows (0 to 10, -5 to +5, BPM ...) or, when it
// steps, as its positions (integers, or a toggle for on and off). The plug-in and the
// generator of its description read the same table, so they cannot disagree.
#pragma once

#include <string>
#include <vector>

namespace sorrel::lv2 {

enum class PortKind { Continuous, Integer, Toggle };

struct ControlPort {
    int parameter = 0;
    std::string symbol; // unique, [a-z0-9_], as LV2 asks
    std::string name;   // as a VST host shows it
    std::string unit;   // the editor's label, empty when none
    PortKind kind = PortKind::Continuous;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
};

// The control ports in port order; the table is made on first use.
const std::vector<ControlPort>& controlPorts();

// A port's value as the parameter's stored value (0 to 1), clamped to the port's range.
float parameterValue(const ControlPort& port, float portValue);
// The parameter's stored value as the port shows it.
float portValue(const ControlPort& port, float parameterValue);

} // namespace sorrel::lv2
