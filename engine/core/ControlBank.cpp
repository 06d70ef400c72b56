#include "engine/core/ControlBank.h"

#include <algorithm>
#include <cstring>

#include "engine/core/LaneVector.h"

namespace sorrel::engine {

namespace {

constexpr float kTargetScale = 0.01f;
constexpr float kPole = 0.99f;
// Keeps pulse widths away from zero at the top of the knob.
constexpr float kWidthLimit = 0.99999f;

using Formula = float (*)(float x, float sampleRate);

// The value an entry settles at for handler input x, and the input whose
// value the entry rests at after the voice layout is initialised.
struct Rule {
    Formula settle;
    float restInput;
};

template <int Scale>
float scaledAboveOne(float x, float)
{
    return Scale * (x + 1.0f);
}

float pulseWidth(float x, float)
{
    return 1024.0f * (1.0f - std::min(x, kWidthLimit));
}

float kbdTrack(float x, float)
{
    // A narrow window near 2/3 of the knob snaps to exactly 2.5.
    if (x > 0.6651f && x < 0.667f) {
        return 2.5f;
    }
    return 1.5f * (x + 1.0f);
}

float plain(float x, float)
{
    return x;
}

float ensembleRate(float x, float sampleRate)
{
    return 0.0128f * sampleRate * (0.125f + 0.375f * x);
}

float squaredAboveOne(float x, float)
{
    return x * x + 1.0f;
}

float extModPulseWidth(float x, float)
{
    return 1024.0f * (3.0f - 2.0f * std::min(x, kWidthLimit));
}

float extModCutoff(float x, float)
{
    return 128.0f * (2.0f * x + 1.0f);
}

float extModAmount(float x, float)
{
    return 2.0f * x + 1.0f;
}

float pan(float x, float)
{
    return 2.0f * x;
}

constexpr float kLow = 0.0f;
constexpr float kMiddle = 0.5f;
constexpr float kHigh = 1.0f;

constexpr std::array<Rule, ControlBank::kCount> kRules{{
    {scaledAboveOne<1>, kLow},      // MG Level
    {scaledAboveOne<2>, kMiddle},   // Pitch Bend
    {scaledAboveOne<2>, kLow},      // Modulation wheel
    {scaledAboveOne<1>, kLow},      // Vibrato Int
    {scaledAboveOne<2>, kMiddle},   // Tune
    {scaledAboveOne<12>, kLow},     // Pitch Bend Range
    {pulseWidth, kLow},             // pulse width
    {scaledAboveOne<128>, kLow},    // VCF Cutoff
    {scaledAboveOne<6>, kLow},      // VCF Resonance
    {scaledAboveOne<210>, kMiddle}, // VCF EG Intensity
    {kbdTrack, kLow},               // VCF Kbd Track
    {scaledAboveOne<1>, kLow},      // EG Sustain, input is the sustain level
    {plain, kHigh},                 // VCA Attenuator, input is the gain
    {ensembleRate, kLow},           // ensemble rate
    {squaredAboveOne, kLow},        // FX Spread
    {scaledAboveOne<1>, kLow},      // Volume
    {extModPulseWidth, kMiddle},    // Ext.Mod.1 > VCO PW
    {extModCutoff, kMiddle},        // Ext.Mod.1 > VCF Cutoff
    {extModAmount, kMiddle},        // Ext.Mod.1 > MG Level
    {extModAmount, kMiddle},        // Ext.Mod.1 > VCA Gain
    {extModPulseWidth, kMiddle},    // Ext.Mod.2 > VCO PW
    {extModCutoff, kMiddle},        // Ext.Mod.2 > VCF Cutoff
    {extModAmount, kMiddle},        // Ext.Mod.2 > MG Level
    {extModAmount, kMiddle},        // Ext.Mod.2 > VCA Gain
    {scaledAboveOne<1>, kLow},      // Unison Spread
    {pan, kMiddle},                 // Pan
    {scaledAboveOne<1>, kMiddle},   // external input 1, neutral at 0.5
    {scaledAboveOne<1>, kMiddle},   // external input 2
}};

} // namespace

ControlBank::ControlBank()
{
    setSampleRate(sampleRate_);
}

void ControlBank::setSampleRate(float sampleRate)
{
    sampleRate_ = sampleRate;
    for (int i = 0; i < kCount; ++i) {
        rest_[i] = restValue(static_cast<Entry>(i));
    }
}

void ControlBank::setTarget(Entry entry, float x)
{
    settle_[entry] = kRules[entry].settle(x, sampleRate_);
    target_[entry] = kTargetScale * settle_[entry];
    settled_ = false;
}

void ControlBank::smooth()
{
    if (settled_) {
        return;
    }
    // Lanes already on their value before this step hold it exactly after it.
    LaneInts allThere = ~LaneInts{};
    for (int i = 0; i < kPadded; i += 4) {
        LaneFloats current;
        LaneFloats target;
        LaneFloats settle;
        std::memcpy(&current, &current_[i], sizeof current);
        std::memcpy(&target, &target_[i], sizeof target);
        std::memcpy(&settle, &settle_[i], sizeof settle);
        const LaneFloats next = kPole * current + target;
        // Once there, an entry stays: the step itself may round off the value.
        const LaneInts there = current == settle;
        allThere &= there;
        const LaneInts arrived = (next == current) | there;
        const LaneFloats result = arrived ? settle : next;
        std::memcpy(&current_[i], &result, sizeof result);
    }
    settled_ = allLanes(allThere);
}

void ControlBank::rest(Entry entry)
{
    current_[entry] = rest_[entry];
    settled_ = false;
}

void ControlBank::restAll()
{
    for (int i = 0; i < kCount; ++i) {
        rest(static_cast<Entry>(i));
    }
}

float ControlBank::restValue(Entry entry) const
{
    const Rule& rule = kRules[entry];
    return rule.settle(rule.restInput, sampleRate_);
}

} // namespace sorrel::engine
