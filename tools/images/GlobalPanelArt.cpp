/*
 * Builds the PanelArt of the Global panel from the globalpanel layout: numbered modulation source
 * rows with polarity switches, the MIDI reception switches, the tuning windows and the twelve
 * user-scale offset fields. Controls and text fields are taken by fixed index, so this code
 * depends on the layout's order. Fields 0 to 3 are the source rows, 4 to 8 are tuning, and 9 to 20
 * are the note offsets.
 */
#include "tools/images/PanelArt.h"

#include "editor/layout/GlobalPanelLayout.h"

using namespace sorrel::layout::globalpanel;

namespace {

const char* const kReceptionLegends[] = {"CONTROL", "PROGRAM", "PRESSURE"};
// Names of the user-scale notes, in the order of the offset fields (C to B).
const char* const kNoteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
// The offset field for C; note n uses field 9 + n, so the layout needs at least 21 text fields.
constexpr int kFirstOffsetField = 9;
constexpr int kPlainFieldMargin = 2;

} // namespace

PanelArt globalPanelArt()
{
    PanelArt art;
    art.sections = {
        {{36, 80, 236, 214}, "External Modulation Sources"},
        {{284, 80, 200, 76}, "MIDI Reception"},
        {{496, 80, 262, 76}, "Tuning"},
        {{496, 164, 262, 92}, "User Scale"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& field = kTextFields[i].rect;
        // The row numbers 1 to 4 print at x 54, level with each source field.
        art.labels.push_back({54, field.y + 4.5, std::to_string(i + 1), LabelKind::Title});
        art.slides.push_back({kSlideSwitches[i].rect, {"+", "\u00b1"}});
    }
    art.labels.push_back({72, 98, "CONTROLLER", LabelKind::Legend, Align::Left});
    art.labels.push_back(legendAt(kSlideSwitches[0].rect, 98, "POLARITY", LabelKind::Legend));
    for (std::size_t i = 4; i < 7; ++i) {
        art.slides.push_back({kSlideSwitches[i].rect, {"OFF", "ON"}});
        // Slide switches 4 to 6 take the reception legends 0 to 2.
        art.labels.push_back(legendAt(kSlideSwitches[i].rect, 139, kReceptionLegends[i - 4]));
    }
    // Tuning: one window for "A4=", the frequency and "Hz"; one each for scale and key.
    const Rect tune{kTextFields[4].rect.x, kTextFields[4].rect.y, kTextFields[6].rect.right() - kTextFields[4].rect.x, 9};
    art.lcdWindows.push_back(lcdWindow(tune, 3));
    art.lcdWindows.push_back(lcdWindow(kTextFields[7].rect, 3));
    art.lcdWindows.push_back(lcdWindow(kTextFields[8].rect, 3));
    art.labels.push_back(legendAt(tune, 139, "MASTER TUNE"));
    art.labels.push_back(legendAt(kTextFields[7].rect, 139, "SCALE"));
    art.labels.push_back(legendAt(kTextFields[8].rect, 139, "KEY"));
    for (int i = 0; i < 4; ++i)
        art.lcdWindows.push_back(lcdWindow(kTextFields[i].rect, 3));
    for (int note = 0; note < 12; ++note) {
        const Rect& field = kTextFields[kFirstOffsetField + note].rect;
        art.lcdWindows.push_back(lcdWindow(field, kPlainFieldMargin));
        // Fields above y 200 are treated as the sharps row and captioned above; the others are
        // captioned below.
        const bool sharp = field.y < 200;
        art.labels.push_back(legendAt(field, sharp ? field.y - 9 : field.bottom() + 10, kNoteNames[note], LabelKind::Legend));
    }
    art.labels.push_back({748, 246, "CENTS", LabelKind::Legend, Align::Right});
    art.sorrelMarks.push_back({586, 336, 144, 36});
    art.veltaMarks.push_back({521, 346, 56, 16});
    return art;
}
