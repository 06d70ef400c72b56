// The Global panel (view 2): controls bound to global settings, not to parameters.
#pragma once

#include "editor/layout/ControlPlaces.h"
#include "editor/layout/ImageTable.h"
#include "plugin/records/GlobalSettings.h"

#include <array>

namespace sorrel::layout::globalpanel {

inline constexpr int kPanelImage = kImgPanelGlobal;
// This is the two-position Edit slide strip, 15 x 21 per frame, the same size slideAt gives every
// Global slide.
inline constexpr int kSlideSwitchImage = kImgSlideSwitchEdit2;
inline constexpr int kActiveFont = kImgCmnLcdCharBlack;
inline constexpr int kInactiveFont = kImgCmnLcdCharGray;
inline constexpr int kSecondFont = kImgCmnLcdCharBlackInvert;

// setting indexes the global settings, not the plug-in's parameters.
struct SlideSwitchPlace {
    Rect rect;
    int setting;
    bool inverted; // stored as 1 - position: 0.0 means enabled
};

inline constexpr Rect slideAt(int x, int y) { return {x, y, 15, 21}; }

// The first four switches store their position as it is. The three reception switches are
// inverted, so position 1 stores 0.0 (enabled) and position 0 stores 1.0.
inline constexpr std::array<SlideSwitchPlace, 7> kSlideSwitches = {{
    {slideAt(216, 107), kGlobalAssignBipolar + 0, false},
    {slideAt(216, 156), kGlobalAssignBipolar + 1, false},
    {slideAt(216, 205), kGlobalAssignBipolar + 2, false},
    {slideAt(216, 254), kGlobalAssignBipolar + 3, false},
    {slideAt(308, 107), kGlobalReception + 0, true},
    {slideAt(375, 107), kGlobalReception + 1, true},
    {slideAt(444, 107), kGlobalReception + 2, true},
}};

enum class FieldShows { ControllerName, TuneLabel, Tuning, HertzLabel, ScaleName, ScaleKey, Offset };

struct TextFieldPlace {
    Rect rect;
    int characters;
    int indexMinimum;
    int indexMaximum;
    int dragStep;
    int setting;
    FieldShows shows;
};

// Three characters at 6 pixels give the 18-pixel width. note must be 0 to 11 to land on one of the
// twelve offsets that start at kGlobalScaleOffsetC.
inline constexpr TextFieldPlace offsetField(int x, int y, int note)
{
    return {{x, y, 18, 9}, 3, -990, 990, 10, kGlobalScaleOffsetC + note, FieldShows::Offset};
}

// The master tune appears as three abutting fields sharing one setting and range: the label at
// 517, the value at 535 (517 + 18) and the hertz label at 577 (535 + 42). The controller fields
// are 20 characters, so 120 pixels wide.
inline constexpr std::array<TextFieldPlace, 21> kTextFields = {{
    {{72, 115, 120, 9}, 20, 0, 95, 1, kGlobalAssignController + 0, FieldShows::ControllerName},
    {{72, 164, 120, 9}, 20, 0, 95, 1, kGlobalAssignController + 1, FieldShows::ControllerName},
    {{72, 213, 120, 9}, 20, 0, 95, 1, kGlobalAssignController + 2, FieldShows::ControllerName},
    {{72, 262, 120, 9}, 20, 0, 95, 1, kGlobalAssignController + 3, FieldShows::ControllerName},
    {{517, 115, 18, 9}, 3, 42000, 46000, 10, kGlobalMasterTune, FieldShows::TuneLabel},
    {{535, 115, 42, 9}, 7, 42000, 46000, 10, kGlobalMasterTune, FieldShows::Tuning},
    {{577, 115, 12, 9}, 2, 42000, 46000, 10, kGlobalMasterTune, FieldShows::HertzLabel},
    {{636, 115, 72, 9}, 12, 0, 15, 10, kGlobalScale, FieldShows::ScaleName},
    {{726, 115, 12, 9}, 2, 0, 15, 10, kGlobalScaleKey, FieldShows::ScaleKey},
    offsetField(520, 215, 0),  // C
    offsetField(534, 185, 1),  // C#
    offsetField(553, 215, 2),  // D
    offsetField(573, 185, 3),  // D#
    offsetField(587, 215, 4),  // E
    offsetField(621, 215, 5),  // F
    offsetField(629, 185, 6),  // F#
    offsetField(655, 215, 7),  // G
    offsetField(672, 185, 8),  // G#
    offsetField(688, 215, 9),  // A
    offsetField(713, 185, 10), // A#
    offsetField(721, 215, 11), // B
}};

// This matches the scale name field's index range of 0 to 15.
inline constexpr int kScaleItems = 16;
// Each name is padded to two characters so it fills the two-character scale key field.
inline constexpr std::array<const char*, 12> kScaleKeyItems = {
    "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B ",
};

} // namespace sorrel::layout::globalpanel
