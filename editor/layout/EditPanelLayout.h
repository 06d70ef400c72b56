// The Edit panel (view 1). Every control takes the panel picture behind it as background.
#pragma once

#include "editor/layout/ControlPlaces.h"
#include "editor/layout/ImageTable.h"

#include <array>

namespace sorrel::layout::editpanel {

inline constexpr KnobStyle kKnobStyle{kKnobEditFrames, 10};

inline constexpr Rect knobAt(int x, int y) { return {x, y, 27, 27}; }

// Knobs anchor their tip at their own place.
inline constexpr KnobPlace knob(int x, int y, int maximum, int parameter, TempoSwap tempo = {})
{
    return {kImgKnobEdit, knobAt(x, y), maximum, parameter, {x, y}, tempo};
}

// The external-modulation amounts are hidden parameters without a controller menu.
inline constexpr KnobPlace hiddenKnob(int x, int y, int parameter)
{
    return {kImgKnobEdit, knobAt(x, y), 1000, parameter, {x, y}, {}, false, false};
}

inline constexpr std::array<KnobPlace, 33> kKnobs = {{
    knob(53, 26, 1000, 77),          // Vibrato Int
    knob(224, 26, 1000, 4),          // VCO PWM Adjust
    knob(281, 26, 1000, 5),          // VCO PWM Speed
    knob(411, 26, 1280, 7),          // VCF Cutoff
    knob(468, 26, 1000, 8),          // VCF Resonance
    knob(525, 26, 1000, 9),          // VCF EG Intensity
    knob(582, 26, 1500, 10),         // VCF Kbd Track
    knob(167, 102, 1000, 20, {59, 57}), // MG Frequency / MG Times
    knob(224, 102, 1000, 21),        // MG Delay Time
    knob(281, 102, 1000, 22),        // MG Level
    knob(411, 102, 1000, 24),        // EG Attack
    knob(468, 102, 1000, 25),        // EG Decay
    knob(525, 102, 1000, 26),        // EG Sustain
    knob(582, 102, 1000, 27),        // EG Release
    knob(654, 102, 1000, 49),        // Pan
    knob(711, 102, 1000, 0),         // Volume
    knob(167, 178, 1000, 14, {63, 61}), // Arp Speed / Arp Times
    knob(597, 178, 1200, 19),        // Pitch Bend Range
    knob(654, 178, 1200, 52),        // Transpose
    knob(711, 178, 1000, 1),         // Tune
    knob(711, 268, 1000, 54),        // Analog
    knob(597, 268, 1000, 55),        // Unison Detune
    knob(654, 268, 1000, 76),        // Unison Spread
    hiddenKnob(167, 268, 64),        // Ext.Mod.1 > VCO PW
    hiddenKnob(224, 268, 65),        // Ext.Mod.1 > VCF Cutoff
    hiddenKnob(281, 268, 67),        // Ext.Mod.1 > VCA Gain
    hiddenKnob(338, 268, 66),        // Ext.Mod.1 > MG Level
    hiddenKnob(167, 330, 68),        // Ext.Mod.2 > VCO PW
    hiddenKnob(224, 330, 69),        // Ext.Mod.2 > VCF Cutoff
    hiddenKnob(281, 330, 71),        // Ext.Mod.2 > VCA Gain
    hiddenKnob(338, 330, 70),        // Ext.Mod.2 > MG Level
    knob(477, 178, 1000, 48),        // FX Spread
    knob(534, 178, 1000, 29),        // FX Speed
}};

inline constexpr std::array<SelectKnobPlace, 4> kSelectKnobs = {{
    {kImgSelectKnobEdit3, knobAt(110, 26), 3, 135.0f, -90.0f, 2, {110, 26}},
    {kImgSelectKnobEdit3, knobAt(167, 26), 3, 135.0f, -90.0f, 3, {167, 26}},
    {kImgSelectKnobEdit11, knobAt(711, 26), 11, 246.0f, -312.0f, 12, {570, 26}},
    {kImgSelectKnobEdit4, knobAt(405, 178), 4, 135.0f, -90.0f, 28, {405, 178}},
}};

// Two-position slides are 15 x 21 and three-position slides 15 x 27, both centred on y + 13.
inline constexpr std::array<SlideSwitchPlace, 6> kSlideSwitches = {{
    {kImgSlideSwitchEdit3, {344, 26, 15, 27}, 3, 6, {344, 26}},
    {kImgSlideSwitchEdit2, {660, 29, 15, 21}, 2, 11, {660, 29}, true},
    {kImgSlideSwitchEdit3, {344, 106, 15, 27}, 3, 23, {344, 106}},
    {kImgSlideSwitchEdit3, {230, 178, 15, 27}, 3, 15, {230, 178}},
    {kImgSlideSwitchEdit3, {287, 178, 15, 27}, 3, 16, {287, 178}},
    {kImgSlideSwitchEdit2, {344, 181, 15, 21}, 2, 17, {344, 181}, true},
}};

inline constexpr Rect switchAt(int x, int y) { return {x, y, 15, 26}; }

inline constexpr std::array<SwitchPlace, 11> kSwitches = {{
    {kImgSwitchEditLGray, switchAt(68, 102), 2, SwitchAction::Toggle, 0, 56, {68, 102}, true},
    {kImgSwitchEditLGray, switchAt(92, 102), 2, SwitchAction::Toggle, 0, 57, {92, 102}, true},
    {kImgSwitchEditYellow, switchAt(40, 178), 2, SwitchAction::Toggle, 0, 13, {40, 178}, true},
    {kImgSwitchEditLGray, switchAt(68, 178), 2, SwitchAction::Toggle, 0, 60, {68, 178}, true},
    {kImgSwitchEditLGray, switchAt(92, 178), 2, SwitchAction::Toggle, 0, 61, {92, 178}, true},
    {kImgSwitchEditBeige, switchAt(409, 267), 2, SwitchAction::Toggle, 0, 32, {409, 267}, true},
    {kImgSwitchEditLGray, switchAt(433, 267), 2, SwitchAction::SetKeyAssign, 0, 33, {433, 267}},
    {kImgSwitchEditLGray, switchAt(457, 267), 2, SwitchAction::SetKeyAssign, 1, 33, {433, 267}},
    {kImgSwitchEditLGray, switchAt(481, 267), 2, SwitchAction::SetKeyAssign, 2, 33, {433, 267}},
    {kImgVeltaLogoEdit, {521, 352, 56, 16}, 1, SwitchAction::ContextMenu, 0, kNone, {521, 352}},
    {kImgLogoEdit, {586, 342, 144, 36}, 1, SwitchAction::ContextMenu, 0, kNone, {586, 342}},
}};

inline constexpr std::array<LedPlace, 2> kLeds = {{
    {kImgLedEdit, {160, 168, 9, 9}, 4, LampSource::Arpeggiator, kNone, kNone, {160, 168}},
    {kImgLedMgFreqEdit, {160, 92, 9, 9}, 16, LampSource::Modulation, kNone, kNone, {160, 92}},
}};

enum class FieldShows { DisplayText, Count };

struct TextFieldPlace {
    Rect rect; // characters x 6 wide, one glyph high
    int characters;
    int indexMinimum;
    int indexMaximum;
    float coarseStep;
    float fineStep;
    int parameter;
    FieldShows shows;
    bool menu;      // a press opens a menu at the field's place
    bool typing;    // digits can be typed
};

inline constexpr Rect fieldAt(int x, int y, int characters) { return {x, y, 6 * characters, 9}; }

inline constexpr std::array<TextFieldPlace, 6> kTextFields = {{
    {fieldAt(118, 112, 5), 5, 0, 1, 0.5f, 0.015f, 58, FieldShows::DisplayText, true, false},
    {fieldAt(118, 188, 5), 5, 0, 1, 0.5f, 0.015f, 62, FieldShows::DisplayText, true, false},
    {fieldAt(59, 278, 12), 12, 0, 1, 0.5f, 0.015f, 74, FieldShows::DisplayText, true, false},
    {fieldAt(59, 340, 12), 12, 0, 1, 0.5f, 0.015f, 75, FieldShows::DisplayText, true, false},
    {fieldAt(536, 258, 4), 4, 1, 16, 0.25f, 0.03f, 73, FieldShows::Count, false, true},
    {fieldAt(536, 274, 4), 4, 1, 32, 0.25f, 0.03f, 72, FieldShows::Count, false, true},
}};

inline constexpr const char* kTypingCharacters = "01234567890";
// The framed fields draw their background this far around their rectangle.
inline constexpr int kFieldFrameMargin = 3;

inline constexpr std::array<DisplayPlace, 43> kDisplays = {{
    {{59, 69}, 77},   {{115, 69}, 2},   {{173, 69}, 3},   {{230, 69}, 4},   {{287, 69}, 5},
    {{344, 69}, 6},   {{417, 69}, 7},   {{474, 69}, 8},   {{531, 69}, 9},   {{588, 69}, 10},
    {{660, 69}, 11},  {{717, 69}, 12},  {{67, 131}, 56},  {{92, 131}, 57},  {{125, 131}, 58},
    {{173, 146}, 20}, {{230, 146}, 21}, {{287, 146}, 22}, {{344, 146}, 23}, {{417, 146}, 24},
    {{474, 146}, 25}, {{531, 146}, 26}, {{588, 146}, 27}, {{660, 146}, 49}, {{717, 146}, 0},
    {{40, 207}, 13},  {{67, 207}, 60},  {{92, 207}, 61},  {{125, 207}, 62}, {{173, 221}, 14},
    {{230, 221}, 15}, {{287, 221}, 16}, {{344, 221}, 17}, {{411, 221}, 28}, {{483, 221}, 48},
    {{540, 221}, 29}, {{604, 221}, 19}, {{660, 221}, 52}, {{717, 221}, 1},  {{408, 295}, 32},
    {{604, 295}, 55}, {{660, 295}, 76}, {{717, 295}, 54},
}};

// Menu sizes: ten base notes, nine modulation sources.
inline constexpr int kBaseNoteItems = 10;
inline constexpr int kSourceItems = 9;

inline constexpr Point kContextMenuAt{521, 352};

} // namespace sorrel::layout::editpanel
