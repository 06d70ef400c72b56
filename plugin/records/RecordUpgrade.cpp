/*
 * Brings stored program, global and bank records up to this release's version. Each upgrade first
 * repairs what no version may hold. It then applies, in ascending order, each step whose threshold
 * is above the record's stored version, and finally writes kCurrentRecordVersion, so a second run
 * changes nothing. upgradeBank reads the global block's version for its trailer steps before
 * upgrading that block, because upgradeGlobalBlock overwrites the version it reads.
 */
#include "plugin/records/RecordUpgrade.h"

#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"
#include "plugin/records/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace sorrel {
namespace {

// The Hold parameter's index as the controller map stores it. The two numbers below are the map
// positions it is moved from and to.
constexpr std::uint8_t kHoldParameter = 32;
constexpr int kOldHoldController = 64;
constexpr int kNewHoldController = 87;

// Parameters with positions whose values older releases snapped by another rule.
constexpr int kRequantised[] = {2, 3, 6, 12, 15, 16, 18, 23, 28, 33, 58, 59, 62, 63, 72, 73, 74, 75};

// Floors n * value into a position, clamped to 0 to n - 1, and rebuilds the value from that step.
// With n = 4 and lo = 0, a value of 0.6 gives 2.4, then step 2. A value of 1.0 gives 4, which is
// clamped to 3.
float earlierSnap(int index, float value)
{
    const ParameterDescriptor& descriptor = parameterDescriptor(index);
    const int n = descriptor.positions;
    const int lo = static_cast<int>(descriptor.minimum);
    const float position = std::clamp(static_cast<float>(n) * value, 0.0f, static_cast<float>(n - 1));
    return fromStep(lo + static_cast<int>(position), n, lo);
}

void repairProgram(ProgramRecord& record)
{
    // Built once, on the first call; C++ makes this initialisation thread-safe.
    static const ProgramRecord init = initProgram();
    for (int index = 0; index < kParameterCount; ++index) {
        // Runs before any version step, so earlierSnap and the inversions only ever see finite
        // values.
        if (!std::isfinite(record.value(index)))
            record.setValue(index, init.value(index));
    }
    // With no zero in all 24 bytes, byte 23 becomes the terminator, which cuts the name to 23
    // characters.
    if (std::find(std::begin(record.nameBytes), std::end(record.nameBytes), '\0') == std::end(record.nameBytes))
        record.nameBytes[kProgramNameMaxLength] = '\0';
}

void repairSetting(float& value, float factory)
{
    if (!std::isfinite(value))
        value = factory;
}

void repairGlobalBlock(GlobalBlock& block)
{
    const GlobalBlock& factory = factoryGlobalBlock();
    repairSetting(block.masterTune, factory.masterTune);
    repairSetting(block.scale, factory.scale);
    repairSetting(block.scaleKey, factory.scaleKey);
    for (int i = 0; i < kReceptionSwitches; ++i)
        repairSetting(block.reception[i], factory.reception[i]);
    if (block.knobMode > kKnobModes)
        block.knobMode = kNoKnobMode;
    if (block.zoom > kZooms)
        block.zoom = kNoZoom;
}

// The stored version is compared unsigned. A stored -1 reads as 0xFFFFFFFF, which is above every
// threshold, so only the repairs run.
std::uint32_t versionOf(std::int32_t stored) { return static_cast<std::uint32_t>(stored); }

} // namespace

bool upgradeProgram(ProgramRecord& record)
{
    repairProgram(record);
    const std::uint32_t version = versionOf(record.version);
    // The steps run oldest first, so a very old record passes through every step in turn.
    if (version < kVersionRequantised) {
        for (int index : kRequantised)
            record.setValue(index, earlierSnap(index, record.value(index)));
    }
    if (version < kVersionWheelsReset) {
        // Pitch bend is set to mid-range 0.5 and modulation to 0.
        record.setValue(kParamPitchBend, 0.5f);
        record.setValue(kParamModulation, 0.0f);
    }
    if (version < kVersionTimesInverted) {
        // Each value is mirrored within 0-1: 0.25 becomes 0.75.
        record.setValue(kParamMgTimes, 1.0f - record.value(kParamMgTimes));
        record.setValue(kParamArpTimes, 1.0f - record.value(kParamArpTimes));
    }
    record.version = static_cast<std::int32_t>(kCurrentRecordVersion);
    return true;
}

bool upgradeGlobalBlock(GlobalBlock& block)
{
    repairGlobalBlock(block);
    const GlobalBlock& factory = factoryGlobalBlock();
    if (versionOf(block.version) < kVersionUserScales) {
        // The scale table is taken whole from the factory block.
        std::copy(&factory.scaleTable[0][0], &factory.scaleTable[0][0] + sizeof factory.scaleTable,
                  &block.scaleTable[0][0]);
        // 21 is still below every later threshold, so the steps that follow still run.
        block.version = static_cast<std::int32_t>(kVersionUserScales);
    }
    const std::uint32_t version = versionOf(block.version);
    std::uint8_t* map = block.controllerMap;
    // The whole map is replaced first, so the Hold check below sees the factory entry.
    if (version < kVersionControllerMap)
        std::copy(std::begin(factory.controllerMap), std::end(factory.controllerMap), map);
    // Hold moves only while position 64 still points at it. Position 87 takes Hold only if it is
    // free; otherwise Hold ends up with no controller.
    if (version < kVersionHoldController && map[kOldHoldController] == kHoldParameter) {
        map[kOldHoldController] = kUnassigned;
        if (map[kNewHoldController] == kUnassigned)
            map[kNewHoldController] = kHoldParameter;
    }
    if (version < kVersionKnobMode) {
        // Reserved bytes then, kept as they came.
        block.knobMode = kNoKnobMode;
        block.zoom = kNoZoom;
    }
    block.version = static_cast<std::int32_t>(kCurrentRecordVersion);
    return true;
}

bool upgradeBank(BankImage& bank)
{
    const std::uint32_t version = versionOf(bank.global.version);
    // Clamped before it indexes slots; for example, 40 becomes 31 and -3 becomes 0.
    bank.program = std::clamp(bank.program, 0, kBankPrograms - 1);
    // Trailer fields of these older banks are reset, and the edit copy starts from slot 0.
    if (version < kVersionTimesInverted) {
        bank.program = 0;
        bank.edited = 0;
        bank.edit = bank.slots[0];
    }
    // The compare copy is taken from the already clamped current slot.
    if (version < kVersionCompareCopy)
        bank.compare = bank.slots[bank.program];
    // This runs after the trailer steps, since it rewrites the version they read.
    upgradeGlobalBlock(bank.global);
    for (int slot = 0; slot < kBankPrograms; ++slot)
        upgradeProgram(bank.slots[slot]);
    // The edit and compare copies may have been taken from slots before those were upgraded. They
    // carry the old version and are upgraded here by their own calls, so no step runs twice on
    // them.
    upgradeProgram(bank.edit);
    upgradeProgram(bank.compare);
    return true;
}

} // namespace sorrel
