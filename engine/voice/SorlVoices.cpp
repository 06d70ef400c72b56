/*
 * Keeps each voice's envelope state and note in its group lane. Start begins a note on an idle
 * voice or, on a busy one, switches it to the steal state with the note pending;
 * CompleteEnvelopeEvents, called after each group's envelope step, clears voices whose fade
 * finished and begins the pending notes of stolen ones. nonIdle_ rises only on a start from idle
 * and falls when a voice finishes. SetDetune spreads pitch and stereo side over the stack levels.
 */
#include "engine/voice/SorlVoices.h"

#include <algorithm>
#include <bit>

#include "engine/mod/SorlExtMod.h"
#include "engine/core/SorlRandomTable.h"
#include "engine/core/SorlSettings.h"

namespace {

constexpr std::uint32_t kPhaseSeed = 0x50484153;
// Start phases are whole table steps below the top of the cycle.
constexpr std::uint32_t kPhaseSteps = 8191;

// Side per stack level, 0 centre and 1 and 2 alternating: four levels give 1, 2, 1, 2; five give
// 1, 2, 0, 1, 2, the middle level centred.
int SideOfLevel(int level, int levels)
{
    if (levels <= 1) {
        return 0;
    }
    const int middle = levels / 2;
    if (levels % 2 == 0 || level < middle) {
        return level % 2 + 1;
    }
    if (level == middle) {
        return 0;
    }
    // Past the centre the alternation continues as if the centre were absent.
    return (level - 1) % 2 + 1;
}

} // namespace

CSorlVoices::CSorlVoices(const SorlSettings& settings, const CSorlExtMod& extMod, CSorlRandomTable& random,
                         const CSorlFilterTables& filterTables)
    : settings_(settings), extMod_(extMod), random_(random), filterTables_(filterTables), phaseGenerator_(kPhaseSeed)
{
    Reset(layout_);
}

void CSorlVoices::Reset(const SorlVoiceLayout& layout)
{
    layout_ = layout;
    // Every layout starts from the same phases, so a rendering after a restart
    // does not depend on how many layouts came before it.
    phaseGenerator_.seed(kPhaseSeed);
    // Every group, in use or not, is cleared, its filter reset, its envelopes made idle and its
    // oscillators given new start phases; nonIdle_ drops to 0 to match.
    for (SorlVoiceGroup& group : groups_) {
        group = SorlVoiceGroup{};
        CSorlFilter::Reset(group.filter, filterTables_);
        group.envelope.state.fill(kEnvelopeIdle);
        for (std::uint32_t& phase : group.oscillator.phase) {
            // Each phase is a whole number of table steps from 0 to 8190, times kPhaseUnit.
            phase = phaseGenerator_() % kPhaseSteps * SorlOscillatorLanes::kPhaseUnit;
        }
    }
    nonIdle_ = 0;
}

void CSorlVoices::CompleteEnvelopeEvents(int group, SorlEnvelopeEvents events)
{
    const int first = group * SorlVoiceGroup::kLanes;
    // lanes &= lanes - 1 clears the lowest set bit and countr_zero names its lane: a finished mask
    // of 0b0101 finishes lanes 0 and 2 of the group.
    for (std::uint32_t lanes = events.finished; lanes != 0; lanes &= lanes - 1) {
        Finish(first + std::countr_zero(lanes));
    }
    // A stolen voice never passed through idle, so its pending note begins without changing
    // nonIdle_.
    for (std::uint32_t lanes = events.stolen; lanes != 0; lanes &= lanes - 1) {
        const int voice = first + std::countr_zero(lanes);
        const int lane = LaneOf(voice);
        BeginNote(voice, groups_[group].pendingNote[lane], groups_[group].pendingVelocity[lane]);
    }
}

bool CSorlVoices::IsIdle(int voice) const
{
    return GroupOf(voice).envelope.state[LaneOf(voice)] == kEnvelopeIdle;
}

void CSorlVoices::Start(int voice, int note, float velocity)
{
    SorlVoiceGroup& group = GroupOf(voice);
    const int lane = LaneOf(voice);
    // Only a start from idle raises the non-idle count; either way the lane's active bit is set.
    if (IsIdle(voice)) {
        BeginNote(voice, note, velocity);
        ++nonIdle_;
    } else {
        group.envelope.SetState(lane, kEnvelopeSteal);
        group.pendingNote[lane] = note;
        group.pendingVelocity[lane] = velocity;
    }
    group.activeMask |= BitOf(voice);
}

void CSorlVoices::BeginNote(int voice, int note, float velocity)
{
    SorlVoiceGroup& group = GroupOf(voice);
    const int lane = LaneOf(voice);
    // Fixed for the note's life, from the amounts in force as it starts.
    const SorlExtModOffsets offsets = extMod_.VoiceOffsets(note, velocity);
    group.oscillator.pulseWidthOffset[lane] = offsets.pulseWidth;
    group.cutoffOffset[lane] = offsets.cutoff;
    group.amplifier.mgOffset[lane] = offsets.mgLevel;
    group.amplifier.vcaOffset[lane] = offsets.vcaGain;
    group.envelope.SetState(lane, kEnvelopeAttack);
    group.note[lane] = note;
    // The pitch-class and analog offsets are drawn once per note; the control pass adds both to
    // pitch, and the analog one to cutoff as well.
    group.scaleOffset[lane] = settings_.pitchClassOffset[note % SorlSettings::kPitchClasses];
    group.analogOffset[lane] = random_.Next() * settings_.analogAmount;
}

void CSorlVoices::Finish(int voice)
{
    SorlVoiceGroup& group = GroupOf(voice);
    group.note[LaneOf(voice)] = 0;
    group.activeMask &= ~BitOf(voice);
    // Clamped at zero so the count cannot go negative.
    nonIdle_ = std::max(nonIdle_ - 1, 0);
}

void CSorlVoices::Release(int voice)
{
    if (!IsIdle(voice)) {
        GroupOf(voice).envelope.SetState(LaneOf(voice), kEnvelopeRelease);
    }
}

void CSorlVoices::Silence(int voice)
{
    SorlVoiceGroup& group = GroupOf(voice);
    // An idle voice was never counted, so clearing it leaves nonIdle_ alone.
    if (IsIdle(voice)) {
        group.note[LaneOf(voice)] = 0;
        group.activeMask &= ~BitOf(voice);
    } else {
        group.envelope.SetState(LaneOf(voice), kEnvelopeFastRelease);
    }
}

void CSorlVoices::FastReleaseAll()
{
    for (int voice = 0; voice < layout_.total; ++voice) {
        SorlVoiceGroup& group = GroupOf(voice);
        if (IsIdle(voice)) {
            group.activeMask &= ~BitOf(voice);
        } else {
            group.envelope.SetState(LaneOf(voice), kEnvelopeFastRelease);
        }
    }
}

void CSorlVoices::SetDetune(float value, bool eachVoiceALevel)
{
    const int levels = eachVoiceALevel ? layout_.total : layout_.unison;
    // Worked example: value 0.5 over three levels gives depth 0.25 and step 0.25, so levels 0, 1
    // and 2 sit at +0.25, 0 and -0.25 semitones.
    const float depth = value * value;
    const float step = levels > 1 ? 2.0f * depth / static_cast<float>(levels - 1) : 0.0f;
    for (int voice = 0; voice < kMaxVoices; ++voice) {
        SorlVoiceGroup& group = GroupOf(voice);
        const int lane = LaneOf(voice);
        // Voices outside the layout keep no detune and sit in the centre.
        if (voice >= layout_.total) {
            group.detune[lane] = 0.0f;
            group.amplifier.side[lane] = 0;
            continue;
        }
        const int level = eachVoiceALevel ? voice : layout_.LevelOf(voice);
        group.detune[lane] = levels > 1 ? depth - step * static_cast<float>(level) : 0.0f;
        group.amplifier.side[lane] = SideOfLevel(level, levels);
    }
}

SorlVoiceView CSorlVoices::View(int voice) const
{
    // Out-of-range voices read as a default view.
    if (voice < 0 || voice >= kMaxVoices) {
        return {};
    }
    const SorlVoiceGroup& group = GroupOf(voice);
    const int lane = LaneOf(voice);
    return {group.envelope.state[lane],
            group.note[lane],
            group.pendingNote[lane],
            group.pendingVelocity[lane],
            group.detune[lane],
            group.amplifier.side[lane],
            (group.activeMask & BitOf(voice)) != 0,
            group.envelope.level[lane],
            group.envelope.gate[lane],
            group.filter.feedback[lane]};
}
