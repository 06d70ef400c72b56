// The 32 voices, stored four-wide in eight aligned groups, with the layout
// that says which of them are in use. Starting, releasing and silencing a
// voice happen here; so do the unison detune and stereo side of each stack
// level. The count of voices that are not idle is kept up to date with every
// state change.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <span>

#include "engine/voice/VoiceGroup.h"
#include "engine/voice/VoiceLayout.h"

namespace sorrel::engine {

class ExternalModulation;
class FilterTables;
class RandomTable;
struct Settings;

// One voice as tests and the editor may look at it.
struct VoiceView {
    int state = kEnvelopeIdle;
    int note = 0;
    int pendingNote = 0;
    float pendingVelocity = 0.0f;
    float detune = 0.0f; // semitones
    int side = 0;        // 0 centre, 1 and 2 the stereo sides
    bool active = false; // the lane's bit in its group's mask
    float level = 0.0f;  // envelope
    float gate = 0.0f;
    float feedback = 0.0f; // filter resonance after its cutoff limit
};

class Voices {
public:
    static constexpr int kGroups = 8;
    static constexpr int kMaxVoices = kGroups * VoiceGroup::kLanes;
    static_assert(kMaxVoices == VoiceLayout::kMaxVoices);

    // Tuning offsets and the analog amount are read from settings when a
    // note starts, and so are the external modulation offsets from extMod;
    // random supplies the analog pitch offsets; a reset filter starts from
    // the coefficients of the lowest cutoff.
    Voices(const Settings& settings, const ExternalModulation& extMod, RandomTable& random,
                const FilterTables& filterTables);

    // Takes the new layout and puts every voice to rest, silent and idle.
    void reset(const VoiceLayout& layout);

    // An idle voice starts the note at once; a busy one fades out first and
    // keeps the note pending. velocity is 0..1.
    void start(int voice, int note, float velocity);
    // Releases the voice unless it is idle.
    void release(int voice);
    // Empties the voice for a chord entry without a note: an idle voice is
    // cleared, a busy one fades out quickly.
    void silence(int voice);
    // Every busy voice in use fades out quickly; idle ones are cleared.
    void fastReleaseAll();

    // Spreads the stack levels evenly over +-value^2 semitones and alternates
    // their stereo sides. With eachVoiceALevel every voice in use is its own
    // level (Unison); otherwise levels are the layout's stack levels.
    void setDetune(float value, bool eachVoiceALevel);

    // The voice bookkeeping after a group's envelope step: voices whose fade
    // has ended become idle, stolen ones start their pending note.
    void completeEnvelopeEvents(int group, EnvelopeEvents events);

    // The groups that hold the voices in use, for the per-voice stages.
    std::span<VoiceGroup> groupsInUse() { return {groups_.data(), static_cast<std::size_t>(layout_.groups)}; }

    bool isIdle(int voice) const;
    int nonIdleCount() const { return nonIdle_; }
    const VoiceLayout& layout() const { return layout_; }
    VoiceView view(int voice) const;

private:
    VoiceGroup& groupOf(int voice) { return groups_[voice / VoiceGroup::kLanes]; }
    const VoiceGroup& groupOf(int voice) const { return groups_[voice / VoiceGroup::kLanes]; }
    static int laneOf(int voice) { return voice % VoiceGroup::kLanes; }
    static std::uint32_t bitOf(int voice) { return 1u << laneOf(voice); }

    void beginNote(int voice, int note, float velocity);
    void finish(int voice);

    const Settings& settings_;
    const ExternalModulation& extMod_;
    RandomTable& random_;
    const FilterTables& filterTables_;
    std::minstd_rand phaseGenerator_;
    VoiceLayout layout_;
    int nonIdle_ = 0;
    std::array<VoiceGroup, kGroups> groups_{};
};

} // namespace sorrel::engine
