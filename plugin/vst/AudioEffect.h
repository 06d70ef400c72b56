// Plug-in side of the VST 1 interface: owns the effect record, the host callback and
// the basic state, and answers the VST 1 dispatcher opcodes.
#pragma once

#include "plugin/vst/abi/VstAbi.h"

#include <atomic>

// Only pointers to the editor are held here.
class AEffEditor;

// Base class for a VST 1 effect. The AEffect record in cEffect is what the host holds, and its
// function pointers are static members that forward to the virtual methods here, which subclasses
// override.
class AudioEffect {
public:
    // The program and parameter counts are also written into the record the host reads.
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();
    // Copying is deleted because cEffect.object points at this instance; a copied record would
    // still call into the original.
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // Virtual, so a subclass can answer more opcodes and pass the rest to this one.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}
    // Stores only; the host's rate arrives through dispatcher.
    virtual void setSampleRate(float rate) { sampleRate = rate; }
    virtual void setBlockSize(VstInt32 size) { blockSize = size; }
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames);
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames);
    virtual void setParameter(VstInt32 index, float value);
    virtual float getParameter(VstInt32 index);
    // Sets the value, then reports it to the host.
    virtual void setParameterAutomated(VstInt32 index, float value);
    virtual VstInt32 getProgram() { return curProgram; }
    // Stores any 32-bit number; dispatcher checks only that the number fits.
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(VstInt32 index, char* label);
    virtual void getParameterDisplay(VstInt32 index, char* text);
    virtual void getParameterName(VstInt32 index, char* text);
    virtual VstInt32 getChunk(void** data, bool isPreset);
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset);

    // cEffect is a member, so this address is stable for the object's whole life, and the host
    // keeps it.
    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() const { return editor; }
    // Does not take ownership; the defaulted destructor never deletes the editor.
    void setEditor(AEffEditor* newEditor);
    virtual float getSampleRate() const { return sampleRate; }
    virtual VstInt32 getBlockSize() const { return blockSize; }

    // Every call into the host goes through here; without a callback it answers 0.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

protected:
    // These write straight into the record that the host reads.
    void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    void setFlag(VstInt32 flag, bool on);

    // May be null, in which case callHost answers 0.
    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    // Defaults, used until the host sends its own values.
    float sampleRate = 44100.0f;
    VstInt32 blockSize = 1024;
    VstInt32 numPrograms;
    VstInt32 numParams;
    // Hosts ask for the current program from any thread.
    std::atomic<VstInt32> curProgram{0};
    // Zeroed first, then filled by the constructor.
    AEffect cEffect{};

private:
    // Static, because the record holds plain C function pointers; each one finds its instance
    // through the record's object field.
    static VstIntPtr dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                    float opt);
    static void processEffect(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processReplacingEffect(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames);
    static void processDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs,
                                             VstInt32 sampleFrames);
    static void setParameterEffect(AEffect* e, VstInt32 index, float value);
    static float getParameterEffect(AEffect* e, VstInt32 index);
};
