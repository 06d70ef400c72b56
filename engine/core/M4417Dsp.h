// Abstract engine: the operations the plug-in object drives. Sample offsets are
// positions inside the coming block.
#pragma once

#include <cstdint>

// Only IsSounding has no body, so a concrete engine must define at least that member.
class CM4417Dsp {
public:
    // Virtual so that deleting through a base pointer runs the subclass destructor.
    virtual ~CM4417Dsp();

    virtual void Process(float** inputs, float** outputs, std::int32_t frames);
    virtual void ProcessReplacing(float** inputs, float** outputs, std::int32_t frames);
    virtual void SetParameter(std::uint32_t sampleOffset, std::int32_t index, float value);
    virtual void SetTuning(std::int32_t index, float value);
    virtual void SetExtModSource(std::int32_t input, std::int32_t source);
    virtual void QueueExtModValue(std::int32_t input, float value, std::uint32_t sampleOffset);
    // The Queue calls take an offset into the coming block, while the Set calls act without one.
    virtual void QueueNote(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity);
    virtual void QueueNoteOff(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity);
    virtual void QueueAllNotesOff(std::uint32_t sampleOffset);
    virtual void QueueAllSoundOff(std::uint32_t sampleOffset);
    virtual void Reset();
    virtual void Resume();
    virtual void Suspend();
    virtual void SetSampleRate(float rate);
    virtual void SetMgTempoSync(bool flag);
    virtual void SetMgSyncRate(float increment);
    virtual std::uint32_t GetVersion() const;
    virtual void SetMute(bool flag);
    // Pure virtual, which makes the class abstract.
    virtual bool IsSounding() const = 0;
};
