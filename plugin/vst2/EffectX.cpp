/*
 * Extends the VST 1 dispatcher with the VST 2 opcodes and passes every other opcode to
 * Effect::dispatcher. It answers from virtual methods whose defaults mostly return false or 0, so
 * a subclass overrides only what it supports. The editor opcodes go to the HostEditor set through
 * setEditor, and each is skipped when none is set. The helpers at the end wrap callHost for the
 * VST 2 requests a plug-in makes of its host.
 */
#include "plugin/vst2/EffectX.h"

#include "plugin/vst2/HostEditor.h"

namespace sorrel::vst2 {

namespace {

// Answered to effGetVstVersion.
constexpr VstInt32 kVstVersion = 2400;

} // namespace

VstIntPtr EffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    switch (opcode) {
    case effProcessEvents:
        // A null event list is not processed and answers 0.
        return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        // Text-to-value conversion is not offered.
        return 0;
    case effGetNumProgramCategories:
        return 1;
    case effGetProgramNameIndexed:
        // The host puts the category in value and the program index in index.
        return ptr != nullptr && getProgramNameIndexed(static_cast<VstInt32>(value), index, static_cast<char*>(ptr))
                   ? 1
                   : 0;
    case effCopyProgram:
        return copyProgram(index) ? 1 : 0;
    case effConnectInput:
    case effConnectOutput:
        // Connection notices are acknowledged and otherwise ignored.
        return 1;
    case effGetInputProperties:
        // No input pins are described.
        return 0;
    case effGetOutputProperties:
        return ptr != nullptr && getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return kPlugCategSynth;
    case effSetBlockSizeAndSampleRate:
        // A size beyond 32 bits is refused rather than cut short.
        return value == static_cast<VstInt32>(value) && setBlockSizeAndSampleRate(static_cast<VstInt32>(value), opt)
                   ? 1
                   : 0;
    case effGetEffectName:
        return ptr != nullptr && getEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorString:
        return ptr != nullptr && getVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetProductString:
        return ptr != nullptr && getProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return ptr != nullptr ? canDo(static_cast<char*>(ptr)) : -1;
    case effKeysRequired:
        // Inverted: keysRequired() true answers 0, false answers 1.
        return keysRequired() ? 0 : 1;
    case effGetVstVersion:
        return kVstVersion;
    case effEditKeyDown:
        // The character comes in index, the host's virtual key in value and the modifiers in opt.
        return editor_ != nullptr && editor_->onKeyDown(index, value, opt) ? 1 : 0;
    case effEditKeyUp:
        return editor_ != nullptr && editor_->onKeyUp(index, value, opt) ? 1 : 0;
    case effSetEditKnobMode:
        return editor_ != nullptr && editor_->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    case effGetMidiProgramName:
        return ptr != nullptr ? getMidiProgramName(index, static_cast<MidiProgramName*>(ptr)) : 0;
    case effGetCurrentMidiProgram:
        // No current MIDI program is reported.
        return -1;
    case effGetSpeakerArrangement:
        // value and ptr are each treated as the address of a pointer and set to null, so no
        // arrangement is returned.
        if (value != 0)
            *reinterpret_cast<void**>(value) = nullptr;
        if (ptr != nullptr)
            *static_cast<void**>(ptr) = nullptr;
        return 0;
    case effSetTotalSampleToProcess:
        // The host's count is echoed back unchanged.
        return value;
    default:
        return Effect::dispatcher(opcode, index, value, ptr, opt);
    }
}

VstInt32 EffectX::processEvents(VstEvents*) { return 0; }
bool EffectX::canParameterBeAutomated(VstInt32) { return true; }
bool EffectX::getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
bool EffectX::copyProgram(VstInt32) { return false; }
bool EffectX::getOutputProperties(VstInt32, VstPinProperties*) { return false; }

bool EffectX::setBlockSizeAndSampleRate(VstInt32 size, float rate)
{
    // The default stores both values in the base fields and accepts them.
    blockSize_ = size;
    sampleRate_ = rate;
    return true;
}

bool EffectX::getEffectName(char*) { return false; }
bool EffectX::getVendorString(char*) { return false; }
bool EffectX::getProductString(char*) { return false; }
VstInt32 EffectX::getVendorVersion() { return 0; }
VstInt32 EffectX::canDo(char*) { return 0; }
bool EffectX::keysRequired() { return false; }
VstInt32 EffectX::getMidiProgramName(VstInt32, MidiProgramName*) { return 0; }

VstTimeInfo* EffectX::getTimeInfo(VstInt32 filter)
{
    // The host's answer is taken as the address of its time info, and it is null with no host
    // callback; the filter goes in value.
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool EffectX::getHostProductString(char* text)
{
    return callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

bool EffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }
bool EffectX::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool EffectX::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }
// A value of 1 asks the host to send MIDI.
bool EffectX::wantEvents() { return callHost(audioMasterWantMidi, 0, 1) != 0; }

} // namespace sorrel::vst2
