// The Main panel (view 0): every control's place, image and binding, in creation order.
// Main controls have no background bitmap, so their pictures carry the panel behind them.
#pragma once

#include "editor/layout/ControlPlaces.h"
#include "editor/layout/ImageTable.h"
#include "plugin/records/ParameterIndices.h"

#include <array>

namespace sorrel::layout::mainpanel {

// makeKnob copies these frames and this drag step into each knob's setup.
inline constexpr KnobStyle kKnobStyle{kKnobFrames, 5}; // a 1000-step range in 200 pixels

// Every Main knob is 18 x 18 pixels with its top-left corner at (x, y).
inline constexpr Rect knobAt(int x, int y) { return {x, y, 18, 18}; }

// Each entry holds an image, a rect, the highest index, a parameter, a tip anchor and, for two
// knobs, a tempo pair. A move sends positionValue(index, highest + 1), so 1000 gives 1001
// positions and the cutoff's 1280 gives 1281. Arp Speed and MG Freq drive their Times parameter
// instead while their tempo sync is on, as activeParameter chooses. Tips sit at y 81 above the
// upper row and at 181 below the lower one.
inline constexpr std::array<KnobPlace, 18> kKnobs = {{
    {kImgKnobVolume, knobAt(43, 111), 1000, kParamVolume, {43, 81}},
    {kImgKnobTune, knobAt(82, 111), 1000, kParamTune, {82, 81}},
    {kImgKnobVcoPwmAdjust, knobAt(180, 111), 1000, kParamVcoPwmAdjust, {180, 81}},
    {kImgKnobVcoPwmSpeed, knobAt(210, 111), 1000, kParamVcoPwmSpeed, {210, 81}},
    {kImgKnobVcfFreq, knobAt(273, 111), 1280, kParamVcfCutoff, {273, 81}},
    {kImgKnobVcfReso, knobAt(303, 111), 1000, kParamVcfResonance, {303, 81}},
    {kImgKnobVcfEgInt, knobAt(334, 111), 1000, kParamVcfEgIntensity, {334, 81}},
    {kImgKnobVcfKbdTrk, knobAt(364, 111), 1500, kParamVcfKbdTrack, {364, 81}},
    {kImgKnobArpSpeed, knobAt(473, 111), 1000, kParamArpSpeed, {473, 81}, {kParamArpTimes, kParamArpTempoSync}},
    {kImgKnobPitchBendRange, knobAt(82, 151), 1200, kParamPitchBendRange, {82, 181}},
    {kImgKnobMgFreq, knobAt(149, 151), 1000, kParamMgFrequency, {149, 181}, {kParamMgTimes, kParamMgTempoSync}},
    {kImgKnobMgDelayTime, knobAt(179, 151), 1000, kParamMgDelayTime, {179, 181}},
    {kImgKnobMgLevel, knobAt(210, 151), 1000, kParamMgLevel, {210, 181}},
    {kImgKnobEgAttack, knobAt(273, 151), 1000, kParamEgAttack, {273, 181}},
    {kImgKnobEgDecay, knobAt(303, 151), 1000, kParamEgDecay, {303, 181}},
    {kImgKnobEgSustain, knobAt(334, 151), 1000, kParamEgSustain, {334, 181}},
    {kImgKnobEgRelease, knobAt(364, 151), 1000, kParamEgRelease, {364, 181}},
    {kImgKnobFxSpeed, knobAt(434, 151), 1000, kParamFxSpeed, {434, 181}},
}};

// The two wheels, each 16 x 48, send pitch bend and modulation through their WheelSends value.
inline constexpr std::array<WheelPlace, 2> kWheels = {{
    {kImgWheelPitchBend, {38, 244, 16, 48}, kWheelFrames, 0, 1280, 10, true, 640, kParamPitchBend, WheelSends::PitchBend},
    {kImgWheelModulation, {70, 244, 16, 48}, kWheelFrames, 0, 1280, 10, false, 0, kParamModulation, WheelSends::Modulation},
}};

// Each entry gives an image, a rect, a position count, two angles in degrees, a parameter and a
// tip. A turn sends positionValue(position, count), so the attenuator splits its range into 11
// steps and the others into 3 or 4.
inline constexpr std::array<SelectKnobPlace, 4> kSelectKnobs = {{
    {kImgSelectKnobVcoOctave, knobAt(121, 111), 3, 135.0f, -90.0f, kParamVcoOctave, {141, 81}},
    {kImgSelectKnobVcoWaveForm, knobAt(149, 111), 3, 135.0f, -90.0f, kParamVcoWaveForm, {169, 81}},
    {kImgSelectKnobVcaAttenuator, knobAt(434, 111), 11, 246.0f, -312.0f, kParamVcaAttenuator, {454, 81}},
    {kImgSelectKnobFxMode, knobAt(403, 151), 4, 135.0f, -90.0f, kParamFxMode, {423, 181}},
}};

// Three-position slides are 12 x 18, two-position slides 12 x 16: both centred on y + 9 / + 8.
inline constexpr std::array<SlideSwitchPlace, 6> kSlideSwitches = {{
    {kImgSlideSwitchVcoSubOsc, {238, 113, 12, 18}, 3, kParamVcoSubOsc, {258, 81}},
    {kImgSlideSwitchVcaMode, {408, 114, 12, 16}, 2, kParamVcaMode, {428, 81}, true},
    {kImgSlideSwitchArpRange, {501, 113, 12, 18}, 3, kParamArpRange, {521, 81}},
    {kImgSlideSwitchArpMode, {525, 113, 12, 18}, 3, kParamArpMode, {545, 81}},
    {kImgSlideSwitchArpLatch, {548, 114, 12, 16}, 2, kParamArpLatch, {568, 81}, true},
    {kImgSlideSwitchMgDestination, {238, 153, 12, 18}, 3, kParamMgDestination, {258, 181}},
}};

// Every Main push switch is 12 x 20 except the two logos, which give their own rects.
inline constexpr Rect switchAt(int x, int y) { return {x, y, 12, 20}; }

// Each entry holds an image, a rect, positions, an action, an argument, a parameter, a tip and an
// optional trailing flag. The argument is the bank (0 to 3), the program (0 to 7) or the
// key-assign step. The three key-assign switches share kParamKeyAssign and one tip, and
// showSwitches lights only the one whose argument equals the stored step, so they act as a radio
// group. Toggle switches flip their parameter between 0 and 1. The logos have one position and
// open the context menu.
inline constexpr std::array<SwitchPlace, 20> kSwitches = {{
    {kImgSwitchBankA, switchAt(581, 112), 2, SwitchAction::SelectBank, 0, kNone, {581, 81}},
    {kImgSwitchBankB, switchAt(599, 112), 2, SwitchAction::SelectBank, 1, kNone, {599, 81}},
    {kImgSwitchBankC, switchAt(616, 112), 2, SwitchAction::SelectBank, 2, kNone, {616, 81}},
    {kImgSwitchBankD, switchAt(634, 112), 2, SwitchAction::SelectBank, 3, kNone, {634, 81}},
    {kImgSwitchWrite, switchAt(701, 112), 2, SwitchAction::OpenWriteList, 0, kNone, {701, 81}},
    {kImgSwitchArpOnOff, switchAt(471, 151), 2, SwitchAction::Toggle, 0, kParamArpeggio, {471, 181}, true},
    {kImgSwitchHold, switchAt(500, 151), 2, SwitchAction::Toggle, 0, kParamHold, {500, 181}, true},
    {kImgSwitchKeyAssChordMemory, switchAt(517, 151), 2, SwitchAction::SetKeyAssign, kKeyAssignStepChord, kParamKeyAssign, {517, 181}},
    {kImgSwitchKeyAssUnison, switchAt(535, 151), 2, SwitchAction::SetKeyAssign, kKeyAssignStepUnison, kParamKeyAssign, {517, 181}},
    {kImgSwitchKeyAssPoly, switchAt(553, 151), 2, SwitchAction::SetKeyAssign, kKeyAssignStepPoly, kParamKeyAssign, {517, 181}},
    {kImgSwitchProgram1, switchAt(582, 151), 2, SwitchAction::SelectProgram, 0, kNone, {582, 181}},
    {kImgSwitchProgram2, switchAt(599, 151), 2, SwitchAction::SelectProgram, 1, kNone, {599, 181}},
    {kImgSwitchProgram3, switchAt(617, 151), 2, SwitchAction::SelectProgram, 2, kNone, {617, 181}},
    {kImgSwitchProgram4, switchAt(635, 151), 2, SwitchAction::SelectProgram, 3, kNone, {635, 181}},
    {kImgSwitchProgram5, switchAt(652, 151), 2, SwitchAction::SelectProgram, 4, kNone, {652, 181}},
    {kImgSwitchProgram6, switchAt(670, 151), 2, SwitchAction::SelectProgram, 5, kNone, {670, 181}},
    {kImgSwitchProgram7, switchAt(687, 151), 2, SwitchAction::SelectProgram, 6, kNone, {687, 181}},
    {kImgSwitchProgram8, switchAt(705, 151), 2, SwitchAction::SelectProgram, 7, kNone, {705, 181}},
    {kImgVeltaLogoMain, {602, 195, 32, 12}, 1, SwitchAction::ContextMenu, 0, kNone, {602, 225}},
    {kImgLogoMain, {638, 188, 104, 26}, 1, SwitchAction::ContextMenu, 0, kNone, {602, 225}},
}};

// The arpeggiator lamp has 4 frames and the modulation lamp 22.
inline constexpr std::array<LedPlace, 2> kLeds = {{
    {kImgLedArpSpeed, {468, 107, 5, 5}, 4, LampSource::Arpeggiator, kParamArpTempoSync, kNone, {488, 81}},
    {kImgLedMgFreq, {125, 156, 8, 8}, 22, LampSource::Modulation, kParamMgTempoSync, kParamMgTempoSync, {145, 181}, true},
}};

// Gives the keyboard control's place and size, its key count and the note number of its leftmost
// key.
struct KeyboardPlace {
    int image;
    Rect rect;
    int keys;
    int lowestNote;
};

// The size of 672 x 118 and the 61 keys match keyboard::kWidth, kHeight and kKeys, so the map from
// hitMap() covers this rect pixel for pixel, with lowestNote 36.
inline constexpr KeyboardPlace kKeyboard{kImgKeyboard, {97, 216, 672, 118}, 61, 36};

// Each display shows the controller number assigned to its parameter, and its index in this array
// is the display number makeDisplays gives it. The displays sit at y 95 and 175, between the rows
// of knobs and their tips.
inline constexpr std::array<DisplayPlace, 31> kDisplays = {{
    {{44, 95}, kParamVolume}, {{83, 95}, kParamTune}, {{121, 95}, kParamVcoOctave}, {{150, 95}, kParamVcoWaveForm},
    {{180, 95}, kParamVcoPwmAdjust}, {{211, 95}, kParamVcoPwmSpeed}, {{236, 95}, kParamVcoSubOsc},
    {{274, 95}, kParamVcfCutoff}, {{304, 95}, kParamVcfResonance}, {{335, 95}, kParamVcfEgIntensity},
    {{365, 95}, kParamVcfKbdTrack}, {{405, 95}, kParamVcaMode}, {{435, 95}, kParamVcaAttenuator},
    {{469, 175}, kParamArpeggio}, {{474, 95}, kParamArpSpeed}, {{498, 95}, kParamArpRange},
    {{521, 95}, kParamArpMode}, {{546, 95}, kParamArpLatch}, {{83, 175}, kParamPitchBendRange},
    {{121, 175}, kParamMgTempoSync}, {{150, 175}, kParamMgFrequency}, {{180, 175}, kParamMgDelayTime},
    {{211, 175}, kParamMgLevel}, {{236, 175}, kParamMgDestination}, {{274, 175}, kParamEgAttack},
    {{304, 175}, kParamEgDecay}, {{335, 175}, kParamEgSustain}, {{365, 175}, kParamEgRelease},
    {{405, 175}, kParamFxMode}, {{435, 175}, kParamFxSpeed}, {{498, 175}, kParamHold},
}};

// The logos open the editor's context menu here.
inline constexpr Point kContextMenuAt{602, 195};

} // namespace sorrel::layout::mainpanel
