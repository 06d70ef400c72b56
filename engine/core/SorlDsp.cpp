/*
 * Implements the engine behind the host calls. Note and control calls become timed events in a
 * queue, and parameter calls go straight to the parameter table. Render splits each block into
 * spans. At the start of each span it carries out the events that are due, runs the control
 * section every fourth sample and refreshes the cached per-span values when anything moved. Each
 * sample then runs the arpeggiator clock, the MG, the voice pass, the effect processor and the
 * output stage. The construction order matters: tables first, then the voice layout, then the
 * initial handler values.
 */
#include "engine/core/SorlDsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "engine/core/SorlParameterTable.h"

namespace {

// Used when the constructor is given a rate that is not finite or is not positive.
constexpr float kFallbackSampleRate = 44100.0f;
constexpr std::uint32_t kRandomSeed = 0x534F524C;
// BeginSpan ends a span at each control tick, so the bank smooths once every this many samples.
constexpr int kControlPeriod = 4;
constexpr int kMaxKey = 127;
constexpr int kMaxVelocity = 127;
// SetExtModSource accepts sources 0 through this value, inclusive.
constexpr int kMaxExtModSource = 8;
// Sources below this are per voice, so the global input value rests at neutral.
constexpr int kFirstGlobalSource = 3;
constexpr float kNeutralInput = 0.5f;
// SetMgSyncRate ignores increments outside plus or minus this value.
constexpr float kMaxMgSyncRate = 0.5f;

struct InitialValue {
    SorlEngineInput input;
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

// NaN, infinities, zero and negative rates all fail.
bool IsUsableSampleRate(float rate)
{
    return std::isfinite(rate) && rate > 0.0f;
}

// Inclusive at both ends: IsWithin(127, 127) is true and IsWithin(-1, 127) is false.
bool IsWithin(std::int32_t value, int max)
{
    return value >= 0 && value <= max;
}

} // namespace

// CarryOut indexes this table by event type, so position i must hold the action for type i;
// reordering either this list or the enum breaks dispatch.
const std::array<CSorlDsp::EventAction, kEventTypeCount> CSorlDsp::kEventActions{
    &CSorlDsp::OnNote,         &CSorlDsp::OnAllNotesOff, &CSorlDsp::OnAllSoundOff, &CSorlDsp::OnArpClockMode,
    &CSorlDsp::OnArpTick,      &CSorlDsp::OnExtModValue, &CSorlDsp::OnMgPhase,
};

std::unique_ptr<CSorlDsp> CSorlDsp::Create(float sampleRate, int voiceCount)
{
    // The engine is a single block; it either exists whole or not at all.
    return std::unique_ptr<CSorlDsp>(new (std::nothrow) CSorlDsp(sampleRate, voiceCount));
}

CSorlDsp::CSorlDsp(float sampleRate, int voiceCount)
    : wavetables_(CSorlWavetables::Shared()), knobCurve_(CSorlKnobTable::KnobCurve()), random_(kRandomSeed)
{
    UseKernels(SorlDetectKernels());
    // The rates come before the voice layout because InitialiseVoiceLayout rests the control bank,
    // and rest values such as the ensemble rate depend on the sample rate given to the bank here.
    RebuildRateTables(IsUsableSampleRate(sampleRate) ? sampleRate : kFallbackSampleRate);

    settings_.totalVoices = voiceCount;
    settings_.unisonVoices = 1;
    InitialiseVoiceLayout();

    // A master tune of 1.0 means no offset; SetTuning(2 + pc, 0.5) gives 1.98 * 0.5 - 0.99 = 0 for
    // every pitch class.
    settings_.masterTune = 1.0f;
    rates_.RebuildFinePitch(settings_.masterTune);
    for (int pitchClass = 0; pitchClass < SorlSettings::kPitchClasses; ++pitchClass) {
        SetTuning(2 + pitchClass, 0.5f);
    }

    // Runs last, so the handlers find the tables, layout and stages already in place.
    ApplyInitialValues();
}

CSorlDsp::~CSorlDsp() = default;

void CSorlDsp::ApplyInitialValues()
{
    for (const InitialValue& initial : kInitialValues) {
        CSorlParameterTable::Apply(*this, initial.input, initial.value);
    }
    // After the handlers: internal arpeggiator clock, running, and every ext-mod input on source
    // 0. Source 0 is per voice, so its global entry targets neutral. The MG sync is off, the phase
    // is at 0 and the output is unmuted, with the ramp starting from 0.
    arpeggiator_.SetExternalClock(false);
    running_.store(true, std::memory_order_relaxed);
    for (int input = 0; input < SorlSettings::kExtModInputs; ++input) {
        SetExtModSource(input, 0);
    }
    settings_.mgTempoSync = false;
    settings_.mgSyncRate = 0.0f;
    mg_.SetPhase(0.0f);
    output_.SetMute(false);
    output_.SetRampGain(0.0f);
}

// Adds into the host's buffers; the input buffers are not read.
void CSorlDsp::Process(float**, float** outputs, std::int32_t frames)
{
    Render<true>(outputs, frames);
}

// Overwrites the host's buffers; the input buffers are not read.
void CSorlDsp::ProcessReplacing(float**, float** outputs, std::int32_t frames)
{
    Render<false>(outputs, frames);
}

template <bool Accumulate>
void CSorlDsp::Render(float** outputs, std::int32_t frames)
{
    // A zero or negative frame count, or a missing channel, leaves the buffers untouched.
    if (frames < 1 || outputs == nullptr || outputs[0] == nullptr || outputs[1] == nullptr) {
        return;
    }
    float* left = outputs[0];
    float* right = outputs[1];
    const auto count = static_cast<std::uint32_t>(frames);
    // Handlers may have changed settings since the last block.
    RefreshSpanValues();
    // Each pass handles one span; no event or control tick falls inside it, so the cached span
    // values hold for every sample in it.
    for (std::uint32_t i = 0; i < count;) {
        const std::uint32_t end = BeginSpan(i, count);
        for (; i < end; ++i) {
            const SorlStereo out = RenderSample();
            if constexpr (Accumulate) {
                left[i] += out.left;
                right[i] += out.right;
            } else {
                left[i] = out.left;
                right[i] = out.right;
            }
        }
    }
    events_.EndBlock();
    // The lamps are looked at a few dozen times a second; once a block is plenty.
    mgLamp_.store(mg_.Lamp(), std::memory_order_relaxed);
    arpLamp_.store(arpeggiator_.Lamp(), std::memory_order_relaxed);
}

std::uint32_t CSorlDsp::BeginSpan(std::uint32_t index, std::uint32_t frames)
{
    bool changed = false;
    // Every event due at index is carried out; any one marks the cached values for a refresh.
    events_.Dispatch(index, [this, &changed](const SorlEvent& event) {
        CarryOut(event);
        changed = true;
    });
    // The counter carries across blocks, so control ticks stay four samples apart.
    if (controlCounter_ == 0) {
        // The call comes first so the control section runs even when an event has already set
        // changed.
        changed = RunControlSection() || changed;
    }
    if (changed) {
        RefreshSpanValues();
    }
    // controlCounter_ stays in 0..3, so untilTick is 1..4. With the counter at 0, index 10, 64
    // frames and no event, end is 14 and the counter returns to 0. With an event at 12, end is 12
    // and the counter becomes 2, so the next span stops at 14.
    const auto untilTick = static_cast<std::uint32_t>(kControlPeriod - controlCounter_);
    const std::uint32_t end = std::min({frames, index + untilTick, events_.NextTime()});
    controlCounter_ = (controlCounter_ + static_cast<int>(end - index)) % kControlPeriod;
    return end;
}

SorlStereo CSorlDsp::RenderSample()
{
    arpeggiator_.ClockStep(rates_.arpLampDecrement);
    mg_.Step(mgRates_);
    // Every active voice is a non-idle one, so no voice needs the pass then.
    if (voices_.NonIdleCount() > 0) {
        stages_.voices(*this);
    } else {
        // With no active voice, the effect gets silence rather than the last voice sample.
        mix_ = {};
    }
    // A true return makes the engine look up the processor for the effect's current active mode,
    // used from the next sample on.
    if (stages_.effect(effect_, mix_, effectControls_, effectOut_)) {
        stages_.effect = CSorlEffect::ProcessorFor(effect_.ActiveMode(), kernels_);
    }
    return output_.Render(effectOut_);
}

bool CSorlDsp::RunControlSection()
{
    // Read before Smooth, so the tick on which the bank reaches its values still reports a change;
    // the tick after that reports none.
    const bool moving = !controls_.Settled();
    controls_.Smooth();
    stages_.controlRateVoices(*this);
    return moving;
}

void CSorlDsp::RefreshSpanValues()
{
    // With tempo sync on, the host's sync increment replaces the knob's MG rate.
    mgRates_ = {settings_.mgTempoSync ? settings_.mgSyncRate : settings_.mgRate, settings_.mgDelay,
                rates_.mgDelayFadePole, rates_.smoothingPole1ms};
    // A new version for every refresh: groups check once whether they are still settled.
    const std::uint32_t version = envelopeRates_.version == UINT32_MAX ? 1 : envelopeRates_.version + 1;
    envelopeRates_ = {settings_.attackRate,    settings_.decayRate,     settings_.releaseRate,
                      rates_.fastAttackRate,   rates_.fastReleaseRate,
                      controls_.FromRest(CSorlControlBank::kSustain), version};
    mixGains_ = CSorlAmplifier::MixGains(controls_.FromRest(CSorlControlBank::kUnisonSpread),
                                         controls_.Current(CSorlControlBank::kAttenuatorGain));
    // The spread entry settles at x*x + 1 for knob x, so subtracting 1 gives x*x; for example, 0.5
    // gives 0.25.
    effectControls_ = {settings_.effectRate, controls_.Current(CSorlControlBank::kEnsembleRate),
                       controls_.Current(CSorlControlBank::kFxSpread) - 1.0f};
    output_.SetLevels(controls_.Current(CSorlControlBank::kVolume), controls_.Current(CSorlControlBank::kPan));
}

void CSorlDsp::SetParameter(std::uint32_t, std::int32_t index, float value)
{
    // The sample offset is ignored; the value takes effect at once.
    CSorlParameterTable::Apply(*this, index, value);
}

void CSorlDsp::SetTuning(std::int32_t index, float value)
{
    constexpr std::int32_t kMasterTune = 0;
    constexpr std::int32_t kFirstPitchClass = 2;
    if (index == kMasterTune) {
        // +-20 Hz around 440 Hz.
        settings_.masterTune = (value - 0.5f) * 40.0f / 440.0f + 1.0f;
        rates_.RebuildFinePitch(settings_.masterTune);
    } else if (index >= kFirstPitchClass && index < kFirstPitchClass + SorlSettings::kPitchClasses) {
        // +-99 cents, so that (c + 99) / 198 gives exactly c cents.
        settings_.pitchClassOffset[index - kFirstPitchClass] = 1.98f * value - 0.99f;
    }
}

void CSorlDsp::SetExtModSource(std::int32_t input, std::int32_t source)
{
    // An input or source outside its range drops the whole call.
    if (!IsWithin(input, SorlSettings::kExtModInputs - 1) || !IsWithin(source, kMaxExtModSource)) {
        return;
    }
    settings_.extModSource[input] = source;
    if (source < kFirstGlobalSource) {
        // For a per-voice source, the global entry is moved to neutral.
        SetExtInputTarget(input, kNeutralInput);
    }
}

void CSorlDsp::QueueExtModValue(std::int32_t input, float value, std::uint32_t sampleOffset)
{
    if (!IsWithin(input, SorlSettings::kExtModInputs - 1)) {
        return;
    }
    // The float travels as its bit pattern in the uint32 payload; OnExtModValue converts it back.
    // The value itself is not range-checked here.
    Queue(sampleOffset, kEventExtModValue, static_cast<std::uint32_t>(input), std::bit_cast<std::uint32_t>(value));
}

void CSorlDsp::QueueNote(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity)
{
    // Keys and velocities index 128-entry tables further on.
    if (!IsWithin(key, kMaxKey) || !IsWithin(velocity, kMaxVelocity)) {
        return;
    }
    // A velocity of 0 reaches OnNote as a key-up.
    Queue(sampleOffset, kEventNote, static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(velocity));
}

void CSorlDsp::QueueNoteOff(std::uint32_t sampleOffset, std::int32_t key, std::int32_t)
{
    // A note-off is queued as velocity 0; the release velocity is dropped.
    QueueNote(sampleOffset, key, 0);
}

void CSorlDsp::QueueAllNotesOff(std::uint32_t sampleOffset)
{
    Queue(sampleOffset, kEventAllNotesOff);
}

void CSorlDsp::QueueAllSoundOff(std::uint32_t sampleOffset)
{
    Queue(sampleOffset, kEventAllSoundOff);
}

void CSorlDsp::QueueArpClockMode(std::uint32_t sampleOffset, bool flag)
{
    Queue(sampleOffset, kEventArpClockMode, flag ? 1u : 0u);
}

void CSorlDsp::QueueArpTick(std::uint32_t sampleOffset)
{
    Queue(sampleOffset, kEventArpTick);
}

void CSorlDsp::QueueMgPhase(float value, std::uint32_t sampleOffset)
{
    // Written as a negation so that NaN is rejected along with values outside 0..1.
    if (!(value >= 0.0f && value <= 1.0f)) {
        return;
    }
    Queue(sampleOffset, kEventMgPhase, std::bit_cast<std::uint32_t>(value));
}

void CSorlDsp::Queue(std::uint32_t sampleOffset, SorlEventType type, std::uint32_t a, std::uint32_t b)
{
    events_.Push({sampleOffset, type, a, b});
}

void CSorlDsp::CarryOut(const SorlEvent& event)
{
    // Event types past the table are dropped.
    if (event.type < kEventActions.size()) {
        (this->*kEventActions[event.type])(event);
    }
}

void CSorlDsp::OnNote(const SorlEvent& event)
{
    const auto key = static_cast<int>(event.a);
    const auto velocity = static_cast<int>(event.b);
    // With the arpeggiator on, the key goes to both the arpeggiator and key assign. The MG delay
    // restarts only when the arpeggiator is off and no key was active before this one.
    if (velocity != 0) {
        if (settings_.arpOn) {
            arpeggiator_.KeyDown(key, velocity);
        } else if (keyAssign_.Records().ActiveList().Empty()) {
            mg_.RestartDelay(); // a new phrase: the MG waits out its delay again
        }
        keyAssign_.KeyDown(key, velocity);
    } else {
        keyAssign_.KeyUp(key);
    }
}

void CSorlDsp::OnAllNotesOff(const SorlEvent&)
{
    AllNotesOff();
}

void CSorlDsp::OnAllSoundOff(const SorlEvent&)
{
    AllSoundOff();
}

void CSorlDsp::OnArpClockMode(const SorlEvent& event)
{
    arpeggiator_.SetExternalClock(event.a != 0);
}

void CSorlDsp::OnArpTick(const SorlEvent&)
{
    arpeggiator_.Tick();
}

void CSorlDsp::OnExtModValue(const SorlEvent& event)
{
    // The input is checked again because the payload is a plain uint32.
    if (event.a < SorlSettings::kExtModInputs) {
        SetExtInputTarget(static_cast<int>(event.a), std::bit_cast<float>(event.b));
    }
}

void CSorlDsp::OnMgPhase(const SorlEvent& event)
{
    mg_.SetPhase(std::bit_cast<float>(event.a));
}

void CSorlDsp::AllNotesOff()
{
    // A latched arpeggio plays on without the keys.
    if (!(settings_.arpOn && settings_.arpLatch)) {
        arpeggiator_.ResetCounters();
    }
    keyAssign_.AllNotesOff();
}

void CSorlDsp::AllSoundOff()
{
    // Unlike AllNotesOff, this clears the arpeggiator even when latched.
    arpeggiator_.ResetCounters();
    keyAssign_.AllSoundOff();
    // Rest moves only the current values; each entry then smooths from its rest value back toward
    // whatever target it last had.
    controls_.Rest(CSorlControlBank::kExtInput1);
    controls_.Rest(CSorlControlBank::kExtInput2);
}

void CSorlDsp::SelectVoicePass()
{
    // The voice pass is chosen from the wave form, sub-oscillator, VCA mode and whether the MG
    // goes to the VCA.
    stages_.voices = CSorlVoiceStages::VoicePass(settings_.waveForm, settings_.subOscillator, settings_.vcaMode,
                                                 settings_.mgDestination == kMgToVca, kernels_);
}

void CSorlDsp::UseKernels(SorlKernelSet kernels)
{
    // All three stage pointers are chosen again, since each variant belongs to a kernel set.
    kernels_ = kernels;
    stages_.controlRateVoices = CSorlVoiceStages::ControlRatePass(kernels);
    stages_.effect = CSorlEffect::ProcessorFor(effect_.ActiveMode(), kernels);
    SelectVoicePass();
}

void CSorlDsp::SelectEffect()
{
    effect_.Select(settings_.fxMode);
}

void CSorlDsp::LimitArpOctave()
{
    arpeggiator_.LimitOctave();
}

void CSorlDsp::ResumeArpAtLastKey()
{
    arpeggiator_.ResumeAtLastKey();
}

void CSorlDsp::SetExtInputTarget(int input, float value)
{
    // For a per-voice source (below 3), the global entry stays at neutral whatever arrives: source
    // 2 with 0.9 still targets 0.5.
    const float settleInput = settings_.extModSource[input] >= kFirstGlobalSource ? value : kNeutralInput;
    // Input 1 maps to the entry right after kExtInput1, following the bank's entry order.
    controls_.SetTarget(static_cast<CSorlControlBank::Entry>(CSorlControlBank::kExtInput1 + input), settleInput);
}

void CSorlDsp::Reset()
{
    // The layout rebuild comes last and also clears any queued events.
    AllNotesOff();
    AllSoundOff();
    RebuildVoiceLayout();
}

void CSorlDsp::Resume()
{
    Restart(true);
}

void CSorlDsp::Suspend()
{
    Restart(false);
}

void CSorlDsp::Restart(bool running)
{
    Reset();
    random_.Rewind(); // a restarted engine plays its analog offsets from the start

    running_.store(running, std::memory_order_relaxed);
    output_.SetRampGain(0.0f);
    // With the counter reset, the first control tick falls on the first sample rendered after the
    // restart.
    controlCounter_ = 0;
}

void CSorlDsp::SetSampleRate(float rate)
{
    // An unusable rate is ignored and the previous tables stay.
    if (IsUsableSampleRate(rate)) {
        RebuildRateTables(rate);
    }
}

void CSorlDsp::RebuildRateTables(float rate)
{
    // Values handlers looked up earlier stay as they are until their
    // parameters are sent again.
    sampleRate_ = rate;
    rates_.Rebuild(rate, knobCurve_, settings_.masterTune);
    random_.Refill();
    // The counter is reset so that control ticks count from the first sample at the new rate.
    controlCounter_ = 0;
    output_.SetSampleRate(rate);
    // This recomputes only the bank's rest values; current values and targets stay until their
    // parameters are sent again.
    controls_.SetSampleRate(rate);
}

void CSorlDsp::RebuildVoiceLayout()
{
    keyAssign_.RebuildLayout();
    // Queued notes were meant for the old layout.
    events_.Clear();
}

void CSorlDsp::InitialiseVoiceLayout()
{
    // Clearing the layout and key tables before RestAll lets every control start from its rest
    // value.
    RebuildVoiceLayout();
    keyAssign_.ClearKeyTables();
    arpeggiator_.ResetCounters();
    effect_.Reset();
    // The effect was just reset, so its processor is picked again for the active mode.
    stages_.effect = CSorlEffect::ProcessorFor(effect_.ActiveMode(), kernels_);
    controls_.RestAll();
}

void CSorlDsp::SetChordMemory(const void* entries, std::int32_t count)
{
    keyAssign_.ChordMemory().Load(entries, count);
}

std::int32_t CSorlDsp::GetChordMemory(void* entries) const
{
    return keyAssign_.ChordMemory().Save(entries);
}

void CSorlDsp::SetMgTempoSync(bool flag)
{
    settings_.mgTempoSync = flag;
}

void CSorlDsp::SetMgSyncRate(float increment)
{
    // Both bounds are inclusive; NaN fails both checks and is ignored.
    if (increment >= -kMaxMgSyncRate && increment <= kMaxMgSyncRate) {
        settings_.mgSyncRate = increment;
    }
}

std::uint32_t CSorlDsp::GetVersion() const
{
    return kVersion;
}

void CSorlDsp::SetMute(bool flag)
{
    output_.SetMute(flag);
}

bool CSorlDsp::IsSounding() const
{
    return voices_.NonIdleCount() > 0;
}

float CSorlDsp::GetLedState(int which) const
{
    // While suspended, both lamps read 0 whatever their stored level.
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
