// Plug-in side of the VST 2.x interface: the 2.x dispatcher opcodes and the host calls.
#pragma once

#include "plugin/vst2/Effect.h"

namespace sorrel::vst2 {

// Extends Effect with the VST 2.x requests as overridable methods, plus wrappers for host calls.
// The wrappers are not virtual, so a subclass cannot change how they reach the host.
class EffectX : public Effect {
public:
    using Effect::Effect;

    // Overrides Effect's dispatcher. Its parameters are those of AEffectDispatcherProc without the
    // AEffect pointer.
    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // The count of events is numEvents, not the two-slot array length that VstEvents declares.
    virtual VstInt32 processEvents(VstEvents* events);
    virtual bool canParameterBeAutomated(VstInt32 index);
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text);
    virtual bool copyProgram(VstInt32 destination);
    virtual bool getOutputProperties(VstInt32 index, VstPinProperties* properties);
    virtual bool setBlockSizeAndSampleRate(VstInt32 size, float rate);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual VstInt32 getVendorVersion();
    virtual VstInt32 canDo(char* text);
    virtual bool keysRequired();
    virtual VstInt32 getMidiProgramName(VstInt32 channel, MidiProgramName* programName);

    // Host calls.
    VstTimeInfo* getTimeInfo(VstInt32 filter);
    bool getHostProductString(char* text);
    bool updateDisplay();
    bool beginEdit(VstInt32 index);
    bool endEdit(VstInt32 index);
    // HostCallbacks::wantMidi forwards to this method and ignores its result.
    bool wantEvents();
};

} // namespace sorrel::vst2
