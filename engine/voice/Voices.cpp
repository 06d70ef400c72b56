/*
 * Keeps the voice bookkeeping for the per-voice stages: which lanes are active, what note each
 * plays, the note pending on a voice being stolen, and the count of non-idle voices. start begins
 * a note at once on an idle voice, or puts a busy one into the steal state with the note pending.
 * The voice pass later reports finished and stolen lanes through completeEnvelopeEvents, which
 * empties finished voices and begins the pending notes. reset rebuilds every group from the same
 * seeded phases, and setDetune lays out detune and stereo side per stack level.
 */
#include "engine/voice/Voices.h"

#include <algorithm>
#include <bit>

#include "engine/mod/ExternalModulation.h"
#include "engine/core/RandomTable.h"
#include "engine/core/Settings.h"

namespace sorrel::engine {

namespace {

constexpr std::uint32_t kPhaseSeed = 0x50484153;
// Start phases are whole table steps below the top of the cycle.
constexpr std::uint32_t kPhaseSteps = 8191;

// With 4 levels the sides run 1, 2, 1, 2; with 5 they run 1, 2, 0, 1, 2, the middle level being
// centred.
int sideOfLevel(int level, int levels)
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

Voices::Voices(const Settings& settings, const ExternalModulation& extMod, RandomTable& random,
                         const FilterTables& filterTables)
    : settings_(settings), extMod_(extMod), random_(random), filterTables_(filterTables), phaseGenerator_(kPhaseSeed)
{
    // layout_ holds a default VoiceLayout here, one voice in one group.
    reset(layout_);
}

void Voices::reset(const VoiceLayout& layout)
{
    layout_ = layout;
    // Every layout starts from the same phases, so a rendering after a restart
    // does not depend on how many layouts came before it.
    phaseGenerator_.seed(kPhaseSeed);
    // All eight groups are rebuilt, not only those in use, so a group that comes into use under a
    // later layout starts clean.
    for (VoiceGroup& group : groups_) {
        group = VoiceGroup{};
        Filter::reset(group.filter, filterTables_);
        // Set explicitly rather than left at the zeroed value from VoiceGroup{}.
        group.envelope.state.fill(kEnvelopeIdle);
        for (std::uint32_t& phase : group.oscillator.phase) {
            // A draw modulo 8191 times kPhaseUnit gives a whole number of table steps from 0 to
            // 8190; lanes draw in group order from the reseeded generator.
            phase = phaseGenerator_() % kPhaseSteps * OscillatorLanes::kPhaseUnit;
        }
    }
    nonIdle_ = 0;
}

void Voices::completeEnvelopeEvents(int group, EnvelopeEvents events)
{
    const int first = group * VoiceGroup::kLanes;
    // Walks the set bits lowest first, clearing one each time; finished 0b0101 in group 2 finishes
    // voices 8 and 10.
    for (std::uint32_t lanes = events.finished; lanes != 0; lanes &= lanes - 1) {
        finish(first + std::countr_zero(lanes));
    }
    // A stolen voice stays busy and its bit stays set, so only its note changes and the count is
    // untouched.
    for (std::uint32_t lanes = events.stolen; lanes != 0; lanes &= lanes - 1) {
        const int voice = first + std::countr_zero(lanes);
        const int lane = laneOf(voice);
        beginNote(voice, groups_[group].pendingNote[lane], groups_[group].pendingVelocity[lane]);
    }
}

bool Voices::isIdle(int voice) const
{
    return groupOf(voice).envelope.state[laneOf(voice)] == kEnvelopeIdle;
}

void Voices::start(int voice, int note, float velocity)
{
    VoiceGroup& group = groupOf(voice);
    const int lane = laneOf(voice);
    // Only an idle voice adds to the count; a busy one is already counted.
    if (isIdle(voice)) {
        beginNote(voice, note, velocity);
        ++nonIdle_;
    } else {
        // The old note keeps its lane until the envelope reports the steal.
        group.envelope.setState(lane, kEnvelopeSteal);
        group.pendingNote[lane] = note;
        group.pendingVelocity[lane] = velocity;
    }
    group.activeMask |= bitOf(voice);
}

void Voices::beginNote(int voice, int note, float velocity)
{
    VoiceGroup& group = groupOf(voice);
    const int lane = laneOf(voice);
    // Fixed for the note's life, from the amounts in force as it starts.
    const ExternalModulationOffsets offsets = extMod_.voiceOffsets(note, velocity);
    group.oscillator.pulseWidthOffset[lane] = offsets.pulseWidth;
    group.cutoffOffset[lane] = offsets.cutoff;
    group.amplifier.mgOffset[lane] = offsets.mgLevel;
    group.amplifier.vcaOffset[lane] = offsets.vcaGain;
    group.envelope.setState(lane, kEnvelopeAttack);
    group.note[lane] = note;
    // The pitch class is the note modulo kPitchClasses; with twelve classes note 62 reads entry 2.
    group.scaleOffset[lane] = settings_.pitchClassOffset[note % Settings::kPitchClasses];
    // Drawn afresh at each note start, scaled by the current analog amount.
    group.analogOffset[lane] = random_.next() * settings_.analogAmount;
}

void Voices::finish(int voice)
{
    VoiceGroup& group = groupOf(voice);
    group.note[laneOf(voice)] = 0;
    group.activeMask &= ~bitOf(voice);
    // Clamped so a surplus finish cannot drive the count below zero.
    nonIdle_ = std::max(nonIdle_ - 1, 0);
}

void Voices::release(int voice)
{
    if (!isIdle(voice)) {
        groupOf(voice).envelope.setState(laneOf(voice), kEnvelopeRelease);
    }
}

void Voices::silence(int voice)
{
    VoiceGroup& group = groupOf(voice);
    // An idle voice was never counted, so clearing it leaves the count alone.
    if (isIdle(voice)) {
        group.note[laneOf(voice)] = 0;
        group.activeMask &= ~bitOf(voice);
    } else {
        group.envelope.setState(laneOf(voice), kEnvelopeFastRelease);
    }
}

void Voices::fastReleaseAll()
{
    // Only voices in the layout are touched.
    for (int voice = 0; voice < layout_.total; ++voice) {
        VoiceGroup& group = groupOf(voice);
        if (isIdle(voice)) {
            group.activeMask &= ~bitOf(voice);
        } else {
            group.envelope.setState(laneOf(voice), kEnvelopeFastRelease);
        }
    }
}

void Voices::setDetune(float value, bool eachVoiceALevel)
{
    const int levels = eachVoiceALevel ? layout_.total : layout_.unison;
    const float depth = value * value;
    // value 0.5 with 3 levels gives depth 0.25 and step 0.25, so the levels sit at 0.25, 0 and
    // -0.25 semitones.
    const float step = levels > 1 ? 2.0f * depth / static_cast<float>(levels - 1) : 0.0f;
    // Voices past the layout are zeroed, so a smaller layout leaves no stale detune or side
    // behind.
    for (int voice = 0; voice < kMaxVoices; ++voice) {
        VoiceGroup& group = groupOf(voice);
        const int lane = laneOf(voice);
        if (voice >= layout_.total) {
            group.detune[lane] = 0.0f;
            group.amplifier.side[lane] = 0;
            continue;
        }
        // With 4 notes, voice 5 is stack level 1, or level 5 when each voice is its own level.
        const int level = eachVoiceALevel ? voice : layout_.levelOf(voice);
        group.detune[lane] = levels > 1 ? depth - step * static_cast<float>(level) : 0.0f;
        group.amplifier.side[lane] = sideOfLevel(level, levels);
    }
}

VoiceView Voices::view(int voice) const
{
    // Out-of-range voices give a default view instead of indexing past the groups.
    if (voice < 0 || voice >= kMaxVoices) {
        return {};
    }
    const VoiceGroup& group = groupOf(voice);
    const int lane = laneOf(voice);
    return {group.envelope.state[lane],
            group.note[lane],
            group.pendingNote[lane],
            group.pendingVelocity[lane],
            group.detune[lane],
            group.amplifier.side[lane],
            (group.activeMask & bitOf(voice)) != 0,
            group.envelope.level[lane],
            group.envelope.gate[lane],
            group.filter.feedback[lane]};
}

} // namespace sorrel::engine
