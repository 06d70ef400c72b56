/*
 * Builds the PanelArt description of the Edit panel: section frames, tick or detent scales and
 * legends for each control in the editpanel layout, and LCD windows with small captions around its
 * text fields. The legend and name tables here are indexed in step with the layout's kKnobs,
 * kSelectKnobs, kSlideSwitches and kSwitches, so reordering either side shifts every label.
 * legendLine sets each legend's height by snapping a control to one of five printed rows by its
 * top edge.
 */
#include "tools/images/PanelArt.h"

#include "editor/layout/EditPanelLayout.h"

using namespace sorrel::layout::editpanel;

namespace {

// Holds one legend per entry of kKnobs, in the same order; the loop below indexes this array by
// knob position, so it needs at least as many entries as kKnobs has.
const char* const kKnobLegends[] = {
    "INTENSITY", "PWM",    "SPEED",  "CUTOFF", "RESO",   "EG INT", "KBD TRK", "FREQ",   "DELAY",
    "LEVEL",     "ATTACK", "DECAY",  "SUSTAIN", "RELEASE", "PAN",  "VOLUME",  "SPEED",  "BEND RANGE",
    "TRANSPOSE", "TUNE",   "ANALOG", "DETUNE", "SPREAD", "VCO PW", "CUTOFF", "VCA",    "MG LEVEL",
    "VCO PW",    "CUTOFF", "VCA",    "MG LEVEL", "SPREAD", "SPEED",
};
// The select knobs in layout order; kSelectNames below gives the printed name of each detent
// position, in the same order.
const char* const kSelectLegends[] = {"OCTAVE", "WAVE", "GAIN", "MODE"};
const std::vector<std::string> kSelectNames[] = {
    {"16'", "8'", "4'"},
    {"~saw", "~pulse", "~pwm"},
    {"-10", "-8", "-6", "-4", "-2", "0", "2", "4", "6", "8", "10"},
    {"OFF", "CHO", "PHA", "ENS"},
};
// Handed to every select knob's scale as its name radius.
constexpr double kNameRadius = 21;
// The octave and wave names stand on an arc over the knob, clear of the frame beside it; the
// four effect modes sit 30 degrees apart, so their names need a wider arc than a ring gives.
const std::vector<std::pair<double, double>> kThreeNameArc = {{-12, -18}, {0, -21.5}, {12, -18}};
// Each pair belongs to one position, from the first to the last, so a table's length must match
// the knob's position count.
const std::vector<std::pair<double, double>> kFourNameArc = {{-23, -5}, {-12, -22.5}, {12, -22.5}, {24, -5}};
// The slide switches in layout order; kSlideNames gives the name printed at each position.
const char* const kSlideLegends[] = {"SUB OSC", "MODE", "DEST", "RANGE", "MODE", "LATCH"};
const std::vector<std::string> kSlideNames[] = {
    {"-2", "-1", "OFF"}, {"~gate", "~env"}, {"VCA", "VCF", "VCO"}, {"1", "2", "FULL"}, {"U/D", "DN", "UP"}, {"OFF", "ON"},
};
// Key assign legends share one row under their switches.
const char* const kSwitchLegends[] = {"KEY", "TEMPO", "ON", "KEY", "TEMPO", "HOLD", "CHD", "UNI", "POLY", "", ""};
// Distance below a switch's bottom edge to its legend. Entries of kSwitchLegends that are empty
// get no label.
constexpr double kSwitchLegendGap = 7;

// Legend lines under each row of controls.
double legendLine(const Rect& r)
{
    if (r.y < 90)
        return 62;
    if (r.y < 160)
        return 138;
    if (r.y < 240)
        return 214;
    return r.y < 320 ? 303 : 365;
}

} // namespace

PanelArt editPanelArt()
{
    PanelArt art;
    art.sections = {
        {{30, 10, 66, 70}, "Vibrato"},  {{102, 10, 280, 70}, "VCO"},  {{398, 10, 222, 70}, "VCF"},
        {{638, 10, 120, 70}, "VCA"},     {{30, 88, 352, 68}, "MG"},    {{398, 88, 222, 68}, "EG"},
        {{638, 88, 120, 68}, "Output"},  {{30, 164, 352, 70}, "Arpeggio"}, {{386, 164, 186, 70}, "Effect", true},
        {{578, 164, 180, 70}, "Pitch"},  {{30, 242, 352, 134}, "External Modulation"},
        {{398, 242, 110, 70}, "Key Assign"}, {{516, 242, 242, 70}, "Voices"},
    };
    for (std::size_t i = 0; i < kKnobs.size(); ++i) {
        art.scales.push_back(tickScale(kKnobs[i].rect));
        art.labels.push_back(legendAt(kKnobs[i].rect, legendLine(kKnobs[i].rect), kKnobLegends[i]));
    }
    for (std::size_t i = 0; i < kSelectKnobs.size(); ++i) {
        const auto& s = kSelectKnobs[i];
        // The positions, start angle and sweep come from the layout, and the names come from
        // kSelectNames at the same index.
        KnobScale scale = detentScale(s.rect, s.positions, s.startDegrees, s.sweepDegrees, kSelectNames[i]);
        scale.nameRadius = kNameRadius;
        // A three-position knob takes the three-name arc and any other count up to four takes the
        // four-name arc; larger counts keep their names at the radius alone.
        if (s.positions <= 4)
            scale.nameOffsets = s.positions == 3 ? kThreeNameArc : kFourNameArc;
        art.scales.push_back(scale);
        // The eleven gain steps print names down to the bottom of the ring: the legend moves clear.
        art.labels.push_back(legendAt(s.rect, legendLine(s.rect) + (s.positions == 11 ? 7 : 0), kSelectLegends[i]));
    }
    for (std::size_t i = 0; i < kSlideSwitches.size(); ++i) {
        const auto& s = kSlideSwitches[i];
        art.slides.push_back({s.rect, kSlideNames[i]});
        art.labels.push_back(legendAt(s.rect, legendLine(s.rect), kSlideLegends[i]));
    }
    // Switches whose legend string is empty are skipped, but kSwitchLegends still needs one entry
    // per switch.
    for (std::size_t i = 0; i < kSwitches.size(); ++i)
        if (*kSwitchLegends[i])
            art.labels.push_back(legendAt(kSwitches[i].rect, kSwitches[i].rect.bottom() + kSwitchLegendGap,
                                          kSwitchLegends[i], LabelKind::Small));
    // Every text field gets an LCD window with the layout's field frame margin.
    for (const auto& field : kTextFields)
        art.lcdWindows.push_back(lcdWindow(field.rect, kFieldFrameMargin));
    const auto& f = kTextFields;
    // Text fields are used by index: 0 and 1 are the base notes, 2 and 3 the modulation sources,
    // and 4 and 5 the unison and total voice counts.
    art.labels.push_back(legendAt(f[0].rect, f[0].rect.y - 9, "BASE NOTE", LabelKind::Small));
    art.labels.push_back(legendAt(f[1].rect, f[1].rect.y - 9, "BASE NOTE", LabelKind::Small));
    art.labels.push_back(legendAt(f[2].rect, 266, "SOURCE 1", LabelKind::Small));
    art.labels.push_back(legendAt(f[3].rect, 328, "SOURCE 2", LabelKind::Small));
    // The two voice counts get left-aligned captions 6 to the right of their fields, and one
    // shared VOICES caption sits 11 below field 5.
    art.labels.push_back({double(f[4].rect.right() + 6), double(f[4].rect.y + 4), "UNISON", LabelKind::Small, Align::Left});
    art.labels.push_back({double(f[5].rect.right() + 6), double(f[5].rect.y + 4), "TOTAL", LabelKind::Small, Align::Left});
    art.labels.push_back({double(f[4].rect.x + 12), double(f[5].rect.bottom() + 11), "VOICES", LabelKind::Small});
    return art;
}
