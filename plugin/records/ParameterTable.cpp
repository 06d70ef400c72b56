/*
 * Builds the 96-row parameter table at compile time from a list of entries and a list of index
 * gaps, and answers every lookup, quantisation and formatting call from it. Each entry pairs a
 * ParameterInfo with a Shape, which small constexpr helpers build by fixing the descriptor's
 * range, positions, text table, width and snap rule. buildTable places entries and gap rows by
 * index and fails on any index given twice or left out. Every public function reads through row(),
 * which turns indices outside the table into an empty hidden row. Values are converted with
 * toStep, fromStep and mapRange.
 */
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
// Longest visible host name. A hidden name gets one character fewer, because its first byte is the
// zero.
constexpr int kNameLength = kHostNameSize - 1;
// Position of "Ensemble" in kFxModeTexts, counted from 0.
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
    Snap snap = Snap::Unchanged;
};

// What the table holds at each index: the host-facing info and the shape that drives snapping and
// display.
struct ParameterRow {
    ParameterInfo info;
    Shape shape;
};

// Counts the characters before the zero byte during constant evaluation, so selectorSnapping can
// size entry widths while kEntries is being initialised.
constexpr int textLength(const char* text)
{
    int length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

constexpr Shape knob(int offset)
{
    // Continuous, since positions stays 0. The width of 2 is the number of decimals
    // parameterValueToText prints, for example 0.5 → "5.00".
    return {{.kind = ParameterKind::Knob, .offset = offset, .minimum = 0.0f, .maximum = 10.0f, .width = 2}};
}

constexpr Shape bipolar(int offset)
{
    // Shown from -5 to +5, so the value 0.5 maps to exactly 0, which formatSigned shows as "
    // 0.00".
    return {{.kind = ParameterKind::Bipolar, .offset = offset, .minimum = -5.0f, .maximum = 5.0f, .width = 2}};
}

constexpr Shape pan(int offset)
{
    return {{.kind = ParameterKind::Pan, .offset = offset, .minimum = -5.0f, .maximum = 5.0f, .width = 2}};
}

// A continuous value shown as mapRange (x, minimum, maximum) with the given decimals.
constexpr Shape range(ParameterKind kind, int offset, float minimum, float maximum, int decimals)
{
    // Here width means decimals. Tempo uses 1, so 0.5 → 380 × 0.5 + 20 = 210.0.
    return {{.kind = kind, .offset = offset, .minimum = minimum, .maximum = maximum, .width = decimals}};
}

constexpr Shape onOff(int offset)
{
    // A width of 3 is the length of "OFF". The maximum of 1 makes mapRange return the value
    // itself.
    return {.descriptor = {.kind = ParameterKind::Switch, .offset = offset, .maximum = 1.0f, .positions = 2, .width = 3},
            .snap = Snap::Switch};
}

template <std::size_t N>
constexpr Shape selectorSnapping(int offset, const char* const (&texts)[N], Snap snap)
{
    // Entry width is the longest text, so findEntry compares that many characters. For example,
    // kVcaModeTexts gives 4 and kFxModeTexts gives 8.
    int width = 0;
    for (const char* text : texts)
        width = std::max(width, textLength(text));
    // Minimum stays 0 and maximum is positions - 1, so parameterInUnits returns the position
    // number, for example 0..2 for three texts.
    const int positions = static_cast<int>(N);
    return {.descriptor = {.kind = ParameterKind::Selector,
                           .offset = offset,
                           .maximum = static_cast<float>(positions - 1),
                           .positions = positions,
                           .texts = texts,
                           .width = width},
            .snap = snap};
}

template <std::size_t N>
constexpr Shape selector(int offset, const char* const (&texts)[N])
{
    return selectorSnapping(offset, texts, Snap::Steps);
}

template <std::size_t N>
constexpr Shape switchWithTexts(int offset, const char* const (&texts)[N])
{
    // Snap::Switch only stores 0 or 1. With two positions these are exactly fromStep(0, 2, 0) and
    // fromStep(1, 2, 0), so the stored value always names one of the two texts.
    static_assert(N == 2);
    return selectorSnapping(offset, texts, Snap::Switch);
}

// positions whole numbers from first; shown with two digits.
constexpr Shape count(ParameterKind kind, int offset, int first, int positions, Snap snap)
{
    // Minimum and maximum are the first and last whole numbers. Transpose gives -24 and -24 + 49 -
    // 1 = 24, and parameterStep truncates the minimum back to the first number.
    return {.descriptor = {.kind = kind,
                           .offset = offset,
                           .minimum = static_cast<float>(first),
                           .maximum = static_cast<float>(first + positions - 1),
                           .positions = positions,
                           .width = 2},
            .snap = snap};
}

// Nine sources numbered 0..8. For example, Ext.Mod.1's default of 0.125 gives 9 × 0.125 - 1/18 ≈
// 1.07, which is step 1, "Velocity". Ext.Mod.2's 0.625 gives ≈ 5.57, which is step 5, the first
// assignable controller.
constexpr Shape modSource(int offset)
{
    return count(ParameterKind::ModSource, offset, 0, 9, Snap::Steps);
}

// Stored and saved, but neither shown nor given to the engine.
constexpr Shape storedOnly(int offset)
{
    // Kind None gives an empty display and no text form. The offset still gives the value its
    // place in the program record.
    return {{.kind = ParameterKind::None, .offset = offset, .maximum = 1.0f}};
}

// Offset 0 means the trigger has no place in the program record.
constexpr Shape kCompareTriggerShape{{.kind = ParameterKind::CompareTrigger, .maximum = 1.0f}};

constexpr Shape kNoShape{};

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
// Equals the number of kFixedSourceNames. Sources from here up index
// DisplayContext::assignableControllers from 0.
constexpr int kFirstAssignableSource = 5;

using C = ParameterChange;
using K = ParameterKind;

// One table row together with the index it belongs at. buildTable places rows by this index, not
// by position in kEntries.
struct Entry {
    int index;
    ParameterInfo info;
    Shape shape;
};

// Every parameter that exists; indices missing here are empty rows (see kGaps).
constexpr Entry kEntries[] = {
    {.index = kParamVolume,
     .info = {.name = "Volume", .engineInput = engine::kInputVolume, .defaultValue = 1.0f},
     .shape = knob(48)},
    {.index = kParamTune,
     .info = {.name = "Tune", .engineInput = engine::kInputTune, .defaultValue = 0.5f},
     .shape = bipolar(52)},
    {.index = kParamVcoOctave,
     .info = {.name = "VCO Octave", .engineInput = engine::kInputVcoOctave, .defaultValue = 0.5f},
     .shape = selector(56, kOctaveTexts)},
    {.index = kParamVcoWaveForm,
     .info = {.name = "VCO Wave Form", .engineInput = engine::kInputWaveForm},
     .shape = selector(60, kWaveFormTexts)},
    {.index = kParamVcoPwmAdjust,
     .info = {.name = "VCO PWM Adjust", .engineInput = engine::kInputPwmAdjust},
     .shape = knob(68)},
    {.index = kParamVcoPwmSpeed,
     .info = {.name = "VCO PWM Speed", .engineInput = engine::kInputPwmSpeed},
     .shape = knob(72)},
    {.index = kParamVcoSubOsc,
     .info = {.name = "VCO Sub Osc", .engineInput = engine::kInputSubOsc, .defaultValue = 1.0f},
     .shape = selector(64, kSubOscTexts)},
    {.index = kParamVcfCutoff,
     .info = {.name = "VCF Cutoff", .engineInput = engine::kInputCutoff, .defaultValue = 1.0f},
     .shape = knob(76)},
    {.index = kParamVcfResonance,
     .info = {.name = "VCF Resonance", .engineInput = engine::kInputResonance},
     .shape = knob(80)},
    {.index = kParamVcfEgIntensity,
     .info = {.name = "VCF EG Intensity", .engineInput = engine::kInputEgIntensity, .defaultValue = 0.5f},
     .shape = bipolar(84)},
    {.index = kParamVcfKbdTrack,
     .info = {.name = "VCF Kbd Track", .label = "%", .engineInput = engine::kInputKbdTrack},
     .shape = range(K::Range150, 88, 0.0f, 150.0f, 1)},
    {.index = kParamVcaMode,
     .info = {.name = "VCA Mode", .engineInput = engine::kInputVcaMode, .defaultValue = 1.0f},
     .shape = switchWithTexts(92, kVcaModeTexts)},
    {.index = kParamVcaAttenuator,
     .info = {.name = "VCA Attenuator", .label = "dB", .engineInput = engine::kInputVcaAttenuator, .defaultValue = 0.5f},
     .shape = selector(96, kAttenuatorTexts)},
    {.index = kParamArpeggio,
     .info = {.name = "Arpeggio", .engineInput = engine::kInputArpeggio, .change = C::Arpeggio},
     .shape = onOff(100)},
    {.index = kParamArpSpeed,
     .info = {.name = "Arp Speed", .engineInput = engine::kInputArpSpeed, .defaultValue = 0.4f},
     .shape = knob(104)},
    {.index = kParamArpRange,
     .info = {.name = "Arp Range", .engineInput = engine::kInputArpRange},
     .shape = selector(108, kArpRangeTexts)},
    {.index = kParamArpMode,
     .info = {.name = "Arp Mode", .engineInput = engine::kInputArpMode, .defaultValue = 1.0f},
     .shape = selector(112, kArpModeTexts)},
    {.index = kParamArpLatch,
     .info = {.name = "Arp Latch", .engineInput = engine::kInputArpLatch},
     .shape = onOff(116)},
    {.index = kParamOutputSwitch,
     .info = {.name = "Output Switch", .hidden = true, .automatable = false, .engineInput = engine::kInputOutputSwitch, .defaultValue = 1.0f},
     .shape = selector(120, kOutputSwitchTexts)},
    {.index = kParamPitchBendRange,
     .info = {.name = "Pitch Bend Range", .engineInput = engine::kInputPitchBendRange, .defaultValue = 1.0f / 6.0f},
     .shape = range(K::Range12, 124, 0.0f, 12.0f, 2)},
    {.index = kParamMgFrequency,
     .info = {.name = "MG Frequency", .engineInput = engine::kInputMgFrequency, .defaultValue = 0.66667f},
     .shape = knob(128)},
    {.index = kParamMgDelayTime,
     .info = {.name = "MG Delay Time", .engineInput = engine::kInputMgDelay},
     .shape = knob(132)},
    {.index = kParamMgLevel,
     .info = {.name = "MG Level", .engineInput = engine::kInputMgLevel},
     .shape = knob(136)},
    {.index = kParamMgDestination,
     .info = {.name = "MG Destination", .engineInput = engine::kInputMgDestination, .defaultValue = 1.0f},
     .shape = selector(140, kMgDestinationTexts)},
    {.index = kParamEgAttack,
     .info = {.name = "EG Attack", .engineInput = engine::kInputEgAttack},
     .shape = knob(144)},
    {.index = kParamEgDecay,
     .info = {.name = "EG Decay", .engineInput = engine::kInputEgDecay, .defaultValue = 0.5f},
     .shape = knob(148)},
    {.index = kParamEgSustain,
     .info = {.name = "EG Sustain", .engineInput = engine::kInputEgSustain, .defaultValue = 1.0f},
     .shape = knob(152)},
    {.index = kParamEgRelease,
     .info = {.name = "EG Release", .engineInput = engine::kInputEgRelease},
     .shape = knob(156)},
    {.index = kParamFxMode,
     .info = {.name = "FX Mode", .engineInput = engine::kInputFxMode},
     .shape = selector(160, kFxModeTexts)},
    {.index = kParamFxSpeed,
     .info = {.name = "FX Speed", .engineInput = engine::kInputFxSpeed},
     .shape = knob(164)},
    {.index = kParamPitchBend,
     .info = {.name = "Pitch Bend", .hidden = true, .automatable = false, .engineInput = engine::kInputPitchBend, .defaultValue = 0.5f},
     .shape = bipolar(168)},
    {.index = kParamModulation,
     .info = {.name = "Modulation", .hidden = true, .automatable = false, .engineInput = engine::kInputModulation},
     .shape = knob(172)},
    {.index = kParamHold,
     .info = {.name = "Hold", .engineInput = engine::kInputHold, .change = C::Hold},
     .shape = onOff(176)},
    // The engine input of Key Assign depends on the mode chosen (41 to 43).
    {.index = kParamKeyAssign,
     .info = {.name = "Key Assign", .hidden = true, .automatable = false, .change = C::KeyAssign, .defaultValue = 1.0f},
     .shape = selector(180, kKeyAssignTexts)},
    {.index = kParamFxSpread,
     .info = {.name = "FX Spread", .engineInput = engine::kInputFxSpread},
     .shape = knob(224)},
    {.index = kParamPan,
     .info = {.name = "Pan", .engineInput = engine::kInputPan, .defaultValue = 0.5f},
     .shape = pan(228)},
    {.index = kParamTempo,
     .info = {.name = "Tempo", .automatable = false, .change = C::Tempo, .defaultValue = 124.0f / 380.0f},
     .shape = range(K::Tempo, 232, 20.0f, 400.0f, 1)},
    {.index = kParamMidiSync,
     .info = {.name = "MIDI Sync", .automatable = false, .change = C::MidiSync, .defaultValue = 1.0f},
     .shape = onOff(236)},
    {.index = kParamTranspose,
     .info = {.name = "Transpose", .engineInput = engine::kInputTranspose, .defaultValue = 0.5f},
     .shape = count(K::SignedCount, 240, -24, 49, Snap::Steps)},
    {.index = kParamPitchFine,
     .info = {.name = "Pitch Fine", .automatable = false, .change = C::StoreOnly, .defaultValue = 0.5f},
     .shape = storedOnly(244)},
    {.index = kParamAnalog,
     .info = {.name = "Analog", .engineInput = engine::kInputAnalog, .defaultValue = 0.05f},
     .shape = knob(248)},
    {.index = kParamUnisonDetune,
     .info = {.name = "Unison Detune", .engineInput = engine::kInputUnisonDetune, .defaultValue = 0.3f},
     .shape = knob(252)},
    {.index = kParamMgKeySync,
     .info = {.name = "MG Key Sync", .change = C::StoreOnly},
     .shape = onOff(256)},
    {.index = kParamMgTempoSync,
     .info = {.name = "MG Tempo Sync", .change = C::MgTempoSync},
     .shape = onOff(260)},
    {.index = kParamMgBaseNote,
     .info = {.name = "MG Base Note", .change = C::MgRate, .defaultValue = 3.0f / 9.0f},
     .shape = selector(264, kBaseNoteTexts)},
    {.index = kParamMgTimes,
     .info = {.name = "MG Times", .change = C::MgRate, .defaultValue = 1.0f},
     .shape = count(K::InvertedCount, 268, 1, 16, Snap::InvertedSteps)},
    {.index = kParamArpKeySync,
     .info = {.name = "Arp Key Sync", .change = C::StoreOnly},
     .shape = onOff(272)},
    {.index = kParamArpTempoSync,
     .info = {.name = "Arp Tempo Sync", .change = C::ArpTempoSync, .defaultValue = 1.0f},
     .shape = onOff(276)},
    {.index = kParamArpBaseNote,
     .info = {.name = "Arp Base Note", .change = C::ArpRate, .defaultValue = 7.0f / 9.0f},
     .shape = selector(280, kBaseNoteTexts)},
    {.index = kParamArpTimes,
     .info = {.name = "Arp Times", .change = C::ArpRate, .defaultValue = 1.0f},
     .shape = count(K::InvertedCount, 284, 1, 16, Snap::InvertedSteps)},
    {.index = kParamExtMod1VcoPw,
     .info = {.name = "Ext.Mod.1 > VCO PW", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod1PulseWidth, .defaultValue = 0.5f},
     .shape = bipolar(288)},
    {.index = kParamExtMod1VcfCutoff,
     .info = {.name = "Ext.Mod.1 > VCF Cutoff", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod1Cutoff, .defaultValue = 0.5f},
     .shape = bipolar(292)},
    {.index = kParamExtMod1MgLevel,
     .info = {.name = "Ext.Mod.1 > MG Level", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod1MgLevel, .defaultValue = 0.5f},
     .shape = bipolar(296)},
    {.index = kParamExtMod1VcaGain,
     .info = {.name = "Ext.Mod.1 > VCA Gain", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod1VcaGain, .defaultValue = 0.5f},
     .shape = bipolar(300)},
    {.index = kParamExtMod2VcoPw,
     .info = {.name = "Ext.Mod.2 > VCO PW", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod2PulseWidth, .defaultValue = 0.5f},
     .shape = bipolar(304)},
    {.index = kParamExtMod2VcfCutoff,
     .info = {.name = "Ext.Mod.2 > VCF Cutoff", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod2Cutoff, .defaultValue = 0.5f},
     .shape = bipolar(308)},
    {.index = kParamExtMod2MgLevel,
     .info = {.name = "Ext.Mod.2 > MG Level", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod2MgLevel, .defaultValue = 0.5f},
     .shape = bipolar(312)},
    {.index = kParamExtMod2VcaGain,
     .info = {.name = "Ext.Mod.2 > VCA Gain", .hidden = true, .automatable = false, .engineInput = engine::kInputExtMod2VcaGain, .defaultValue = 0.5f},
     .shape = bipolar(316)},
    {.index = kParamVoicesTotal,
     .info = {.name = "Voices Total", .hidden = true, .automatable = false, .engineInput = engine::kInputVoicesTotal, .change = C::VoicesTotal, .defaultValue = 5.0f / 31.0f},
     .shape = count(K::Count, 320, 1, 32, Snap::Steps)},
    {.index = kParamVoicesUnison,
     .info = {.name = "Voices Unison", .hidden = true, .automatable = false, .engineInput = engine::kInputVoicesUnison, .change = C::VoicesUnison},
     .shape = count(K::Count, 324, 1, 16, Snap::Steps)},
    {.index = kParamExtMod1Source,
     .info = {.name = "Ext.Mod.1 Source", .hidden = true, .automatable = false, .change = C::ExtMod1Source, .defaultValue = 0.125f},
     .shape = modSource(328)},
    {.index = kParamExtMod2Source,
     .info = {.name = "Ext.Mod.2 Source", .hidden = true, .automatable = false, .change = C::ExtMod2Source, .defaultValue = 0.625f},
     .shape = modSource(332)},
    {.index = kParamUnisonSpread,
     .info = {.name = "Unison Spread", .engineInput = engine::kInputUnisonSpread},
     .shape = knob(336)},
    {.index = kParamVibratoInt,
     .info = {.name = "Vibrato Int", .engineInput = engine::kInputVibratoInt, .defaultValue = 1.0f},
     .shape = knob(340)},
    // Hidden controls for one host: a compare-buffer trigger and the controller exclusion
    // channel (17 positions from -1); neither is stored in the program.
    {.index = kParamCompareTrigger,
     .info = {.hidden = true, .change = C::CompareTrigger},
     .shape = kCompareTriggerShape},
    {.index = kParamExclusionChannel,
     .info = {.hidden = true, .change = C::ExclusionChannel},
     .shape = count(K::ExclusionChannel, 0, -1, 17, Snap::Steps)},
};

// An inclusive range of indices that get empty rows.
struct Gap {
    int first;
    int last;
    bool automatable;
};

// Both bounds count, so 34..47 gives fourteen automatable rows and 78..93 gives sixteen that are
// not automatable.
constexpr Gap kGaps[] = {{.first = 34, .last = 47, .automatable = true},
                         {.first = 78, .last = 93, .automatable = false}};

// Empty name, hidden, no engine input and Change Nothing. The shape has kind None, so display and
// text conversion produce nothing.
constexpr ParameterRow gapRow(bool automatable)
{
    return {.info = {.hidden = true, .automatable = automatable, .change = C::Nothing}, .shape = kNoShape};
}

// Runs in constant evaluation for kTable, so a throw makes the initialiser ill-formed: a duplicate
// or a missing index stops the build. Entries are placed before gaps, so a gap that overlaps an
// entry trips the duplicate check.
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
        fill(entry.index, {.info = entry.info, .shape = entry.shape});
    for (const Gap& gap : kGaps) {
        for (int index = gap.first; index <= gap.last; ++index)
            fill(index, gapRow(gap.automatable));
    }
    // Every index from 0 to kParameterCount - 1 must have come from exactly one entry or gap.
    for (bool isFilled : filled) {
        if (!isFilled)
            throw "parameter index missing";
    }
    return rows;
}

constexpr std::array<ParameterRow, kParameterCount> kTable = buildTable();

// Same contents as a non-automatable gap row, returned for indices outside the table.
constexpr ParameterRow kOutsideRow = gapRow(false);

// Lets every accessor accept any int. An index such as -1 or 96 reads the empty hidden row instead
// of indexing outside kTable.
const ParameterRow& row(int index)
{
    return index >= 0 && index < kParameterCount ? kTable[index] : kOutsideRow;
}

// The short name of the controller behind an assignable source; unusable numbers read "No Assign".
const char* sourceName(int source, const DisplayContext& context)
{
    // Callers pass toStep results, which for ModSource lie in 0..8. Sources 0..4 name fixed
    // sources, and 5..8 read the four assignable controllers.
    if (source < kFirstAssignableSource)
        return kFixedSourceNames[source];
    const int controller = context.assignableControllers[source - kFirstAssignableSource];
    // Controller numbers outside 0..95 are shown under the no-assign controller's name.
    return shortControllerName(controller >= 0 && controller <= 95 ? controller : kNoAssignController);
}

// Prints the magnitude after the sign prefix. For example, Bipolar 0.3 maps to -2, which prints
// through "-%5.2f" as "- 2.00". Only an exact zero uses the zero text.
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

// Out-of-range indices get kOutsideRow's info, with an empty name and change Nothing.
const ParameterInfo& parameterInfo(int index) { return row(index).info; }

const ParameterDescriptor& parameterDescriptor(int index) { return row(index).shape.descriptor; }

// Meant for stepped parameters, whose positions are non-zero. Voices Total's default of 5/31 gives
// 32 × 0.161 - 1/64 ≈ 5.15, which is step 5, so 1 + 5 = 6 voices.
int parameterStep(int index, float value)
{
    const ParameterDescriptor& d = parameterDescriptor(index);
    const int first = static_cast<int>(d.minimum);
    // The Times counts run against the value: MG Times at value 1 is step 1, and at value 0 it is
    // step 16.
    if (d.kind == ParameterKind::InvertedCount)
        return toStep(1.0f - value, d.positions, first);
    return toStep(value, d.positions, first);
}

// fromStep clamps the step, so a step past either end returns that end's value. For Voices Total,
// step 40 gives 1.0 and step 0 gives 0.0.
float parameterStepValue(int index, int step)
{
    const ParameterDescriptor& d = parameterDescriptor(index);
    const int first = static_cast<int>(d.minimum);
    if (d.kind == ParameterKind::InvertedCount)
        return 1.0f - fromStep(step, d.positions, first);
    return fromStep(step, d.positions, first);
}

// Tempo's default of 124/380 gives 380 × 124/380 + 20 = 144.
float parameterInUnits(int index, float value)
{
    const ParameterDescriptor& d = parameterDescriptor(index);
    return mapRange(value, d.minimum, d.maximum);
}

// Chooses the rule from the shape's snap, not from its kind, so VCA Mode's two-text selector snaps
// like a switch.
float quantiseParameter(int index, float value)
{
    const Shape& shape = row(index).shape;
    const int positions = shape.descriptor.positions;
    switch (shape.snap) {
    case Snap::Unchanged:
        return value;
    case Snap::Steps:
        // For example, for VCO Octave (three positions), 0.6 gives 3 × 0.6 - 1/6 ≈ 1.63, which is
        // position 1 and stores 0.5.
        return fromStep(toStep(value, positions, 0), positions, 0);
    case Snap::Switch:
        return isOn(value) ? 1.0f : 0.0f;
    case Snap::InvertedSteps:
        // For MG Times (16 positions), 0.97 inverts to 0.03, gives 16 × 0.03 - 1/32 ≈ 0.45, which
        // is position 0, and stores 1.0.
        return 1.0f - fromStep(toStep(1.0f - value, positions, 0), positions, 0);
    }
    // Reached only for a Snap value outside the enumerators.
    return value;
}

// Writes at most kDisplayTextSize bytes into text. The format comes from the descriptor's kind,
// while some texts also need the value in units.
void formatParameterDisplay(int index, float value, const DisplayContext& context, char* text)
{
    const ParameterDescriptor& d = row(index).shape.descriptor;
    const int first = static_cast<int>(d.minimum);
    const float shown = mapRange(value, d.minimum, d.maximum);
    // Kinds that print nothing leave this empty string.
    text[0] = '\0';
    switch (d.kind) {
    case ParameterKind::Knob:
        // For example, 0.5 prints " 5.00".
        std::snprintf(text, kDisplayTextSize, "%5.2f", shown);
        break;
    case ParameterKind::Bipolar:
        formatSigned(text, " 0.00", "+%5.2f", "-%5.2f", shown);
        break;
    case ParameterKind::Pan:
        // For example, 0.75 maps to 2.5 and prints "R2.50". Exactly 0.5 prints "CENTER".
        formatSigned(text, "CENTER", "R%3.2f", "L%3.2f", shown);
        break;
    case ParameterKind::Range12:
    case ParameterKind::Range150:
    case ParameterKind::Tempo:
        // Width is the decimal count: Pitch Bend Range's default shows " 2.00" and Tempo's default
        // shows "144.0".
        std::snprintf(text, kDisplayTextSize, "%4.*f", d.width, shown);
        break;
    case ParameterKind::Count:
        // Two digits with leading zeros, for example "06" for six voices.
        std::snprintf(text, kDisplayTextSize, "%0*d", d.width, toStep(value, d.positions, first));
        break;
    case ParameterKind::InvertedCount:
        std::snprintf(text, kDisplayTextSize, "%0*d", d.width, toStep(1.0f - value, d.positions, first));
        break;
    case ParameterKind::SignedCount: {
        const int step = toStep(value, d.positions, first);
        // The sign is printed apart from the zero-padded magnitude. For Transpose, 0.5 gives 49 ×
        // 0.5 - 1/98 ≈ 24.49, which is step 24, so -24 + 24 = 0 prints "+00".
        std::snprintf(text, kDisplayTextSize, step >= 0 ? "+%0*d" : "-%0*d", d.width, step >= 0 ? step : -step);
        break;
    }
    case ParameterKind::Selector:
        // Selectors count from 0, and toStep keeps the position inside the text table.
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
        // These kinds have no host display. ExclusionChannel still has a plain-text form in
        // parameterValueToText.
        break;
    }
}

// Writes at most kHostNameSize bytes into text. fxModeValue is only read for FX Speed.
void hostParameterName(int index, float fxModeValue, char* text)
{
    const ParameterInfo& info = row(index).info;
    // The Ensemble position is reached from fxModeValue 0.78125 upward, where 4x - 0.125 reaches
    // 3.
    if (index == kParamFxSpeed && toStep(fxModeValue, 4, 0) == kFxModeEnsemble) {
        std::snprintf(text, kHostNameSize, "%s", "FX INTENSITY");
    } else if (info.hidden) {
        // The host sees an empty name; the hidden name follows the zero byte.
        text[0] = '\0';
        // The layout is a zero byte, up to 22 name characters and a terminating zero, which fills
        // the 24 bytes. Gap rows give two zero bytes.
        std::snprintf(text + 1, kHostNameSize - 1, "%.*s", kNameLength - 1, info.name);
    } else {
        // Names longer than 23 characters are cut so the zero still fits.
        std::snprintf(text, kHostNameSize, "%.*s", kNameLength, info.name);
    }
}

// Unlike hostParameterName, this returns hidden names as well. Gap and outside rows give an empty
// string.
const char* editorParameterName(int index) { return row(index).info.name; }

} // namespace sorrel
