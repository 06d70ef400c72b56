// The 33 global settings: how each one is kept in the global block, read back as a
// value in 0..1, and shown as text. Side effects of setting them live in plugin::Globals.
#pragma once

#include "plugin/records/GlobalBlock.h"
#include "plugin/records/ParameterConversions.h"

#include <cstddef>

namespace sorrel {

constexpr int kGlobalSettingCount = 33;
constexpr int kFixedScales = 3; // Equal Temp, Pure Major and Pure Minor cannot be edited
constexpr int kNoAssignSlot = 127;
constexpr int kScaleOffsetPositions = 199; // cents -99 .. +99
constexpr int kLowestScaleOffset = -99;

// The first index of each kind of setting.
constexpr int kGlobalMasterTune = 0;
constexpr int kGlobalScale = 1;
constexpr int kGlobalScaleOffsetC = 2; // to B at 13
constexpr int kGlobalReception = 14;   // switches 0 to 7
constexpr int kGlobalAssignController = 22;
constexpr int kGlobalAssignBipolar = 26;
constexpr int kGlobalScaleKey = 30;
constexpr int kGlobalKnobMode = 31;
constexpr int kGlobalZoom = 32;

enum class GlobalSettingKind : unsigned char {
    MasterTune,       // 0
    Scale,            // 1
    ScaleOffset,      // 2-13: note C to B of the selected scale
    Reception,        // 14-21: reception switches 0-7
    AssignController, // 22-25: controller number of assignable controller 1-4
    AssignBipolar,    // 26-29
    ScaleKey,         // 30
    KnobMode,         // 31: the editor's, as the user chose it
    Zoom,             // 32: the editor's, as the user chose it
    None,             // outside 0-32
};

struct GlobalSetting {
    GlobalSettingKind kind;
    int item;         // note, switch or slot number within its kind
    bool tellsEngine; // handed to the engine's setTuning with its own index
};

// index must lie in 0 .. kGlobalSettingCount - 1.
GlobalSetting globalSetting(int index);

int selectedScale(const GlobalBlock& block);
// "Equal Temp", "Pure Major", "Pure Minor", "User 1" .. "User 13"; scale modulo 16.
const char* scaleName(int scale);
// The selected scale's offset of a note as a value in 0..1.
float scaleOffsetValue(const GlobalBlock& block, int note);

// The editor's choices kept as settings (knob mode, zoom): 0 while never chosen, then the
// choices in order, so a setting of one of `choices` choices has choices + 1 steps.
constexpr int choiceSteps(int choices) { return choices + 1; }
constexpr int kKnobModeSteps = choiceSteps(kKnobModes); // circular, relative circular, linear
constexpr int kZoomSteps = choiceSteps(kZooms);         // 100, 150 and 200 %
// The setting of choice 0 .. choices - 1 (a knob mode in the host numbering, a zoom).
inline float choiceSetting(int choice, int choices) { return fromStep(choice + 1, choiceSteps(choices), 0); }
// The setting's choice; -1 while never chosen.
inline int choiceOfSetting(float setting, int choices) { return toStep(setting, choiceSteps(choices), 0) - 1; }

// 0.0 for an index outside 0..32.
float readGlobalSetting(const GlobalBlock& block, int index);
// Text for the editor, at most size bytes including the terminating zero; empty for
// an index outside 0..32.
void formatGlobalSetting(const GlobalBlock& block, int index, char* text, std::size_t size);

} // namespace sorrel
