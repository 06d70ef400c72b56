// Plug-in side of the VST 1 interface: owns the effect record, the host callback and
// the basic state, and answers the VST 1 dispatcher opcodes.
#pragma once

#include "plugin/vst2/abi/VstAbi.h"

#include <atomic>

namespace sorrel::vst2 {

class HostEditor;

// Copying is deleted because effect_.object points back at this instance, and a copy would hand
// the host a record naming another object.
class Effect {
public:
    Effect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    // Subclasses override this to handle more opcodes and fall back to it for the rest.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    // These defaults store the value in the base fields, and getSampleRate and getBlockSize read
    // it back.
    virtual void setSampleRate(float rate) { sampleRate_ = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize_ = size; }
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames);
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames);
    virtual void setParameter(VstInt32 index, float value);
    virtual float getParameter(VstInt32 index);
    // Changes the parameter and reports the change to the host as automation.
    virtual void setParameterAutomated(VstInt32 index, float value);
    virtual VstInt32 getProgram() { return curProgram_; }
    // By default the program is only the atomic curProgram_, with no range check.
    virtual void setProgram(VstInt32 program) { curProgram_ = program; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(VstInt32 index, char* label);
    virtual void getParameterDisplay(VstInt32 index, char* text);
    virtual void getParameterName(VstInt32 index, char* text);
    virtual VstInt32 getChunk(void** data, bool isPreset);
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset);

    // The record the host holds; it is valid as long as this object, which dispatchEffect deletes
    // on effClose.
    AEffect* getAeffect() { return &effect_; }
    // Not owned.
    HostEditor* getEditor() const { return editor_; }
    void setEditor(HostEditor* newEditor);
    virtual float getSampleRate() const { return sampleRate_; }
    virtual VstInt32 getBlockSize() const { return blockSize_; }

    // Every call into the host goes through here; without a callback it answers 0.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

protected:
    // These write straight into the record the host reads.
    void setUniqueID(VstInt32 id) { effect_.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { effect_.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { effect_.numOutputs = outputs; }
    void setFlag(VstInt32 flag, bool on);

    // May be null; callHost then answers 0.
    audioMasterCallback audioMaster_;
    HostEditor* editor_ = nullptr;
    // Defaults until the host sets a rate and a block size.
    float sampleRate_ = 44100.0f;
    VstInt32 blockSize_ = 1024;
    // The same counts as the record's numPrograms and numParams, set once in the constructor.
    VstInt32 numPrograms_;
    VstInt32 numParams_;
    // Hosts ask for the current program from any thread.
    std::atomic<VstInt32> curProgram_{0};
    // Value-initialised to zero, then filled in by the constructor.
    AEffect effect_{};

private:
    // Static so they fit the record's plain function pointers; each recovers the object from the
    // record.
    static VstIntPtr dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                    float opt);
    static void processEffect(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processReplacingEffect(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs,
                                             VstInt32 sampleFrames);
    static void setParameterEffect(AEffect* e, VstInt32 index, float value);
    static float getParameterEffect(AEffect* e, VstInt32 index);
};

} // namespace sorrel::vst2
