#include "tools/images/PanelArt.h"

#include "editor/layout/MainPanelLayout.h"

using namespace sorrel::layout::mainpanel;

namespace {

// Legends in table order, all under their controls on two lines; the controller-number
// displays of the lower row cover them while shown.
const char* const kKnobLegends[] = {"VOLUME", "TUNE",  "PWM",   "SPEED", "CUTOFF", "RESO",    "EG INT",  "KBD",
                                    "SPEED",  "RANGE", "FREQ",  "DELAY", "LEVEL",  "ATK",     "DEC",     "SUS",
                                    "REL",    "SPEED"};
const char* const kSelectLegends[] = {"OCTAVE", "WAVE", "GAIN", "MODE"};
const std::vector<std::string> kSelectNames[] = {
    {"16'", "8'", "4'"},
    {"~saw", "~pulse", "~pwm"},
    {"", "", "", "", "", "0", "", "", "", "", ""},
    {"OFF", "C", "P", "E"},
};
// The small selectors are too close together for names around a ring: the names take the
// place of the ticks, on an arc over the knob. The four names keep low and wide so that
// they clear the section title above.
const std::vector<std::pair<double, double>> kThreeNameArc = {{-8, -12}, {0, -15}, {8, -12}};
const std::vector<std::pair<double, double>> kFourNameArc = {{-16, -1}, {-11.5, -8.5}, {11, -8.5}, {14.5, -1}};
// The arpeggio switches stand too close for words: arrows name the modes, and the latch
// has bare ticks (up is on).
const char* const kSlideLegends[] = {"SUB", "MODE", "RANGE", "MODE", "LATCH", "DEST"};
const std::vector<std::string> kSlideNames[] = {
    {"-2", "-1", "OFF"}, {"GATE", "EG"}, {"1", "2", "F"}, {"updown", "down", "up"}, {"", ""}, {"VCA", "VCF", "VCO"},
};
const bool kSlideNamesLeft[] = {false, true, false, false, false, false};
const char* const kSwitchLegends[] = {"A", "B", "C", "D", "WRITE", "ON", "HOLD", "CHORD", "UNISON", "POLY",
                                      "1", "2", "3", "4", "5",     "6",  "7",    "8",     "",       ""};
// Key-assign legends alternate between two lines: they are wider than their switches' pitch.
const bool kSwitchLegendLower[] = {false, false, false, false, false, false, false, true, false, true,
                                   false, false, false, false, false, false, false, false, false, false};
constexpr double kUpperLegendLine = 135.5;
constexpr double kLowerLegendLine = 175.5;
constexpr double kStagger = 7;
// The Main panel is dense: its legends use the small print.
constexpr LabelKind kLegend = LabelKind::Small;

double legendLine(const Rect& r)
{
    return r.y < 140 ? kUpperLegendLine : kLowerLegendLine;
}

} // namespace

PanelArt mainPanelArt()
{
    PanelArt art;
    art.sections = {
        {{28, 84, 74, 56}, "Master"},   {{108, 84, 150, 56}, "VCO"},      {{264, 84, 122, 56}, "VCF"},
        {{390, 84, 68, 56}, "VCA"},     {{464, 84, 106, 56}, "Arpeggio"}, {{576, 84, 148, 56}, "Programs"},
        {{28, 144, 74, 50}, "Bend"},    {{108, 144, 150, 50}, "MG"},      {{264, 144, 122, 50}, "EG"},
        {{390, 143, 68, 51}, "Effect"}, {{464, 144, 106, 50}, "Key Assign"}, {{576, 144, 148, 40}, ""},
    };
    art.recesses = {{92, 211, 682, 128}, {30, 236, 64, 64}};
    for (std::size_t i = 0; i < kKnobs.size(); ++i) {
        art.scales.push_back(tickScale(kKnobs[i].rect));
        art.labels.push_back(legendAt(kKnobs[i].rect, legendLine(kKnobs[i].rect), kKnobLegends[i], kLegend));
    }
    for (std::size_t i = 0; i < kSelectKnobs.size(); ++i) {
        const auto& s = kSelectKnobs[i];
        KnobScale scale = detentScale(s.rect, s.positions, s.startDegrees, s.sweepDegrees, kSelectNames[i]);
        if (s.positions <= 4) {
            scale.ticks = false;
            scale.nameOffsets = s.positions == 3 ? kThreeNameArc : kFourNameArc;
        }
        art.scales.push_back(scale);
        art.labels.push_back(legendAt(s.rect, legendLine(s.rect), kSelectLegends[i], kLegend));
    }
    for (std::size_t i = 0; i < kSlideSwitches.size(); ++i) {
        const auto& s = kSlideSwitches[i];
        art.slides.push_back({s.rect, kSlideNames[i], kSlideNamesLeft[i]});
        art.labels.push_back(legendAt(s.rect, legendLine(s.rect), kSlideLegends[i], kLegend));
    }
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        if (!*kSwitchLegends[i])
            continue;
        const Rect& r = kSwitches[i].rect;
        art.labels.push_back(legendAt(r, legendLine(r) + (kSwitchLegendLower[i] ? kStagger : 0), kSwitchLegends[i], kLegend));
    }
    art.labels.push_back(legendUnder(kLeds[1].rect, "SYNC", 5));
    art.labels.back().kind = LabelKind::Small;
    art.labels.push_back(legendUnder(kWheels[0].rect, "BEND", 7));
    art.labels.push_back(legendUnder(kWheels[1].rect, "MOD", 7));
    art.labels.push_back({764, 30, "SIX-VOICE PROGRAMMABLE POLYPHONIC SYNTHESIZER", LabelKind::Small, Align::Right});
    art.pinstripes = {14, 18};
    return art;
}
