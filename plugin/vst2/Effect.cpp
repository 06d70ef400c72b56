/*
 * Builds the AEffect record the host holds and bridges the host's plain function calls to virtual
 * methods. Each static trampoline recovers the Effect from the record's object pointer and calls
 * the matching virtual; the dispatcher handles the VST 1 opcodes. The defaults do nothing or
 * answer zero or an empty string. On effClose, dispatchEffect deletes the object, and with it the
 * record, after the dispatcher returns.
 */
#include "plugin/vst2/Effect.h"

#include "plugin/vst2/HostEditor.h"

#include <cstdint>

namespace sorrel::vst2 {

namespace {

Effect* objectOf(AEffect* e)
{
    // Null for a null record; otherwise the back pointer stored in the constructor.
    return e != nullptr ? static_cast<Effect*>(e->object) : nullptr;
}

// Hosts pass numbers in a pointer-sized value; anything beyond 32 bits is refused
// rather than silently wrapped onto a valid number.
bool fitsInt32(VstIntPtr value) { return value >= INT32_MIN && value <= INT32_MAX; }

} // namespace

Effect::Effect(audioMasterCallback host, VstInt32 programs, VstInt32 params)
    : audioMaster_(host), numPrograms_(programs), numParams_(params)
{
    // The trampolines go into the record, so the host's calls reach this object's virtual methods
    // through object.
    effect_.magic = kEffectMagic;
    effect_.dispatcher = &Effect::dispatchEffect;
    effect_.process = &Effect::processEffect;
    effect_.setParameter = &Effect::setParameterEffect;
    effect_.getParameter = &Effect::getParameterEffect;
    effect_.processReplacing = &Effect::processReplacingEffect;
    effect_.processDoubleReplacing = &Effect::processDoubleReplacingEffect;
    effect_.numPrograms = programs;
    effect_.numParams = params;
    // Defaults that a subclass may change through setNumInputs, setNumOutputs, setUniqueID and
    // setFlag.
    effect_.numInputs = 1;
    effect_.numOutputs = 2;
    effect_.ioRatio = 1.0f;
    effect_.object = this;
    effect_.uniqueID = fourCharCode("NoEf");
    effect_.version = 1;
    effect_.flags = effFlagsCanReplacing;
}

Effect::~Effect() = default;

void Effect::setEditor(HostEditor* newEditor)
{
    editor_ = newEditor;
    // The editor is not owned; the has-editor flag follows whether one is set.
    setFlag(effFlagsHasEditor, newEditor != nullptr);
}

void Effect::setFlag(VstInt32 flag, bool on)
{
    // For example, with flags holding CanReplacing, setFlag(HasEditor, true) ORs the bit in, and
    // setFlag(HasEditor, false) masks it out again with AND NOT.
    effect_.flags = on ? (effect_.flags | flag) : (effect_.flags & ~flag);
}

VstIntPtr Effect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // The host receives this instance's record so it can tell which effect calls; with no callback
    // every call answers 0.
    return audioMaster_ != nullptr ? audioMaster_(&effect_, opcode, index, value, ptr, opt) : 0;
}

void Effect::process(float**, float**, VstInt32) {}
void Effect::processReplacing(float**, float**, VstInt32) {}
void Effect::processDoubleReplacing(double**, double**, VstInt32) {}
void Effect::setParameter(VstInt32, float) {}
float Effect::getParameter(VstInt32) { return 0.0f; }

void Effect::setParameterAutomated(VstInt32 index, float value)
{
    // The value is applied before the host is told, and it travels in the opt argument.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void Effect::setProgramName(char*) {}
// The default getters write an empty string; the dispatcher has already rejected a null buffer.
void Effect::getProgramName(char* name) { name[0] = '\0'; }
void Effect::getParameterLabel(VstInt32, char* label) { label[0] = '\0'; }
void Effect::getParameterDisplay(VstInt32, char* text) { text[0] = '\0'; }
void Effect::getParameterName(VstInt32, char* text) { text[0] = '\0'; }
VstInt32 Effect::getChunk(void**, bool) { return 0; }
VstInt32 Effect::setChunk(void*, VstInt32, bool) { return 0; }

VstIntPtr Effect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
{
    // Opcodes that write through ptr answer 0 for a null pointer and change nothing.
    switch (opcode) {
    case effOpen:
        // effOpen answers 0 and effClose 1; the object itself is deleted afterwards, in
        // dispatchEffect.
        open();
        return 0;
    case effClose:
        close();
        return 1;
    case effSetProgram:
        // A program number beyond 32 bits is ignored.
        if (fitsInt32(value))
            setProgram(static_cast<VstInt32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr)
            setProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetProgramName:
        if (ptr != nullptr)
            getProgramName(static_cast<char*>(ptr));
        return 0;
    case effGetParamLabel:
        if (ptr != nullptr)
            getParameterLabel(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamDisplay:
        if (ptr != nullptr)
            getParameterDisplay(index, static_cast<char*>(ptr));
        return 0;
    case effGetParamName:
        if (ptr != nullptr)
            getParameterName(index, static_cast<char*>(ptr));
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        if (fitsInt32(value))
            setBlockSize(static_cast<VstInt32>(value));
        return 0;
    case effMainsChanged:
        // Any nonzero value resumes, zero suspends.
        if (value != 0)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        // ptr is where the editor writes the address of its rectangle.
        return editor_ != nullptr && ptr != nullptr && editor_->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        return editor_ != nullptr && editor_->open(ptr) ? 1 : 0;
    case effEditClose:
        if (editor_ != nullptr)
            editor_->close();
        return 0;
    case effEditIdle:
        if (editor_ != nullptr)
            editor_->idle();
        return 0;
    case effIdentify:
        return fourCharCode("NvEf");
    case effGetChunk:
        // A nonzero index means a single preset and zero the bank; ptr receives the data address,
        // and the count getChunk returns goes back to the host.
        return ptr != nullptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
    case effSetChunk:
        // value carries the byte size: zero, a negative size or one beyond INT32_MAX is refused
        // before the cast.
        if (ptr == nullptr || value <= 0 || value > 0x7fffffff)
            return 0;
        return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
        // Unknown opcodes answer 0.
        return 0;
    }
}

VstIntPtr Effect::dispatchEffect(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                      float opt)
{
    Effect* object = objectOf(e);
    if (object == nullptr)
        return 0;
    // The call is virtual, so EffectX and its subclasses see each opcode first.
    const VstIntPtr result = object->dispatcher(opcode, index, value, ptr, opt);
    if (opcode == effClose) {
        // Deleting the object also frees effect_, the record the host holds, so that record must
        // not be used again; the answer is 1 whatever the dispatcher returned.
        delete object;
        return 1;
    }
    return result;
}

void Effect::processEffect(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    // Each trampoline does nothing, or answers 0, for a record without an object.
    if (Effect* object = objectOf(e))
        object->process(inputs, outputs, sampleFrames);
}

void Effect::processReplacingEffect(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames)
{
    if (Effect* object = objectOf(e))
        object->processReplacing(inputs, outputs, sampleFrames);
}

void Effect::processDoubleReplacingEffect(AEffect* e, double** inputs, double** outputs,
                                               VstInt32 sampleFrames)
{
    if (Effect* object = objectOf(e))
        object->processDoubleReplacing(inputs, outputs, sampleFrames);
}

void Effect::setParameterEffect(AEffect* e, VstInt32 index, float value)
{
    if (Effect* object = objectOf(e))
        object->setParameter(index, value);
}

float Effect::getParameterEffect(AEffect* e, VstInt32 index)
{
    Effect* object = objectOf(e);
    return object != nullptr ? object->getParameter(index) : 0.0f;
}

} // namespace sorrel::vst2
