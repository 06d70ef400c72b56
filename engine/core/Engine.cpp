/*
 * Renders the instrument a block at a time and turns plug-in calls into engine state. Note, clock,
 * external-modulation and MG-phase calls are queued as timestamped events, while parameters go
 * straight through InputHandlers::apply. render cuts each block into spans that end at the next
 * event or at the next control tick, which falls every fourth sample. beginSpan carries out due
 * events through kEventActions, runs the control section on ticks and refreshes the per-span
 * values; renderSample then steps the arpeggiator, MG, voices, effect and output. The two lamps
 * are copied into atomics once per block for getLedState.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "engine/core/InputHandlers.h"

namespace sorrel::engine {

namespace {

constexpr float kFallbackSampleRate = 44100.0f;
constexpr std::uint32_t kRandomSeed = 0x534F524C;
// Control ticks fall every kControlPeriod samples, and beginSpan never lets a span cross one.
constexpr int kControlPeriod = 4;
constexpr int kMaxKey = 127;
constexpr int kMaxVelocity = 127;
// setExtModSource accepts sources 0 to 8 inclusive.
constexpr int kMaxExtModSource = 8;
// Sources below this are per voice, so the global input value rests at neutral.
constexpr int kFirstGlobalSource = 3;
// Under the external input rule in ControlBank, 0.5 settles at 1.5, the entry's rest value, so
// fromRest reads 0.
constexpr float kNeutralInput = 0.5f;
// setMgSyncRate ignores increments outside -0.5 to 0.5, and NaN as well.
constexpr float kMaxMgSyncRate = 0.5f;

struct InitialValue {
    EngineInput input;
    float value;
};

// Handler values applied at construction, until the plug-in sends its own.
constexpr InitialValue kInitialValues[] = {
    {kInputWaveForm, 0.0f},          {kInputVcoOctave, 0.0f},       {kInputTune, 0.0f},
    {kInputPitchBendRange, 0.0f},    {kInputPwmAdjust, 0.0f},       {kInputPwmSpeed, 0.0f},
    {kInputSubOsc, 0.0f},            {kInputCutoff, 1.0f},          {kInputResonance, 0.0f},
    {kInputEgIntensity, 0.0f},       {kInputKbdTrack, 0.0f},        {kInputEgAttack, 0.0f},
    {kInputEgDecay, 0.0f},           {kInputEgSustain, 0.0f},       {kInputEgRelease, 0.0f},
    {kInputVcaMode, 1.0f},           {kInputVcaAttenuator, 0.5f},   {kInputMgFrequency, 0.0f},
    {kInputMgDelay, 0.0f},           {kInputMgLevel, 0.0f},         {kInputMgDestination, 0.0f},
    {kInputPitchBend, 0.0f},         {kInputModulation, 0.0f},      {kInputVibratoInt, 0.0f},
    {kInputFxMode, 0.0f},            {kInputFxSpeed, 0.0f},         {kInputFxSpread, 0.0f},
    {kInputArpSpeed, 0.0f},          {kInputArpRange, 0.0f},        {kInputArpMode, 0.0f},
    {kInputArpLatch, 0.0f},          {kInputArpeggio, 0.0f},        {kInputKeyAssignPoly, 1.0f},
    {kInputHold, 0.0f},              {kInputVolume, 1.0f},          {kInputOutputSwitch, 1.0f},
    {kInputPan, 0.5f},               {kInputTranspose, 0.5f},       {kInputAnalog, 0.0f},
    {kInputUnisonDetune, 0.0f},      {kInputExtMod1PulseWidth, 0.5f}, {kInputExtMod1Cutoff, 0.5f},
    {kInputExtMod1MgLevel, 0.5f},    {kInputExtMod1VcaGain, 0.5f},  {kInputExtMod2PulseWidth, 0.5f},
    {kInputExtMod2Cutoff, 0.5f},     {kInputExtMod2MgLevel, 0.5f},  {kInputExtMod2VcaGain, 0.5f},
    {kInputVoicesTotal, 0.0f},       {kInputVoicesUnison, 0.0f},    {kInputUnisonSpread, 0.0f},
};

// Rejects NaN, infinities, zero and negative rates. The constructor then falls back to 44100 Hz,
// and setSampleRate keeps the old rate.
bool isUsableSampleRate(float rate)
{
    return std::isfinite(rate) && rate > 0.0f;
}

// Inclusive range 0 to max: with max 127, both -1 and 128 are refused.
bool isWithin(std::int32_t value, int max)
{
    return value >= 0 && value <= max;
}

} // namespace

// carryOut calls entry event.type, so the order here must follow the event type numbering.
const std::array<Engine::EventAction, kEventTypeCount> Engine::kEventActions{
    &Engine::onNote,         &Engine::onAllNotesOff, &Engine::onAllSoundOff, &Engine::onArpClockMode,
    &Engine::onArpTick,      &Engine::onExtModValue, &Engine::onMgPhase,
};

// Returns null rather than throwing when the allocation fails.
std::unique_ptr<Engine> Engine::create(float sampleRate, int voiceCount)
{
    // The engine is a single block; it either exists whole or not at all.
    return std::unique_ptr<Engine>(new (std::nothrow) Engine(sampleRate, voiceCount));
}

Engine::Engine(float sampleRate, int voiceCount)
    : wavetables_(Wavetables::Shared()), knobCurve_(KnobTable::knobCurve()), random_(kRandomSeed)
{
    // The kernel set fixes the voice, control-rate and effect stage functions before anything is
    // rendered.
    useKernels(detectKernels());
    rebuildRateTables(isUsableSampleRate(sampleRate) ? sampleRate : kFallbackSampleRate);

    // The layout is initialised with one unison voice out of voiceCount.
    settings_.totalVoices = voiceCount;
    settings_.unisonVoices = 1;
    initialiseVoiceLayout();

    settings_.masterTune = 1.0f;
    rates_.rebuildFinePitch(settings_.masterTune);
    // Value 0.5 gives each pitch class an offset of 1.98 * 0.5 - 0.99 = 0.
    for (int pitchClass = 0; pitchClass < Settings::kPitchClasses; ++pitchClass) {
        setTuning(2 + pitchClass, 0.5f);
    }

    applyInitialValues();
}

Engine::~Engine() = default;

void Engine::applyInitialValues()
{
    for (const InitialValue& initial : kInitialValues) {
        InputHandlers::apply(*this, initial.input, initial.value);
    }
    arpeggiator_.setExternalClock(false);
    running_.store(true, std::memory_order_relaxed);
    // Source 0 is below kFirstGlobalSource, so both external input entries are aimed at the
    // neutral 0.5.
    for (int input = 0; input < Settings::kExtModInputs; ++input) {
        setExtModSource(input, 0);
    }
    settings_.mgTempoSync = false;
    settings_.mgSyncRate = 0.0f;
    mg_.setPhase(0.0f);
    output_.setMute(false);
    output_.setRampGain(0.0f);
}

// Adds into the output buffers, while processReplacing overwrites them; the input buffers are
// never read.
void Engine::process(float**, float** outputs, std::int32_t frames)
{
    render<true>(outputs, frames);
}

void Engine::processReplacing(float**, float** outputs, std::int32_t frames)
{
    render<false>(outputs, frames);
}

template <bool Accumulate>
void Engine::render(float** outputs, std::int32_t frames)
{
    // On zero frames or a missing channel nothing happens at all, not even the end of the event
    // block or the lamp copy.
    if (frames < 1 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr) {
        return;
    }
    float* left = outputs[0];
    float* right = outputs[1];
    const auto count = static_cast<std::uint32_t>(frames);
    // Handlers may have changed settings since the last block.
    refreshSpanValues();
    // Example: with controlCounter_ 1 and events_.nextTime() 10, the first span ends at
    // min(frames, 0 + 3, 10) = 3 and the counter becomes 0, so the next span starts with a control
    // tick.
    for (std::uint32_t i = 0; i < count;) {
        const std::uint32_t end = beginSpan(i, count);
        for (; i < end; ++i) {
            const Stereo out = renderSample();
            if constexpr (Accumulate) {
                left[i] += out.left;
                right[i] += out.right;
            } else {
                left[i] = out.left;
                right[i] = out.right;
            }
        }
    }
    events_.endBlock();
    // The lamps are looked at a few dozen times a second; once a block is plenty.
    mgLamp_.store(mg_.lamp(), std::memory_order_relaxed);
    arpLamp_.store(arpeggiator_.lamp(), std::memory_order_relaxed);
}

std::uint32_t Engine::beginSpan(std::uint32_t index, std::uint32_t frames)
{
    bool changed = false;
    events_.dispatch(index, [this, &changed](const Event& event) {
        carryOut(event);
        changed = true;
    });
    // The counter carries across blocks, so control ticks stay four samples apart.
    if (controlCounter_ == 0) {
        // runControlSection stands before the || so it runs on every tick; the other order would
        // skip the smoothing step whenever an event arrived.
        changed = runControlSection() || changed;
    }
    if (changed) {
        refreshSpanValues();
    }
    // Samples left before the next control tick, from 1 to 4.
    const auto untilTick = static_cast<std::uint32_t>(kControlPeriod - controlCounter_);
    const std::uint32_t end = std::min({frames, index + untilTick, events_.nextTime()});
    controlCounter_ = (controlCounter_ + static_cast<int>(end - index)) % kControlPeriod;
    return end;
}

Stereo Engine::renderSample()
{
    // The arpeggiator and MG advance before the voices of this sample are rendered.
    arpeggiator_.clockStep(rates_.arpLampDecrement);
    mg_.step(mgRates_);
    // Every active voice is a non-idle one, so no voice needs the pass then.
    if (voices_.nonIdleCount() > 0) {
        stages_.voices(*this);
    } else {
        // With no voice active the effect still runs, fed silence.
        mix_ = {};
    }
    // When the effect call returns true, the processor is chosen again for the effect's active
    // mode before the next sample.
    if (stages_.effect(effect_, mix_, effectControls_, effectOut_)) {
        stages_.effect = Effect::processorFor(effect_.activeMode(), kernels_);
    }
    return output_.render(effectOut_);
}

bool Engine::runControlSection()
{
    // Read before smoothing, so the tick on which the bank settles still reports a change and the
    // span values are refreshed once more.
    const bool moving = !controls_.settled();
    controls_.smooth();
    stages_.controlRateVoices(*this);
    return moving;
}

void Engine::refreshSpanValues()
{
    // With tempo sync on, the MG runs at the sync increment instead of its own rate.
    mgRates_ = {settings_.mgTempoSync ? settings_.mgSyncRate : settings_.mgRate, settings_.mgDelay,
                rates_.mgDelayFadePole, rates_.smoothingPole1ms};
    // A new version for every refresh: groups check once whether they are still settled.
    const std::uint32_t version = envelopeRates_.version == UINT32_MAX ? 1 : envelopeRates_.version + 1;
    envelopeRates_ = {settings_.attackRate,    settings_.decayRate,     settings_.releaseRate,
                      rates_.fastAttackRate,   rates_.fastReleaseRate,
                      controls_.fromRest(ControlBank::kSustain), version};
    // Unison spread is passed as its distance from rest and the attenuator gain as its raw value.
    mixGains_ = Amplifier::mixGains(controls_.fromRest(ControlBank::kUnisonSpread),
                                         controls_.current(ControlBank::kAttenuatorGain));
    // FX Spread settles at x * x + 1, so subtracting 1 hands the effect x squared.
    effectControls_ = {settings_.effectRate, controls_.current(ControlBank::kEnsembleRate),
                       controls_.current(ControlBank::kFxSpread) - 1.0f};
    output_.setLevels(controls_.current(ControlBank::kVolume), controls_.current(ControlBank::kPan));
}

void Engine::setParameter(std::uint32_t, std::int32_t index, float value)
{
    // Parameters bypass the event queue and are applied at once; the first argument is unused.
    InputHandlers::apply(*this, index, value);
}

void Engine::setTuning(std::int32_t index, float value)
{
    // Only index 0 and the pitch-class indices from 2 upward act; index 1 and any index past the
    // pitch classes are ignored.
    constexpr std::int32_t kMasterTune = 0;
    constexpr std::int32_t kFirstPitchClass = 2;
    // Value 0.5 gives 1.0, value 1 gives 460 / 440 and value 0 gives 420 / 440.
    if (index == kMasterTune) {
        // +-20 Hz around 440 Hz.
        settings_.masterTune = (value - 0.5f) * 40.0f / 440.0f + 1.0f;
        rates_.rebuildFinePitch(settings_.masterTune);
    } else if (index >= kFirstPitchClass && index < kFirstPitchClass + Settings::kPitchClasses) {
        // +-99 cents, so that (c + 99) / 198 gives exactly c cents.
        settings_.pitchClassOffset[index - kFirstPitchClass] = 1.98f * value - 0.99f;
    }
}

void Engine::setExtModSource(std::int32_t input, std::int32_t source)
{
    if (!isWithin(input, Settings::kExtModInputs - 1) || !isWithin(source, kMaxExtModSource)) {
        return;
    }
    settings_.extModSource[input] = source;
    // Switching to a per-voice source drops the global entry back to neutral straight away.
    if (source < kFirstGlobalSource) {
        setExtInputTarget(input, kNeutralInput);
    }
}

void Engine::queueExtModValue(std::int32_t input, float value, std::uint32_t sampleOffset)
{
    if (!isWithin(input, Settings::kExtModInputs - 1)) {
        return;
    }
    // The float travels bit for bit in the event's second word, and onExtModValue casts it back.
    queue(sampleOffset, kEventExtModValue, static_cast<std::uint32_t>(input), std::bit_cast<std::uint32_t>(value));
}

void Engine::queueNote(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity)
{
    // Keys and velocities index 128-entry tables further on.
    if (!isWithin(key, kMaxKey) || !isWithin(velocity, kMaxVelocity)) {
        return;
    }
    queue(sampleOffset, kEventNote, static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(velocity));
}

void Engine::queueNoteOff(std::uint32_t sampleOffset, std::int32_t key, std::int32_t)
{
    // Release velocity is dropped; onNote reads a velocity-0 note as a key up.
    queueNote(sampleOffset, key, 0);
}

void Engine::queueAllNotesOff(std::uint32_t sampleOffset)
{
    queue(sampleOffset, kEventAllNotesOff);
}

void Engine::queueAllSoundOff(std::uint32_t sampleOffset)
{
    queue(sampleOffset, kEventAllSoundOff);
}

void Engine::queueArpClockMode(std::uint32_t sampleOffset, bool flag)
{
    queue(sampleOffset, kEventArpClockMode, flag ? 1u : 0u);
}

void Engine::queueArpTick(std::uint32_t sampleOffset)
{
    queue(sampleOffset, kEventArpTick);
}

void Engine::queueMgPhase(float value, std::uint32_t sampleOffset)
{
    // Written as a negated range test so that NaN is refused too.
    if (!(value >= 0.0f && value <= 1.0f)) {
        return;
    }
    queue(sampleOffset, kEventMgPhase, std::bit_cast<std::uint32_t>(value));
}

void Engine::queue(std::uint32_t sampleOffset, EventType type, std::uint32_t a, std::uint32_t b)
{
    events_.push({sampleOffset, type, a, b});
}

void Engine::carryOut(const Event& event)
{
    // Unknown event types are ignored.
    if (event.type < kEventActions.size()) {
        (this->*kEventActions[event.type])(event);
    }
}

void Engine::onNote(const Event& event)
{
    const auto key = static_cast<int>(event.a);
    const auto velocity = static_cast<int>(event.b);
    if (velocity != 0) {
        // With the arpeggiator on, it sees the key before the key assign records it; otherwise a
        // key pressed with no active record restarts the MG delay.
        if (settings_.arpOn) {
            arpeggiator_.keyDown(key, velocity);
        } else if (keyAssign_.records().activeList().empty()) {
            mg_.restartDelay(); // a new phrase: the MG waits out its delay again
        }
        keyAssign_.keyDown(key, velocity);
    } else {
        keyAssign_.keyUp(key);
    }
}

void Engine::onAllNotesOff(const Event&)
{
    allNotesOff();
}

void Engine::onAllSoundOff(const Event&)
{
    allSoundOff();
}

void Engine::onArpClockMode(const Event& event)
{
    arpeggiator_.setExternalClock(event.a != 0);
}

void Engine::onArpTick(const Event&)
{
    arpeggiator_.tick();
}

void Engine::onExtModValue(const Event& event)
{
    if (event.a < Settings::kExtModInputs) {
        setExtInputTarget(static_cast<int>(event.a), std::bit_cast<float>(event.b));
    }
}

void Engine::onMgPhase(const Event& event)
{
    mg_.setPhase(std::bit_cast<float>(event.a));
}

void Engine::allNotesOff()
{
    // A latched arpeggio plays on without the keys.
    if (!(settings_.arpOn && settings_.arpLatch)) {
        arpeggiator_.resetCounters();
    }
    keyAssign_.allNotesOff();
}

void Engine::allSoundOff()
{
    // Unlike allNotesOff, this resets the arpeggiator even when latched. rest moves only the
    // current value, so each external input then glides from rest back toward its last target.
    arpeggiator_.resetCounters();
    keyAssign_.allSoundOff();
    controls_.rest(ControlBank::kExtInput1);
    controls_.rest(ControlBank::kExtInput2);
}

void Engine::selectVoicePass()
{
    // The voice pass depends on these four settings and the kernels, so a change to any of them
    // needs this call again.
    stages_.voices = VoiceStages::voicePass(settings_.waveForm, settings_.subOscillator, settings_.vcaMode,
                                                 settings_.mgDestination == kMgToVca, kernels_);
}

void Engine::useKernels(KernelSet kernels)
{
    kernels_ = kernels;
    stages_.controlRateVoices = VoiceStages::controlRatePass(kernels);
    stages_.effect = Effect::processorFor(effect_.activeMode(), kernels);
    selectVoicePass();
}

void Engine::selectEffect()
{
    effect_.select(settings_.fxMode);
}

void Engine::limitArpOctave()
{
    arpeggiator_.limitOctave();
}

void Engine::resumeArpAtLastKey()
{
    arpeggiator_.resumeAtLastKey();
}

void Engine::setExtInputTarget(int input, float value)
{
    // A per-voice source keeps the global entry at neutral, whatever value arrives.
    const float settleInput = settings_.extModSource[input] >= kFirstGlobalSource ? value : kNeutralInput;
    controls_.setTarget(static_cast<ControlBank::Entry>(ControlBank::kExtInput1 + input), settleInput);
}

void Engine::reset()
{
    // Notes off, sound off, then a layout rebuild that also discards every queued event.
    allNotesOff();
    allSoundOff();
    rebuildVoiceLayout();
}

void Engine::resume()
{
    restart(true);
}

void Engine::suspend()
{
    restart(false);
}

void Engine::restart(bool running)
{
    reset();
    random_.rewind(); // a restarted engine plays its analog offsets from the start

    running_.store(running, std::memory_order_relaxed);
    output_.setRampGain(0.0f);
    // Counter 0 puts a control tick on the first sample after the restart.
    controlCounter_ = 0;
}

void Engine::setSampleRate(float rate)
{
    if (isUsableSampleRate(rate)) {
        rebuildRateTables(rate);
    }
}

void Engine::rebuildRateTables(float rate)
{
    // Values handlers looked up earlier stay as they are until their
    // parameters are sent again.
    sampleRate_ = rate;
    rates_.rebuild(rate, knobCurve_, settings_.masterTune);
    random_.refill();
    controlCounter_ = 0;
    output_.setSampleRate(rate);
    // The control bank recomputes its rest values, which for the ensemble rate depend on the
    // sample rate.
    controls_.setSampleRate(rate);
}

void Engine::rebuildVoiceLayout()
{
    keyAssign_.rebuildLayout();
    // Queued notes were meant for the old layout.
    events_.clear();
}

void Engine::initialiseVoiceLayout()
{
    // Beyond the rebuild, the key tables, arpeggiator scan, effect state and effect processor are
    // reset, and every control value is put back at rest.
    rebuildVoiceLayout();
    keyAssign_.clearKeyTables();
    arpeggiator_.resetCounters();
    effect_.reset();
    stages_.effect = Effect::processorFor(effect_.activeMode(), kernels_);
    controls_.restAll();
}

void Engine::setChordMemory(const void* entries, std::int32_t count)
{
    keyAssign_.chordMemory().load(entries, count);
}

std::int32_t Engine::getChordMemory(void* entries) const
{
    return keyAssign_.chordMemory().save(entries);
}

void Engine::setMgTempoSync(bool flag)
{
    settings_.mgTempoSync = flag;
}

void Engine::setMgSyncRate(float increment)
{
    // Out-of-range values and NaN leave the rate as it was.
    if (increment >= -kMaxMgSyncRate && increment <= kMaxMgSyncRate) {
        settings_.mgSyncRate = increment;
    }
}

std::uint32_t Engine::getVersion() const
{
    return kVersion;
}

void Engine::setMute(bool flag)
{
    output_.setMute(flag);
}

bool Engine::isSounding() const
{
    return voices_.nonIdleCount() > 0;
}

float Engine::getLedState(int which) const
{
    // A suspended engine shows both lamps dark. which 0 is the MG lamp, 1 is the arpeggiator lamp,
    // and any other value reads 0.
    if (!running_.load(std::memory_order_relaxed)) {
        return 0.0f;
    }
    switch (which) {
    case 0:
        return mgLamp_.load(std::memory_order_relaxed);
    case 1:
        return arpLamp_.load(std::memory_order_relaxed);
    default:
        return 0.0f;
    }
}

} // namespace sorrel::engine
