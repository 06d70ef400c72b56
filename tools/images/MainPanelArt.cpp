#include "tools/images/PanelArt.h"

#include "editor/layout/MainPanelLayout.h"

using namespace sorrel::layout::mainpanel;

namespace {

// The upper row prints its legends over the controls, where the panel has room, and clear of
// the controller-number displays that stand between them and the knobs while shown; the lower
// row prints them under the controls, where the displays cover them while shown.
const char* const kKnobLegends[] = {"VOLUME", "TUNE",  "PWM",   "SPEED", "CUTOFF", "RESO",    "EG INT",  "KBD",
                                    "RATE",   "RANGE", "FREQ",  "DELAY", "LEVEL",  "ATK",     "DEC",     "SUS",
                                    "REL",    "SPEED"};
// Where neighbours or a frame stand close, a legend moves sideways off its control's middle.
const double kKnobLegendShift[] = {0, 0, 0, 0, 1.5, 0, 0, 0, -1.5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const char* const kSelectLegends[] = {"OCTAVE", "WAVE", "GAIN", "MODE"};
// The small selectors are too close together for names around a ring: the names take the
// place of the ticks, on an arc over the knob. The effect's "off" is a bar: the word does
// not fit between the frame and the knob.
const std::vector<std::string> kSelectNames[] = {
    {"16'", "8'", "4'"},
    {"~saw", "~pulse", "~pwm"},
    {"", "", "", "", "", "0", "", "", "", "", ""},
    {"~off", "C", "P", "E"},
};
const std::vector<std::pair<double, double>> kThreeNameArc = {{-10, -11}, {0, -17.5}, {9, -11}};
const std::vector<std::pair<double, double>> kFourNameArc = {{-12.5, -1}, {-11, -9}, {11, -9}, {13, -1}};
// Slide names where words fit; the amplifier's modes are drawn as a gate and an envelope,
// the arpeggio modes as arrows, the latch as bare ticks (up is on). The sub oscillator's
// "OFF" and the destinations' common "VC" stand over the switch (see kSlideCaps).
const char* const kSlideLegends[] = {"SUB", "MODE", "RANGE", "MODE", "LATCH", "DEST"};
const std::vector<std::string> kSlideNames[] = {
    {"-2", "-1", ""}, {"~gate", "~env"}, {"1", "2", "F"}, {"updown", "down", "up"}, {"", ""}, {"A", "F", "O"},
};
const char* const kSlideCaps[] = {"OFF", "", "", "", "", "VC"};
const double kSlideLegendShift[] = {0, 0, -2, 0, 2, 0};
const bool kSlideNamesLeft[] = {false, true, false, false, false, false};
// Key assign legends share one row under their switches, so the long words are shortened.
const char* const kSwitchLegends[] = {"A", "B", "C", "D", "WRITE", "ON", "HOLD", "CHD", "UNI", "POLY",
                                      "1", "2", "3", "4", "5",     "6",  "7",    "8",   "",    ""};
const double kSwitchLegendShift[] = {0, 0, 0, 0, 0, 0, -3.5, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr double kUpperLegendLine = 90;
constexpr double kUpperSwitchLegendGap = 7; // the bank switches have no displays: legends stand close
constexpr double kLowerLegendLine = 177.5;
constexpr double kSlideCapGap = 5;
constexpr LabelKind kLegend = LabelKind::Small;

bool upperRow(const Rect& r)
{
    return r.y < 140;
}

Label legendFor(const Rect& r, const char* text, double shift = 0)
{
    Label label = legendAt(r, upperRow(r) ? kUpperLegendLine : kLowerLegendLine, text, kLegend);
    label.x += shift;
    return label;
}

} // namespace

PanelArt mainPanelArt()
{
    PanelArt art;
    art.sections = {
        {{26, 78, 80, 57}, "Master"},    {{109, 78, 155, 57}, "VCO"},      {{267, 78, 120, 57}, "VCF"},
        {{390, 78, 68, 57}, "VCA"},      {{464, 78, 108, 57}, "Arpeggio"}, {{576, 78, 148, 57}, "Programs"},
        {{26, 141, 80, 43}, "Bend"},     {{109, 141, 155, 43}, "MG"},      {{267, 141, 120, 43}, "EG"},
        {{390, 141, 68, 43}, "Effect"},  {{464, 141, 108, 43}, "Key Assign"}, {{576, 141, 148, 43}, ""},
    };
    art.recesses = {{92, 211, 682, 128}, {30, 236, 64, 64}};
    for (std::size_t i = 0; i < kKnobs.size(); ++i) {
        art.scales.push_back(tickScale(kKnobs[i].rect));
        art.labels.push_back(legendFor(kKnobs[i].rect, kKnobLegends[i], kKnobLegendShift[i]));
    }
    for (std::size_t i = 0; i < kSelectKnobs.size(); ++i) {
        const auto& s = kSelectKnobs[i];
        KnobScale scale = detentScale(s.rect, s.positions, s.startDegrees, s.sweepDegrees, kSelectNames[i]);
        if (s.positions <= 4) {
            scale.ticks = false;
            scale.nameOffsets = s.positions == 3 ? kThreeNameArc : kFourNameArc;
        }
        art.scales.push_back(scale);
        art.labels.push_back(legendFor(s.rect, kSelectLegends[i]));
    }
    for (std::size_t i = 0; i < kSlideSwitches.size(); ++i) {
        const auto& s = kSlideSwitches[i];
        art.slides.push_back({s.rect, kSlideNames[i], kSlideNamesLeft[i]});
        art.labels.push_back(legendFor(s.rect, kSlideLegends[i], kSlideLegendShift[i]));
        if (*kSlideCaps[i]) {
            art.labels.push_back(legendAbove(s.rect, kSlideCaps[i], kSlideCapGap));
            art.labels.back().kind = kLegend;
        }
    }
    for (std::size_t i = 0; i < kSwitches.size(); ++i) {
        if (!*kSwitchLegends[i])
            continue;
        const Rect& r = kSwitches[i].rect;
        art.labels.push_back(legendFor(r, kSwitchLegends[i], kSwitchLegendShift[i]));
        if (upperRow(r))
            art.labels.back().y = r.y - kUpperSwitchLegendGap;
    }
    art.labels.push_back(legendUnder(kLeds[1].rect, "SYNC", 6));
    art.labels.back().kind = kLegend;
    art.labels.push_back(legendUnder(kWheels[0].rect, "BEND", 7));
    art.labels.push_back(legendUnder(kWheels[1].rect, "MOD", 7));
    art.labels.push_back({764, 30, "SIX-VOICE PROGRAMMABLE POLYPHONIC SYNTHESIZER", LabelKind::Small, Align::Right});
    art.pinstripes = {14, 18};
    return art;
}
