// Abstract engine: the operations the plug-in object drives. Sample offsets are
// positions inside the coming block.
#pragma once

#include <cstdint>

namespace sorrel::engine {

// Abstract only because of isSounding; every other member has a default body in EngineBase.cpp.
class EngineBase {
public:
    // Virtual so that deleting a derived engine through an EngineBase pointer runs the derived
    // destructor.
    virtual ~EngineBase();

    // Takes per-channel buffer arrays, each holding frames samples; the base version leaves the
    // outputs as they were.
    virtual void process(float** inputs, float** outputs, std::int32_t frames);
    virtual void processReplacing(float** inputs, float** outputs, std::int32_t frames);
    virtual void setParameter(std::uint32_t sampleOffset, std::int32_t index, float value);
    virtual void setTuning(std::int32_t index, float value);
    virtual void setExtModSource(std::int32_t input, std::int32_t source);
    virtual void queueExtModValue(std::int32_t input, float value, std::uint32_t sampleOffset);
    virtual void queueNote(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity);
    virtual void queueNoteOff(std::uint32_t sampleOffset, std::int32_t key, std::int32_t velocity);
    virtual void queueAllNotesOff(std::uint32_t sampleOffset);
    virtual void queueAllSoundOff(std::uint32_t sampleOffset);
    virtual void reset();
    virtual void resume();
    virtual void suspend();
    virtual void setSampleRate(float rate);
    virtual void setMgTempoSync(bool flag);
    virtual void setMgSyncRate(float increment);
    virtual std::uint32_t getVersion() const;
    virtual void setMute(bool flag);
    // The only member without a default, so no EngineBase can be created and every engine has to
    // say whether it is producing sound.
    virtual bool isSounding() const = 0;
};

} // namespace sorrel::engine
