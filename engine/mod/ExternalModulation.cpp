#include "engine/mod/ExternalModulation.h"

#include <array>

#include "engine/core/ControlBank.h"
#include "engine/core/Settings.h"

namespace sorrel::engine {

namespace {

using Bank = ControlBank;

// How strongly a source drives a voice: one weight for pulse width, cutoff
// and MG level, another for the VCA gain.
struct Weights {
    float shared;
    float vca;
};

Weights noWeights(float, int)
{
    return {0.0f, 0.0f};
}

Weights velocityWeights(float velocity, int)
{
    return {2.0f * (velocity - 0.5f), velocity * velocity - 0.5f};
}

Weights keyTrackWeights(float, int note)
{
    // -0.5 below the keyboard's bottom to +0.5 at its top.
    const float h = (static_cast<float>(note) + 3.5f) / 127.0f - 0.5f;
    return {2.0f * h, 4.0f * h};
}

using WeightsOf = Weights (*)(float velocity, int note);

// Indexed by source; the global sources (3 and above) have no per-voice part.
constexpr std::array<WeightsOf, 9> kSources{
    noWeights, velocityWeights, keyTrackWeights, noWeights, noWeights,
    noWeights, noWeights,       noWeights,       noWeights,
};

struct AmountEntries {
    Bank::Entry pulseWidth;
    Bank::Entry cutoff;
    Bank::Entry mgLevel;
    Bank::Entry vcaGain;
};

constexpr std::array<AmountEntries, 2> kAmounts{{
    {Bank::kExtMod1PulseWidth, Bank::kExtMod1Cutoff, Bank::kExtMod1MgLevel, Bank::kExtMod1VcaGain},
    {Bank::kExtMod2PulseWidth, Bank::kExtMod2Cutoff, Bank::kExtMod2MgLevel, Bank::kExtMod2VcaGain},
}};

// The amount entries rest at these values, which mean no modulation.
constexpr float kNeutralPulseWidthAmount = 2048.0f;
constexpr float kNeutralCutoffAmount = 256.0f;
constexpr float kNeutralAmount = 2.0f;

} // namespace

ExternalModulation::ExternalModulation(const Settings& settings, const ControlBank& controls)
    : settings_(settings), controls_(controls)
{
}

ExternalModulationOffsets ExternalModulation::voiceOffsets(int note, float velocity) const
{
    static_assert(kAmounts.size() == Settings::kExtModInputs);
    ExternalModulationOffsets offsets;
    for (int input = 0; input < Settings::kExtModInputs; ++input) {
        const int source = settings_.extModSource[input];
        if (source < 0 || source >= static_cast<int>(kSources.size())) {
            continue;
        }
        const Weights w = kSources[source](velocity, note);
        const AmountEntries& amount = kAmounts[input];
        offsets.pulseWidth += w.shared * (controls_.current(amount.pulseWidth) - kNeutralPulseWidthAmount);
        offsets.cutoff += w.shared * (controls_.current(amount.cutoff) - kNeutralCutoffAmount);
        offsets.mgLevel += w.shared * (controls_.current(amount.mgLevel) - kNeutralAmount);
        offsets.vcaGain += w.vca * (controls_.current(amount.vcaGain) - kNeutralAmount);
    }
    return offsets;
}

} // namespace sorrel::engine
