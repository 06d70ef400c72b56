#include "plugin/records/ParameterTable.h"

#include "engine/core/EngineInput.h"
#include "plugin/records/ControllerNames.h"
#include "plugin/records/ParameterConversions.h"
#include "plugin/records/ParameterIndices.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace sorrel {
namespace {

constexpr std::size_t kDisplayTextSize = 25;
constexpr std::size_t kHostNameSize = 24;
constexpr int kNameLength = kHostNameSize - 1;
constexpr int kFxModeEnsemble = 3;

// How a change snaps a requested value before storing it.
enum class Snap : std::uint8_t {
    Unchanged,
    Steps,         // k / (positions - 1)
    Switch,        // 0 or 1 by isOn
    InvertedSteps, // 1 - k / (positions - 1) of 1 - value
};

// Descriptor together with its quantisation; VCA Mode shows a two-entry text table
// but snaps like a switch, so the snap is not always implied by the kind.
struct Shape {
    ParameterDescriptor descriptor;
    Snap snap;
};

struct ParameterRow {
    ParameterInfo info;
    Shape shape;
};

constexpr int textLength(const char* text)
{
    int length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

constexpr Shape knob(int offset)
{
    return {{ParameterKind::Knob, offset, 0.0f, 10.0f, 0, nullptr, 2}, Snap::Unchanged};
}

constexpr Shape bipolar(int offset)
{
    return {{ParameterKind::Bipolar, offset, -5.0f, 5.0f, 0, nullptr, 2}, Snap::Unchanged};
}

constexpr Shape pan(int offset)
{
    return {{ParameterKind::Pan, offset, -5.0f, 5.0f, 0, nullptr, 2}, Snap::Unchanged};
}

// A continuous value shown as mapRange (x, minimum, maximum) with the given decimals.
constexpr Shape range(ParameterKind kind, int offset, float minimum, float maximum, int decimals)
{
    return {{kind, offset, minimum, maximum, 0, nullptr, decimals}, Snap::Unchanged};
}

constexpr Shape onOff(int offset)
{
    return {{ParameterKind::Switch, offset, 0.0f, 1.0f, 2, nullptr, 3}, Snap::Switch};
}

template <std::size_t N>
constexpr Shape selectorSnapping(int offset, const char* const (&texts)[N], Snap snap)
{
    int width = 0;
    for (const char* text : texts)
        width = std::max(width, textLength(text));
    const int positions = static_cast<int>(N);
    return {{ParameterKind::Selector, offset, 0.0f, static_cast<float>(positions - 1), positions, texts, width},
            snap};
}

template <std::size_t N>
constexpr Shape selector(int offset, const char* const (&texts)[N])
{
    return selectorSnapping(offset, texts, Snap::Steps);
}

template <std::size_t N>
constexpr Shape switchWithTexts(int offset, const char* const (&texts)[N])
{
    static_assert(N == 2);
    return selectorSnapping(offset, texts, Snap::Switch);
}

// positions whole numbers from first; shown with two digits.
constexpr Shape count(ParameterKind kind, int offset, int first, int positions, Snap snap)
{
    return {{kind, offset, static_cast<float>(first), static_cast<float>(first + positions - 1), positions, nullptr, 2},
            snap};
}

constexpr Shape modSource(int offset)
{
    return count(ParameterKind::ModSource, offset, 0, 9, Snap::Steps);
}

// Stored and saved, but neither shown nor given to the engine.
constexpr Shape storedOnly(int offset)
{
    return {{ParameterKind::None, offset, 0.0f, 1.0f, 0, nullptr, 0}, Snap::Unchanged};
}

constexpr Shape kCompareTriggerShape{{ParameterKind::CompareTrigger, 0, 0.0f, 1.0f, 0, nullptr, 0}, Snap::Unchanged};

constexpr Shape kNoShape{{ParameterKind::None, 0, 0.0f, 0.0f, 0, nullptr, 0}, Snap::Unchanged};

constexpr const char* kOctaveTexts[] = {"16'", " 8'", " 4'"};
constexpr const char* kWaveFormTexts[] = {"SAW", " PW", "PWM"};
constexpr const char* kSubOscTexts[] = {"2 Oct", "1 Oct", "Off  "};
constexpr const char* kVcaModeTexts[] = {"Gate", "  EG"};
constexpr const char* kAttenuatorTexts[] = {"-10", "-8", "-6", "-4", "-2", "0", "+2", "+4", "+6", "+8", "+10"};
constexpr const char* kArpRangeTexts[] = {"1 Oct", "2 Oct", " Full"};
constexpr const char* kArpModeTexts[] = {"Up/Down", "   Down", "     Up"};
constexpr const char* kOutputSwitchTexts[] = {" Off", "Low ", "High"};
constexpr const char* kMgDestinationTexts[] = {"VCA", "VCF", "VCO"};
constexpr const char* kFxModeTexts[] = {"     Off", "  Chorus", "   Phase", "Ensemble"};
constexpr const char* kKeyAssignTexts[] = {"Chord", "Unison", "Poly"};
constexpr const char* kBaseNoteTexts[] = {"1/1  ", "1/2  ", "1/2T ", "1/4  ", "1/4T ",
                                          "1/8  ", "1/8T ", "1/16 ", "1/16T", "1/32 "};
constexpr const char* kFixedSourceNames[] = {"None", "Velocity", "KBD Track", "Pressure", "Pitch Bend"};
constexpr int kFirstAssignableSource = 5;

using C = ParameterChange;
using K = ParameterKind;

struct Entry {
    int index;
    ParameterRow row;
};

// Every parameter that exists; indices missing here are empty rows (see kGaps).
// Hidden names start with a zero byte.
constexpr Entry kEntries[] = {
    {kParamVolume, {{"Volume", "", true, engine::kInputVolume, C::Common, 1.0f}, knob(48)}},
    {kParamTune, {{"Tune", "", true, engine::kInputTune, C::Common, 0.5f}, bipolar(52)}},
    {kParamVcoOctave, {{"VCO Octave", "", true, engine::kInputVcoOctave, C::Common, 0.5f}, selector(56, kOctaveTexts)}},
    {kParamVcoWaveForm, {{"VCO Wave Form", "", true, engine::kInputWaveForm, C::Common, 0.0f}, selector(60, kWaveFormTexts)}},
    {kParamVcoPwmAdjust, {{"VCO PWM Adjust", "", true, engine::kInputPwmAdjust, C::Common, 0.0f}, knob(68)}},
    {kParamVcoPwmSpeed, {{"VCO PWM Speed", "", true, engine::kInputPwmSpeed, C::Common, 0.0f}, knob(72)}},
    {kParamVcoSubOsc, {{"VCO Sub Osc", "", true, engine::kInputSubOsc, C::Common, 1.0f}, selector(64, kSubOscTexts)}},
    {kParamVcfCutoff, {{"VCF Cutoff", "", true, engine::kInputCutoff, C::Common, 1.0f}, knob(76)}},
    {kParamVcfResonance, {{"VCF Resonance", "", true, engine::kInputResonance, C::Common, 0.0f}, knob(80)}},
    {kParamVcfEgIntensity, {{"VCF EG Intensity", "", true, engine::kInputEgIntensity, C::Common, 0.5f}, bipolar(84)}},
    {kParamVcfKbdTrack, {{"VCF Kbd Track", "%", true, engine::kInputKbdTrack, C::Common, 0.0f}, range(K::Range150, 88, 0.0f, 150.0f, 1)}},
    {kParamVcaMode, {{"VCA Mode", "", true, engine::kInputVcaMode, C::Common, 1.0f}, switchWithTexts(92, kVcaModeTexts)}},
    {kParamVcaAttenuator, {{"VCA Attenuator", "dB", true, engine::kInputVcaAttenuator, C::Common, 0.5f}, selector(96, kAttenuatorTexts)}},
    {kParamArpeggio, {{"Arpeggio", "", true, engine::kInputArpeggio, C::Arpeggio, 0.0f}, onOff(100)}},
    {kParamArpSpeed, {{"Arp Speed", "", true, engine::kInputArpSpeed, C::Common, 0.4f}, knob(104)}},
    {kParamArpRange, {{"Arp Range", "", true, engine::kInputArpRange, C::Common, 0.0f}, selector(108, kArpRangeTexts)}},
    {kParamArpMode, {{"Arp Mode", "", true, engine::kInputArpMode, C::Common, 1.0f}, selector(112, kArpModeTexts)}},
    {kParamArpLatch, {{"Arp Latch", "", true, engine::kInputArpLatch, C::Common, 0.0f}, onOff(116)}},
    {kParamOutputSwitch, {{"\0Output Switch", "", false, engine::kInputOutputSwitch, C::Common, 1.0f}, selector(120, kOutputSwitchTexts)}},
    {kParamPitchBendRange, {{"Pitch Bend Range", "", true, engine::kInputPitchBendRange, C::Common, 1.0f / 6.0f}, range(K::Range12, 124, 0.0f, 12.0f, 2)}},
    {kParamMgFrequency, {{"MG Frequency", "", true, engine::kInputMgFrequency, C::Common, 0.66667f}, knob(128)}},
    {kParamMgDelayTime, {{"MG Delay Time", "", true, engine::kInputMgDelay, C::Common, 0.0f}, knob(132)}},
    {kParamMgLevel, {{"MG Level", "", true, engine::kInputMgLevel, C::Common, 0.0f}, knob(136)}},
    {kParamMgDestination, {{"MG Destination", "", true, engine::kInputMgDestination, C::Common, 1.0f}, selector(140, kMgDestinationTexts)}},
    {kParamEgAttack, {{"EG Attack", "", true, engine::kInputEgAttack, C::Common, 0.0f}, knob(144)}},
    {kParamEgDecay, {{"EG Decay", "", true, engine::kInputEgDecay, C::Common, 0.5f}, knob(148)}},
    {kParamEgSustain, {{"EG Sustain", "", true, engine::kInputEgSustain, C::Common, 1.0f}, knob(152)}},
    {kParamEgRelease, {{"EG Release", "", true, engine::kInputEgRelease, C::Common, 0.0f}, knob(156)}},
    {kParamFxMode, {{"FX Mode", "", true, engine::kInputFxMode, C::Common, 0.0f}, selector(160, kFxModeTexts)}},
    {kParamFxSpeed, {{"FX Speed", "", true, engine::kInputFxSpeed, C::Common, 0.0f}, knob(164)}},
    {kParamPitchBend, {{"\0Pitch Bend", "", false, engine::kInputPitchBend, C::Common, 0.5f}, bipolar(168)}},
    {kParamModulation, {{"\0Modulation", "", false, engine::kInputModulation, C::Common, 0.0f}, knob(172)}},
    {kParamHold, {{"Hold", "", true, engine::kInputHold, C::Hold, 0.0f}, onOff(176)}},
    // The engine input of Key Assign depends on the mode chosen (41 to 43).
    {kParamKeyAssign, {{"\0Key Assign", "", false, -1, C::KeyAssign, 1.0f}, selector(180, kKeyAssignTexts)}},
    {kParamFxSpread, {{"FX Spread", "", true, engine::kInputFxSpread, C::Common, 0.0f}, knob(224)}},
    {kParamPan, {{"Pan", "", true, engine::kInputPan, C::Common, 0.5f}, pan(228)}},
    {kParamTempo, {{"Tempo", "", false, -1, C::Tempo, 124.0f / 380.0f}, range(K::Tempo, 232, 20.0f, 400.0f, 1)}},
    {kParamMidiSync, {{"MIDI Sync", "", false, -1, C::MidiSync, 1.0f}, onOff(236)}},
    {kParamTranspose, {{"Transpose", "", true, engine::kInputTranspose, C::Common, 0.5f}, count(K::SignedCount, 240, -24, 49, Snap::Steps)}},
    {kParamPitchFine, {{"Pitch Fine", "", false, -1, C::StoreOnly, 0.5f}, storedOnly(244)}},
    {kParamAnalog, {{"Analog", "", true, engine::kInputAnalog, C::Common, 0.05f}, knob(248)}},
    {kParamUnisonDetune, {{"Unison Detune", "", true, engine::kInputUnisonDetune, C::Common, 0.3f}, knob(252)}},
    {kParamMgKeySync, {{"MG Key Sync", "", true, -1, C::StoreOnly, 0.0f}, onOff(256)}},
    {kParamMgTempoSync, {{"MG Tempo Sync", "", true, -1, C::MgTempoSync, 0.0f}, onOff(260)}},
    {kParamMgBaseNote, {{"MG Base Note", "", true, -1, C::MgRate, 3.0f / 9.0f}, selector(264, kBaseNoteTexts)}},
    {kParamMgTimes, {{"MG Times", "", true, -1, C::MgRate, 1.0f}, count(K::InvertedCount, 268, 1, 16, Snap::InvertedSteps)}},
    {kParamArpKeySync, {{"Arp Key Sync", "", true, -1, C::StoreOnly, 0.0f}, onOff(272)}},
    {kParamArpTempoSync, {{"Arp Tempo Sync", "", true, -1, C::ArpTempoSync, 1.0f}, onOff(276)}},
    {kParamArpBaseNote, {{"Arp Base Note", "", true, -1, C::ArpRate, 7.0f / 9.0f}, selector(280, kBaseNoteTexts)}},
    {kParamArpTimes, {{"Arp Times", "", true, -1, C::ArpRate, 1.0f}, count(K::InvertedCount, 284, 1, 16, Snap::InvertedSteps)}},
    {kParamExtMod1VcoPw, {{"\0Ext.Mod.1 > VCO PW", "", false, engine::kInputExtMod1PulseWidth, C::Common, 0.5f}, bipolar(288)}},
    {kParamExtMod1VcfCutoff, {{"\0Ext.Mod.1 > VCF Cutoff", "", false, engine::kInputExtMod1Cutoff, C::Common, 0.5f}, bipolar(292)}},
    {kParamExtMod1MgLevel, {{"\0Ext.Mod.1 > MG Level", "", false, engine::kInputExtMod1MgLevel, C::Common, 0.5f}, bipolar(296)}},
    {kParamExtMod1VcaGain, {{"\0Ext.Mod.1 > VCA Gain", "", false, engine::kInputExtMod1VcaGain, C::Common, 0.5f}, bipolar(300)}},
    {kParamExtMod2VcoPw, {{"\0Ext.Mod.2 > VCO PW", "", false, engine::kInputExtMod2PulseWidth, C::Common, 0.5f}, bipolar(304)}},
    {kParamExtMod2VcfCutoff, {{"\0Ext.Mod.2 > VCF Cutoff", "", false, engine::kInputExtMod2Cutoff, C::Common, 0.5f}, bipolar(308)}},
    {kParamExtMod2MgLevel, {{"\0Ext.Mod.2 > MG Level", "", false, engine::kInputExtMod2MgLevel, C::Common, 0.5f}, bipolar(312)}},
    {kParamExtMod2VcaGain, {{"\0Ext.Mod.2 > VCA Gain", "", false, engine::kInputExtMod2VcaGain, C::Common, 0.5f}, bipolar(316)}},
    {kParamVoicesTotal, {{"\0Voices Total", "", false, engine::kInputVoicesTotal, C::VoicesTotal, 5.0f / 31.0f}, count(K::Count, 320, 1, 32, Snap::Steps)}},
    {kParamVoicesUnison, {{"\0Voices Unison", "", false, engine::kInputVoicesUnison, C::VoicesUnison, 0.0f}, count(K::Count, 324, 1, 16, Snap::Steps)}},
    {kParamExtMod1Source, {{"\0Ext.Mod.1 Source", "", false, -1, C::ExtMod1Source, 0.125f}, modSource(328)}},
    {kParamExtMod2Source, {{"\0Ext.Mod.2 Source", "", false, -1, C::ExtMod2Source, 0.625f}, modSource(332)}},
    {kParamUnisonSpread, {{"Unison Spread", "", true, engine::kInputUnisonSpread, C::Common, 0.0f}, knob(336)}},
    {kParamVibratoInt, {{"Vibrato Int", "", true, engine::kInputVibratoInt, C::Common, 1.0f}, knob(340)}},
    // Hidden controls for one host: a compare-buffer trigger and the controller exclusion
    // channel (17 positions from -1); neither is stored in the program.
    {kParamCompareTrigger, {{"", "", true, -1, C::CompareTrigger, 0.0f}, kCompareTriggerShape}},
    {kParamExclusionChannel, {{"", "", true, -1, C::ExclusionChannel, 0.0f}, count(K::ExclusionChannel, 0, -1, 17, Snap::Steps)}},
};

struct Gap {
    int first;
    int last;
    bool automatable;
};

constexpr Gap kGaps[] = {{34, 47, true}, {78, 93, false}};

constexpr ParameterRow gapRow(bool automatable)
{
    return {{"", "", automatable, -1, C::Nothing, 0.0f}, kNoShape};
}

constexpr std::array<ParameterRow, kParameterCount> buildTable()
{
    std::array<ParameterRow, kParameterCount> rows{};
    std::array<bool, kParameterCount> filled{};
    auto fill = [&](int index, const ParameterRow& row) {
        if (filled[index])
            throw "parameter index given twice";
        filled[index] = true;
        rows[index] = row;
    };
    for (const Entry& entry : kEntries)
        fill(entry.index, entry.row);
    for (const Gap& gap : kGaps) {
        for (int index = gap.first; index <= gap.last; ++index)
            fill(index, gapRow(gap.automatable));
    }
    for (bool isFilled : filled) {
        if (!isFilled)
            throw "parameter index missing";
    }
    return rows;
}

constexpr std::array<ParameterRow, kParameterCount> kTable = buildTable();

constexpr ParameterRow kOutsideRow = gapRow(false);

const ParameterRow& row(int index)
{
    return index >= 0 && index < kParameterCount ? kTable[index] : kOutsideRow;
}

bool isHidden(const ParameterInfo& info) { return info.name[0] == '\0'; }

// The short name of the controller behind an assignable source; unusable numbers read "No Assign".
const char* sourceName(int source, const DisplayContext& context)
{
    if (source < kFirstAssignableSource)
        return kFixedSourceNames[source];
    const int controller = context.assignableControllers[source - kFirstAssignableSource];
    return shortControllerName(controller >= 0 && controller <= 95 ? controller : kNoAssignController);
}

void formatSigned(char* text, const char* zero, const char* positive, const char* negative, float v)
{
    if (v == 0.0f)
        std::snprintf(text, kDisplayTextSize, "%s", zero);
    else if (v > 0.0f)
        std::snprintf(text, kDisplayTextSize, positive, v);
    else
        std::snprintf(text, kDisplayTextSize, negative, -v);
}

} // namespace

const ParameterInfo& parameterInfo(int index) { return row(index).info; }

const ParameterDescriptor& parameterDescriptor(int index) { return row(index).shape.descriptor; }

int parameterStep(int index, float value)
{
    const ParameterDescriptor& d = parameterDescriptor(index);
    const int first = static_cast<int>(d.minimum);
    if (d.kind == ParameterKind::InvertedCount)
        return toStep(1.0f - value, d.positions, first);
    return toStep(value, d.positions, first);
}

float parameterStepValue(int index, int step)
{
    const ParameterDescriptor& d = parameterDescriptor(index);
    const int first = static_cast<int>(d.minimum);
    if (d.kind == ParameterKind::InvertedCount)
        return 1.0f - fromStep(step, d.positions, first);
    return fromStep(step, d.positions, first);
}

float parameterInUnits(int index, float value)
{
    const ParameterDescriptor& d = parameterDescriptor(index);
    return mapRange(value, d.minimum, d.maximum);
}

float quantiseParameter(int index, float value)
{
    const Shape& shape = row(index).shape;
    const int positions = shape.descriptor.positions;
    switch (shape.snap) {
    case Snap::Unchanged:
        return value;
    case Snap::Steps:
        return fromStep(toStep(value, positions, 0), positions, 0);
    case Snap::Switch:
        return isOn(value) ? 1.0f : 0.0f;
    case Snap::InvertedSteps:
        return 1.0f - fromStep(toStep(1.0f - value, positions, 0), positions, 0);
    }
    return value;
}

void formatParameterDisplay(int index, float value, const DisplayContext& context, char* text)
{
    const ParameterDescriptor& d = row(index).shape.descriptor;
    const int first = static_cast<int>(d.minimum);
    const float shown = mapRange(value, d.minimum, d.maximum);
    text[0] = '\0';
    switch (d.kind) {
    case ParameterKind::Knob:
        std::snprintf(text, kDisplayTextSize, "%5.2f", shown);
        break;
    case ParameterKind::Bipolar:
        formatSigned(text, " 0.00", "+%5.2f", "-%5.2f", shown);
        break;
    case ParameterKind::Pan:
        formatSigned(text, "CENTER", "R%3.2f", "L%3.2f", shown);
        break;
    case ParameterKind::Range12:
    case ParameterKind::Range150:
    case ParameterKind::Tempo:
        std::snprintf(text, kDisplayTextSize, "%4.*f", d.width, shown);
        break;
    case ParameterKind::Count:
        std::snprintf(text, kDisplayTextSize, "%0*d", d.width, toStep(value, d.positions, first));
        break;
    case ParameterKind::InvertedCount:
        std::snprintf(text, kDisplayTextSize, "%0*d", d.width, toStep(1.0f - value, d.positions, first));
        break;
    case ParameterKind::SignedCount: {
        const int step = toStep(value, d.positions, first);
        std::snprintf(text, kDisplayTextSize, step >= 0 ? "+%0*d" : "-%0*d", d.width, step >= 0 ? step : -step);
        break;
    }
    case ParameterKind::Selector:
        std::snprintf(text, kDisplayTextSize, "%s", d.texts[toStep(value, d.positions, 0)]);
        break;
    case ParameterKind::Switch:
        std::snprintf(text, kDisplayTextSize, "%s", isOn(value) ? "ON" : "OFF");
        break;
    case ParameterKind::ModSource:
        std::snprintf(text, kDisplayTextSize, "%s", sourceName(toStep(value, d.positions, 0), context));
        break;
    case ParameterKind::None:
    case ParameterKind::CompareTrigger:
    case ParameterKind::ExclusionChannel:
        break;
    }
}

void hostParameterName(int index, float fxModeValue, char* text)
{
    const ParameterInfo& info = row(index).info;
    if (index == kParamFxSpeed && toStep(fxModeValue, 4, 0) == kFxModeEnsemble) {
        std::snprintf(text, kHostNameSize, "%s", "FX INTENSITY");
    } else if (isHidden(info)) {
        // The host sees an empty name; the hidden name follows the zero byte.
        text[0] = '\0';
        std::snprintf(text + 1, kHostNameSize - 1, "%.*s", kNameLength - 1, info.name + 1);
    } else {
        std::snprintf(text, kHostNameSize, "%.*s", kNameLength, info.name);
    }
}

const char* editorParameterName(int index)
{
    const ParameterInfo& info = row(index).info;
    return isHidden(info) ? info.name + 1 : info.name;
}

} // namespace sorrel
