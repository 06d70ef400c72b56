// The Edit panel (view 1). Every control takes the panel picture behind it as background.
#pragma once

#include "editor/layout/ControlPlaces.h"
#include "editor/layout/ImageTable.h"
#include "plugin/records/ParameterIndices.h"

#include <array>

namespace sorrel::layout::editpanel {

// Frames come from the 127-frame KnobEdit strip. With a drag step of 5, a knob with a wider range
// needs more travel: the 1280-step cutoff takes 256 pixels and the 1500-step keyboard track takes
// 300.
inline constexpr KnobStyle kKnobStyle{kKnobEditFrames, 5}; // a 1000-step range in 200 pixels

// The 27 x 27 box equals one frame of the KnobEdit strip and of the Edit select-knob strips, so a
// knob's rectangle and its picture coincide.
inline constexpr Rect knobAt(int x, int y) { return {x, y, 27, 27}; }

// Knobs anchor their tip at their own place.
inline constexpr KnobPlace knob(int x, int y, int maximum, int parameter, TempoSwap tempo = {})
{
    // The arguments fill KnobPlace in declaration order: image, rect, maximum, parameter, tip,
    // tempo. The menu and automated flags keep their true defaults.
    return {kImgKnobEdit, knobAt(x, y), maximum, parameter, {x, y}, tempo};
}

// The external-modulation amounts are hidden parameters without a controller menu.
inline constexpr KnobPlace hiddenKnob(int x, int y, int parameter)
{
    // The range is fixed at 1000 and the tempo swap stays empty. The two trailing false values
    // clear menu and automated.
    return {kImgKnobEdit, knobAt(x, y), 1000, parameter, {x, y}, {}, false, false};
}

// The array size must match the entry count, and an extra entry fails to compile. Only the MG
// frequency and arpeggiator speed knobs carry a tempo swap. Each names the times parameter it
// stands for while its matching tempo-sync switch is on.
inline constexpr std::array<KnobPlace, 33> kKnobs = {{
    knob(53, 26, 1000, kParamVibratoInt),
    knob(224, 26, 1000, kParamVcoPwmAdjust),
    knob(281, 26, 1000, kParamVcoPwmSpeed),
    knob(411, 26, 1280, kParamVcfCutoff),
    knob(468, 26, 1000, kParamVcfResonance),
    knob(525, 26, 1000, kParamVcfEgIntensity),
    knob(582, 26, 1500, kParamVcfKbdTrack),
    knob(167, 102, 1000, kParamMgFrequency, {kParamMgTimes, kParamMgTempoSync}),
    knob(224, 102, 1000, kParamMgDelayTime),
    knob(281, 102, 1000, kParamMgLevel),
    knob(411, 102, 1000, kParamEgAttack),
    knob(468, 102, 1000, kParamEgDecay),
    knob(525, 102, 1000, kParamEgSustain),
    knob(582, 102, 1000, kParamEgRelease),
    knob(654, 102, 1000, kParamPan),
    knob(711, 102, 1000, kParamVolume),
    knob(167, 178, 1000, kParamArpSpeed, {kParamArpTimes, kParamArpTempoSync}),
    knob(597, 178, 1200, kParamPitchBendRange),
    knob(654, 178, 1200, kParamTranspose),
    knob(711, 178, 1000, kParamTune),
    knob(711, 268, 1000, kParamAnalog),
    knob(597, 268, 1000, kParamUnisonDetune),
    knob(654, 268, 1000, kParamUnisonSpread),
    hiddenKnob(167, 268, kParamExtMod1VcoPw),
    hiddenKnob(224, 268, kParamExtMod1VcfCutoff),
    hiddenKnob(281, 268, kParamExtMod1VcaGain),
    hiddenKnob(338, 268, kParamExtMod1MgLevel),
    hiddenKnob(167, 330, kParamExtMod2VcoPw),
    hiddenKnob(224, 330, kParamExtMod2VcfCutoff),
    hiddenKnob(281, 330, kParamExtMod2VcaGain),
    hiddenKnob(338, 330, kParamExtMod2MgLevel),
    knob(477, 178, 1000, kParamFxSpread),
    knob(534, 178, 1000, kParamFxSpeed),
}};

// Each image is the strip whose frame count equals the positions: Edit3 has 3 frames, Edit4 has 4
// and Edit11 has 11. The attenuator's tip sits at x 570, left of its knob at 711, while the other
// three anchor the tip at their own place.
inline constexpr std::array<SelectKnobPlace, 4> kSelectKnobs = {{
    {kImgSelectKnobEdit3, knobAt(110, 26), 3, 135.0f, -90.0f, kParamVcoOctave, {110, 26}},
    {kImgSelectKnobEdit3, knobAt(167, 26), 3, 135.0f, -90.0f, kParamVcoWaveForm, {167, 26}},
    {kImgSelectKnobEdit11, knobAt(711, 26), 11, 246.0f, -312.0f, kParamVcaAttenuator, {570, 26}},
    {kImgSelectKnobEdit4, knobAt(405, 178), 4, 135.0f, -90.0f, kParamFxMode, {405, 178}},
}};

// Two-position slides are 15 x 21 and three-position slides 15 x 27, both centred on y + 13.
inline constexpr std::array<SlideSwitchPlace, 6> kSlideSwitches = {{
    {kImgSlideSwitchEdit3, {344, 26, 15, 27}, 3, kParamVcoSubOsc, {344, 26}},
    {kImgSlideSwitchEdit2, {660, 29, 15, 21}, 2, kParamVcaMode, {660, 29}, true},
    {kImgSlideSwitchEdit3, {344, 106, 15, 27}, 3, kParamMgDestination, {344, 106}},
    {kImgSlideSwitchEdit3, {230, 178, 15, 27}, 3, kParamArpRange, {230, 178}},
    {kImgSlideSwitchEdit3, {287, 178, 15, 27}, 3, kParamArpMode, {287, 178}},
    {kImgSlideSwitchEdit2, {344, 181, 15, 21}, 2, kParamArpLatch, {344, 181}, true},
}};

// 15 x 26 is one frame of kEditSwitchFormat, whose strip holds a released and a pressed frame for
// each position.
inline constexpr Rect switchAt(int x, int y) { return {x, y, 15, 26}; }

// The three Key Assign switches share kParamKeyAssign and one tip at 433, 267, and argument
// carries the step each one sets. Only the toggles set menu. The two logos have one position and
// no parameter, and their rectangles equal their 56 x 16 and 144 x 36 frames.
inline constexpr std::array<SwitchPlace, 11> kSwitches = {{
    {kImgSwitchEditLGray, switchAt(68, 102), 2, SwitchAction::Toggle, 0, kParamMgKeySync, {68, 102}, true},
    {kImgSwitchEditLGray, switchAt(92, 102), 2, SwitchAction::Toggle, 0, kParamMgTempoSync, {92, 102}, true},
    {kImgSwitchEditYellow, switchAt(40, 178), 2, SwitchAction::Toggle, 0, kParamArpeggio, {40, 178}, true},
    {kImgSwitchEditLGray, switchAt(68, 178), 2, SwitchAction::Toggle, 0, kParamArpKeySync, {68, 178}, true},
    {kImgSwitchEditLGray, switchAt(92, 178), 2, SwitchAction::Toggle, 0, kParamArpTempoSync, {92, 178}, true},
    {kImgSwitchEditBeige, switchAt(409, 267), 2, SwitchAction::Toggle, 0, kParamHold, {409, 267}, true},
    {kImgSwitchEditLGray, switchAt(433, 267), 2, SwitchAction::SetKeyAssign, kKeyAssignStepChord, kParamKeyAssign, {433, 267}},
    {kImgSwitchEditLGray, switchAt(457, 267), 2, SwitchAction::SetKeyAssign, kKeyAssignStepUnison, kParamKeyAssign, {433, 267}},
    {kImgSwitchEditLGray, switchAt(481, 267), 2, SwitchAction::SetKeyAssign, kKeyAssignStepPoly, kParamKeyAssign, {433, 267}},
    {kImgVeltaLogoEdit, {521, 352, 56, 16}, 1, SwitchAction::ContextMenu, 0, kNone, {521, 352}},
    {kImgLogoEdit, {586, 342, 144, 36}, 1, SwitchAction::ContextMenu, 0, kNone, {586, 342}},
}};

// The frame counts 4 and 16 match the two 9 x 9 Edit lamp strips. With toggles and parameter both
// kNone, a click toggles nothing and no tip or menu names a parameter.
inline constexpr std::array<LedPlace, 2> kLeds = {{
    {kImgLedEdit, {160, 168, 9, 9}, 4, LampSource::Arpeggiator, kNone, kNone, {160, 168}},
    {kImgLedMgFreqEdit, {160, 92, 9, 9}, 16, LampSource::Modulation, kNone, kNone, {160, 92}},
}};

enum class FieldShows { DisplayText, Count };

struct TextFieldPlace {
    Rect rect; // characters x 6 wide, one glyph high
    // This must equal the rectangle's width divided by 6; fieldAt keeps the two in step by
    // deriving the width from it.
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

// Glyph cells are 6 x 9, as in kLcdFontFormat, so fieldAt(59, 278, 12) is 72 pixels wide and 9
// high.
inline constexpr Rect fieldAt(int x, int y, int characters) { return {x, y, 6 * characters, 9}; }

// The four DisplayText fields open menus and take no typing. The two Count fields do the reverse,
// with ranges 1 to 16 and 1 to 32.
inline constexpr std::array<TextFieldPlace, 6> kTextFields = {{
    {fieldAt(118, 112, 5), 5, 0, 1, 0.5f, 0.015f, kParamMgBaseNote, FieldShows::DisplayText, true, false},
    {fieldAt(118, 188, 5), 5, 0, 1, 0.5f, 0.015f, kParamArpBaseNote, FieldShows::DisplayText, true, false},
    {fieldAt(59, 278, 12), 12, 0, 1, 0.5f, 0.015f, kParamExtMod1Source, FieldShows::DisplayText, true, false},
    {fieldAt(59, 340, 12), 12, 0, 1, 0.5f, 0.015f, kParamExtMod2Source, FieldShows::DisplayText, true, false},
    {fieldAt(536, 258, 4), 4, 1, 16, 0.25f, 0.03f, kParamVoicesUnison, FieldShows::Count, false, true},
    {fieldAt(536, 274, 4), 4, 1, 32, 0.25f, 0.03f, kParamVoicesTotal, FieldShows::Count, false, true},
}};

inline constexpr const char* kTypingCharacters = "01234567890";
// The framed fields draw their background this far around their rectangle.
inline constexpr int kFieldFrameMargin = 3;

// Each entry becomes a 16 x 11 box through display::rectAt. Knobs at y 26 put their display at y
// 69, 43 pixels lower. The hidden external-modulation knobs, the Key Assign switches, the
// voice-count fields and the modulation-source fields have no display.
inline constexpr std::array<DisplayPlace, 43> kDisplays = {{
    {{59, 69}, kParamVibratoInt}, {{115, 69}, kParamVcoOctave}, {{173, 69}, kParamVcoWaveForm},
    {{230, 69}, kParamVcoPwmAdjust}, {{287, 69}, kParamVcoPwmSpeed}, {{344, 69}, kParamVcoSubOsc},
    {{417, 69}, kParamVcfCutoff}, {{474, 69}, kParamVcfResonance}, {{531, 69}, kParamVcfEgIntensity},
    {{588, 69}, kParamVcfKbdTrack}, {{660, 69}, kParamVcaMode}, {{717, 69}, kParamVcaAttenuator},
    {{67, 131}, kParamMgKeySync}, {{92, 131}, kParamMgTempoSync}, {{125, 131}, kParamMgBaseNote},
    {{173, 146}, kParamMgFrequency}, {{230, 146}, kParamMgDelayTime}, {{287, 146}, kParamMgLevel},
    {{344, 146}, kParamMgDestination}, {{417, 146}, kParamEgAttack}, {{474, 146}, kParamEgDecay},
    {{531, 146}, kParamEgSustain}, {{588, 146}, kParamEgRelease}, {{660, 146}, kParamPan}, {{717, 146}, kParamVolume},
    {{40, 207}, kParamArpeggio}, {{67, 207}, kParamArpKeySync}, {{92, 207}, kParamArpTempoSync},
    {{125, 207}, kParamArpBaseNote}, {{173, 221}, kParamArpSpeed}, {{230, 221}, kParamArpRange},
    {{287, 221}, kParamArpMode}, {{344, 221}, kParamArpLatch}, {{411, 221}, kParamFxMode},
    {{483, 221}, kParamFxSpread}, {{540, 221}, kParamFxSpeed}, {{604, 221}, kParamPitchBendRange},
    {{660, 221}, kParamTranspose}, {{717, 221}, kParamTune}, {{408, 295}, kParamHold},
    {{604, 295}, kParamUnisonDetune}, {{660, 295}, kParamUnisonSpread}, {{717, 295}, kParamAnalog},
}};

// Menu sizes: ten base notes, nine modulation sources.
inline constexpr int kBaseNoteItems = 10;
inline constexpr int kSourceItems = 9;

// This point equals the top-left of the smaller logo switch at 521, 352.
inline constexpr Point kContextMenuAt{521, 352};

} // namespace sorrel::layout::editpanel
