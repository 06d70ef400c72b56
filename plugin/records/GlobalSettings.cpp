/*
 * Maps the 33 global setting indices onto fields of the global block and turns them into 0..1
 * values and display text. globalSetting walks kSettingRanges to find an index's kind and its item
 * within that kind. readGlobalSetting and formatGlobalSetting both start from that lookup and
 * switch on the kind. Stepped fields go through fromStep and toStep from ParameterConversions.h.
 * Scale offsets always refer to the scale that the block's scale value currently selects, so
 * changing the scale changes what indices 2 to 13 read and show.
 */
#include "plugin/records/GlobalSettings.h"

#include "plugin/records/ControllerNames.h"
#include "plugin/records/ParameterConversions.h"

#include <cstdio>

namespace sorrel {
namespace {

struct SettingRange {
    GlobalSettingKind kind;
    int first;
    int count;
    bool tellsEngine;
};

// The ranges cover 0 to 32 without gaps; only master tune, scale, scale offsets and reception
// switches are handed to the engine.
constexpr SettingRange kSettingRanges[] = {
    {.kind = GlobalSettingKind::MasterTune, .first = 0, .count = 1, .tellsEngine = true},
    {.kind = GlobalSettingKind::Scale, .first = 1, .count = 1, .tellsEngine = true},
    {.kind = GlobalSettingKind::ScaleOffset, .first = 2, .count = kScaleNotes, .tellsEngine = true},
    {.kind = GlobalSettingKind::Reception, .first = 14, .count = kReceptionSwitches, .tellsEngine = true},
    {.kind = GlobalSettingKind::AssignController, .first = 22, .count = kAssignableControllers, .tellsEngine = false},
    {.kind = GlobalSettingKind::AssignBipolar, .first = 26, .count = kAssignableControllers, .tellsEngine = false},
    {.kind = GlobalSettingKind::ScaleKey, .first = 30, .count = 1, .tellsEngine = false},
    {.kind = GlobalSettingKind::KnobMode, .first = 31, .count = 1, .tellsEngine = false},
    {.kind = GlobalSettingKind::Zoom, .first = 32, .count = 1, .tellsEngine = false},
};

constexpr const char* kScaleNames[kScales] = {
    "Equal Temp", "Pure Major", "Pure Minor", "User 1",  "User 2",  "User 3",  "User 4",  "User 5",
    "User 6",     "User 7",     "User 8",     "User 9",  "User 10", "User 11", "User 12", "User 13",
};

constexpr const char* kKeyNames[kScaleNotes] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                                "F#", "G ", "G#", "A ", "A#", "B "};

// Entry 0 is blank for a choice never made, so the stored byte indexes these names directly.
constexpr const char* kKnobModeNames[kKnobModeSteps] = {"", "Circular", "Relative Circular", "Linear"};
constexpr const char* kZoomNames[kZoomSteps] = {"", "100 %", "150 %", "200 %"};

// Buffers of at least 16 bytes get "CC 7:Volume"; smaller ones get "Volume".
constexpr std::size_t kLongNameRoom = 16; // texts this long get the long controller names

int assignedController(const GlobalBlock& block, int slot)
{
    const int number = block.assignable[slot].controller;
    // Numbers 96 and above lie outside the used map and show as "No Assign".
    return number < kMappedControllers ? number : kNoAssignSlot;
}

} // namespace

GlobalSetting globalSetting(int index)
{
    for (const SettingRange& range : kSettingRanges) {
        // Example: index 17 falls in the reception range 14 to 21, giving item 3.
        if (index >= range.first && index < range.first + range.count)
            return {.kind = range.kind, .item = index - range.first, .tellsEngine = range.tellsEngine};
    }
    // Indices outside every range fall through to None.
    return {.kind = GlobalSettingKind::None, .item = 0, .tellsEngine = false};
}

// The float scale value becomes one of 16 steps, 0 to 15.
int selectedScale(const GlobalBlock& block) { return toStep(block.scale, kScales, 0); }

// Masking with 15 keeps any int inside the 16 names.
const char* scaleName(int scale) { return kScaleNames[scale & (kScales - 1)]; }

float scaleOffsetValue(const GlobalBlock& block, int note)
{
    // The cents of the selected scale's note, as one of 199 positions that start at -99.
    return fromStep(block.scaleTable[selectedScale(block)][note], kScaleOffsetPositions, kLowestScaleOffset);
}

float readGlobalSetting(const GlobalBlock& block, int index)
{
    // This check keeps globalSetting's precondition.
    if (index < 0 || index >= kGlobalSettingCount)
        return 0.0f;
    const GlobalSetting setting = globalSetting(index);
    switch (setting.kind) {
    case GlobalSettingKind::MasterTune:
        return block.masterTune;
    case GlobalSettingKind::Scale:
        return block.scale;
    case GlobalSettingKind::ScaleOffset:
        return scaleOffsetValue(block, setting.item);
    case GlobalSettingKind::Reception:
        return block.reception[setting.item];
    case GlobalSettingKind::AssignController:
        // The raw controller byte as one of 128 steps; only the text shows numbers of 96 and above
        // as "No Assign".
        return fromStep(block.assignable[setting.item].controller, 128, 0);
    case GlobalSettingKind::AssignBipolar:
        return block.assignable[setting.item].bipolar != 0 ? 1.0f : 0.0f;
    case GlobalSettingKind::ScaleKey:
        return block.scaleKey;
    case GlobalSettingKind::KnobMode:
        return fromStep(block.knobMode, kKnobModeSteps, 0);
    case GlobalSettingKind::Zoom:
        return fromStep(block.zoom, kZoomSteps, 0);
    case GlobalSettingKind::None:
        break;
    }
    return 0.0f;
}

void formatGlobalSetting(const GlobalBlock& block, int index, char* text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return;
    // The text stays empty on every early return and for None.
    text[0] = '\0';
    if (index < 0 || index >= kGlobalSettingCount)
        return;
    const GlobalSetting setting = globalSetting(index);
    switch (setting.kind) {
    case GlobalSettingKind::MasterTune:
        // Master tune spans 420 to 460 Hz, so the factory value 0.5 shows as 440.00.
        std::snprintf(text, size, "%6.2f", mapRange(block.masterTune, 420.0f, 460.0f));
        break;
    case GlobalSettingKind::Scale:
        std::snprintf(text, size, "%s", scaleName(selectedScale(block)));
        break;
    case GlobalSettingKind::ScaleOffset: {
        const int cents = block.scaleTable[selectedScale(block)][setting.item];
        // The sign is written explicitly with two digits, so 0 shows "+00" and -5 shows "-05".
        std::snprintf(text, size, cents >= 0 ? "+%02d" : "-%02d", cents >= 0 ? cents : -cents);
        break;
    }
    case GlobalSettingKind::Reception:
        // A switch that is on disables reception, so on reads "DIS".
        std::snprintf(text, size, "%s", isOn(block.reception[setting.item]) ? "DIS" : "ENA");
        break;
    case GlobalSettingKind::AssignController: {
        const int controller = assignedController(block, setting.item);
        std::snprintf(text, size, "%s",
                      size >= kLongNameRoom ? longControllerName(controller) : shortControllerName(controller));
        break;
    }
    case GlobalSettingKind::AssignBipolar:
        std::snprintf(text, size, "%s", block.assignable[setting.item].bipolar != 0 ? "+-" : "+ ");
        break;
    case GlobalSettingKind::ScaleKey:
        // The key float becomes one of 12 steps that index the note names.
        std::snprintf(text, size, "%s", kKeyNames[toStep(block.scaleKey, kScaleNotes, 0)]);
        break;
    case GlobalSettingKind::KnobMode:
        // Bytes above 3 are clamped and show the last name.
        std::snprintf(text, size, "%s", kKnobModeNames[std::min<int>(block.knobMode, kKnobModes)]);
        break;
    case GlobalSettingKind::Zoom:
        std::snprintf(text, size, "%s", kZoomNames[std::min<int>(block.zoom, kZooms)]);
        break;
    case GlobalSettingKind::None:
        break;
    }
}

} // namespace sorrel
