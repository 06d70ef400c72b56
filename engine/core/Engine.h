// The instrument's engine: renders the stereo output one sample at a time
// through a fixed chain of replaceable stage functions, carrying out queued
// events at their sample and smoothing controls every fourth sample.
// Everything it needs is part of the object, so nothing is allocated after
// construction.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/env/Amplifier.h"
#include "engine/arp/Arpeggiator.h"
#include "engine/core/ControlBank.h"
#include "engine/fx/Effect.h"
#include "engine/core/EventQueue.h"
#include "engine/mod/ExternalModulation.h"
#include "engine/voice/KeyAssign.h"
#include "engine/core/KnobTable.h"
#include "engine/mod/ModulationGenerator.h"
#include "engine/osc/Oscillator.h"
#include "engine/osc/OscillatorPwm.h"
#include "engine/core/OutputStage.h"
#include "engine/core/RandomTable.h"
#include "engine/core/RateTables.h"
#include "engine/core/Settings.h"
#include "engine/core/Stereo.h"
#include "engine/env/VcaTable.h"
#include "engine/voice/VoiceStages.h"
#include "engine/voice/Voices.h"
#include "engine/osc/Wavetables.h"

namespace sorrel::engine {

class Engine {
public:
    static constexpr std::uint32_t kVersion = 0x31313030; // the bytes "0011"

    // Null when the engine's memory cannot be reserved.
    static std::unique_ptr<Engine> create(float sampleRate, int voiceCount);

    Engine(float sampleRate, int voiceCount);
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void process(float** inputs, float** outputs, std::int32_t frames);
    void processReplacing(float** inputs, float** outputs, std::int32_t frames);
    void setParameter(std::uint32_t sampleOffset, std::int32_t index, float value);
    void setTuning(std::int32_t index, float value);
    void setExtModSource(std::int32_t input, std::int32_t source);
    void queueExtModValue(std::int32_t input, float value, std::uint32_t sampleOffset);
    void queueNote(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity);
    void queueNoteOff(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity);
    void queueAllNotesOff(std::uint32_t sampleOffset);
    void queueAllSoundOff(std::uint32_t sampleOffset);
    void reset();
    void resume();
    void suspend();
    void setSampleRate(float rate);
    void setMgTempoSync(bool flag);
    void setMgSyncRate(float increment);
    std::uint32_t getVersion() const;
    void setMute(bool flag);
    bool isSounding() const;

    void queueArpClockMode(std::uint32_t sampleOffset, bool flag);
    void queueArpTick(std::uint32_t sampleOffset);
    void queueMgPhase(float value, std::uint32_t sampleOffset);
    // Runs the per-sample kernels of the given set from now on; the engine
    // starts with the widest set the processor runs. For tests and benchmarks
    // comparing the sets: every set gives the same output.
    void useKernels(KernelSet kernels);
    // 0: MG lamp level, 1: arpeggiator lamp; 0 while suspended. Safe to call
    // from another thread.
    float getLedState(int which) const;

    // The chord memory goes in and out as 8-byte entries whose first byte is
    // the note offset and second the velocity offset (both signed), the
    // layout of the program record. Set copies min(count, 128) entries and
    // ignores a null source or a count below 1; the chord played changes
    // with the next voice layout rebuild. Get writes all 128 entries,
    // touching only their first two bytes, and returns 128 (0 for null).
    void setChordMemory(const void* entries, std::int32_t count);
    std::int32_t getChordMemory(void* entries) const;

    // Read-only views of the engine's state.
    float sampleRate() const { return sampleRate_; }
    const Settings& settings() const { return settings_; }
    const ControlBank& controls() const { return controls_; }
    const RateTables& rateTables() const { return rates_; }
    const OutputStage& output() const { return output_; }
    KernelSet kernels() const { return kernels_; }
    std::uint32_t pendingEventCount() const { return events_.count(); }
    bool arpExternalClock() const { return arpeggiator_.externalClock(); }
    bool arpTickPending() const { return arpeggiator_.tickPending(); }
    float mgPhase() const { return mg_.phase(); }
    const ModulationGenerator& modulationGenerator() const { return mg_; }
    const Arpeggiator& arpeggiator() const { return arpeggiator_; }
    const Effect& effect() const { return effect_; }
    VoiceView voice(int voice) const { return voices_.view(voice); }
    const VoiceLayout& voiceLayout() const { return voices_.layout(); }
    int nonIdleVoices() const { return voices_.nonIdleCount(); }
    const KeyRecords& keyRecords() const { return keyAssign_.records(); }
    const KeyTables& keys() const { return keyAssign_.keys(); }

private:
    friend class InputHandlers;
    friend class VoiceStages;

    using Stage = void (*)(Engine&);
    using EventAction = void (Engine::*)(const Event&);


    // The per-sample chain; parameter handlers swap variants in.
    struct Stages {
        // Both chosen with the kernel set at construction.
        Stage controlRateVoices = nullptr;
        Stage voices = nullptr;
        Effect::Processor effect = nullptr; // the active effect mode's
    };

    static const std::array<EventAction, kEventTypeCount> kEventActions;

    template <bool Accumulate>
    void render(float** outputs, std::int32_t frames);
    // Carries out what is due at index and returns the end of the span of
    // samples that follows, in which no event or control tick falls.
    std::uint32_t beginSpan(std::uint32_t index, std::uint32_t frames);
    Stereo renderSample();
    // Whether the control bank may have moved.
    bool runControlSection();
    void refreshSpanValues();

    void queue(std::uint32_t sampleOffset, EventType type, std::uint32_t a = 0, std::uint32_t b = 0);
    void carryOut(const Event& event);
    void onNote(const Event& event);
    void onAllNotesOff(const Event& event);
    void onAllSoundOff(const Event& event);
    void onArpClockMode(const Event& event);
    void onArpTick(const Event& event);
    void onExtModValue(const Event& event);
    void onMgPhase(const Event& event);

    void allNotesOff();
    void allSoundOff();

    // Called by the handlers of switches the engine acts on at once: the
    // stage variants, the effect's cross-fade and the arpeggiator's scan.
    void selectVoicePass();
    void selectEffect();
    void limitArpOctave();
    void resumeArpAtLastKey();

    void setExtInputTarget(int input, float value);
    void rebuildRateTables(float rate);
    void rebuildVoiceLayout();
    void initialiseVoiceLayout();
    void applyInitialValues();
    void restart(bool running);

    float sampleRate_ = 0.0f;
    KernelSet kernels_ = kKernelsBaseline;
    const Wavetables& wavetables_;
    Stages stages_;
    ControlBank controls_;
    EventQueue events_;
    KnobTable knobCurve_;
    RateTables rates_;
    RandomTable random_;
    OutputStage output_;
    Settings settings_;
    ExternalModulation extMod_{settings_, controls_};
    Voices voices_{settings_, extMod_, random_, rates_.filter};
    KeyAssign keyAssign_{settings_, voices_};
    ModulationGenerator mg_;
    Arpeggiator arpeggiator_{settings_, keyAssign_, voices_, mg_};
    Effect effect_{rates_};
    VcaTable vca_;
    OscillatorPwm pwm_;

    // Values shared by all voices, set at control rate.
    OscillatorFrame oscillatorFrame_;
    AmplifierFrame amplifierFrame_;

    // What the per-sample stages read from settings, rate tables and
    // controls; these change only between blocks, at events and at ticks.
    MgRates mgRates_;
    EnvelopeRates envelopeRates_;
    MixGains mixGains_;
    EffectControls effectControls_;

    Stereo mix_;
    Stereo effectOut_;
    int controlCounter_ = 0;

    // Read by the editor's thread through getLedState.
    std::atomic<bool> running_{false};
    std::atomic<float> mgLamp_{0.0f};
    std::atomic<float> arpLamp_{0.0f};
};

} // namespace sorrel::engine
