// "Init Program" as a host reads it: name, display text and whether the host
// may automate it, for all 96 parameters. Hidden parameters and indices without
// a parameter have empty host names.
#pragma once

namespace sorrel::test {

// hostName is empty for hidden or unused indices. display holds the exact expected text, with its
// leading and trailing spaces. automatable is what the host is told it may automate.
struct InitProgramRow {
    const char* hostName;
    const char* display;
    bool automatable;
};

// Rows are indexed by parameter number, two per source line. An empty host name does not mean the
// host may not automate the parameter: indices 34 to 47, 94 and 95 have empty names and empty
// display text yet are marked automatable. Some named parameters are not automatable: Tempo (50),
// MIDI Sync (51), and Pitch Fine (53), whose display is empty. Several hidden indices still show
// text, for example 18 shows "High" and 33 shows "Poly".
inline constexpr InitProgramRow kInitProgramTable[96] = {
    {"Volume", "10.00", true},           {"Tune", " 0.00", true},
    {"VCO Octave", " 8'", true},         {"VCO Wave Form", "SAW", true},
    {"VCO PWM Adjust", " 0.00", true},   {"VCO PWM Speed", " 0.00", true},
    {"VCO Sub Osc", "Off  ", true},      {"VCF Cutoff", "10.00", true},
    {"VCF Resonance", " 0.00", true},    {"VCF EG Intensity", " 0.00", true},
    {"VCF Kbd Track", " 0.0", true},     {"VCA Mode", "  EG", true},
    {"VCA Attenuator", "0", true},       {"Arpeggio", "OFF", true},
    {"Arp Speed", " 4.00", true},        {"Arp Range", "1 Oct", true},
    {"Arp Mode", "     Up", true},       {"Arp Latch", "OFF", true},
    {"", "High", false},                 {"Pitch Bend Range", "2.00", true},
    {"MG Frequency", " 6.67", true},     {"MG Delay Time", " 0.00", true},
    {"MG Level", " 0.00", true},         {"MG Destination", "VCO", true},
    {"EG Attack", " 0.00", true},        {"EG Decay", " 5.00", true},
    {"EG Sustain", "10.00", true},       {"EG Release", " 0.00", true},
    {"FX Mode", "     Off", true},       {"FX Speed", " 0.00", true},
    {"", " 0.00", false},                {"", " 0.00", false},
    {"Hold", "OFF", true},               {"", "Poly", false},
    {"", "", true},                      {"", "", true},
    {"", "", true},                      {"", "", true},
    {"", "", true},                      {"", "", true},
    {"", "", true},                      {"", "", true},
    {"", "", true},                      {"", "", true},
    {"", "", true},                      {"", "", true},
    {"", "", true},                      {"", "", true},
    {"FX Spread", " 0.00", true},        {"Pan", "CENTER", true},
    {"Tempo", "144.0", false},           {"MIDI Sync", "ON", false},
    {"Transpose", "+00", true},          {"Pitch Fine", "", false},
    {"Analog", " 0.50", true},           {"Unison Detune", " 3.00", true},
    {"MG Key Sync", "OFF", true},        {"MG Tempo Sync", "OFF", true},
    {"MG Base Note", "1/4  ", true},     {"MG Times", "01", true},
    {"Arp Key Sync", "OFF", true},       {"Arp Tempo Sync", "ON", true},
    {"Arp Base Note", "1/16 ", true},    {"Arp Times", "01", true},
    {"", " 0.00", false},                {"", " 0.00", false},
    {"", " 0.00", false},                {"", " 0.00", false},
    {"", " 0.00", false},                {"", " 0.00", false},
    {"", " 0.00", false},                {"", " 0.00", false},
    {"", "06", false},                   {"", "01", false},
    {"", "Velocity", false},             {"", "Modulation", false},
    {"Unison Spread", " 0.00", true},    {"Vibrato Int", "10.00", true},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", false},                     {"", "", false},
    {"", "", true},                      {"", "", true},
};

} // namespace sorrel::test
