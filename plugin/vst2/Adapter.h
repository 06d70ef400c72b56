// The instrument as a VST 2.4 effect: translates the host's opcodes to the
// instrument, and the instrument's host calls to the host's callback.
#pragma once

#include "plugin/vst2/MidiEventOrder.h"
#include "plugin/instrument/EditorFactory.h"
#include "plugin/instrument/Instrument.h"
#include "plugin/instrument/InstrumentPort.h"
#include "plugin/vst2/EffectX.h"
#include "plugin/vst2/HostCallbacks.h"

#include <memory>

namespace sorrel::vst2 {

class EditorShell;

// Makes the instrument an adapter drives; a test seam, defaulting to Instrument itself.
using InstrumentFactory = std::unique_ptr<plugin::Instrument> (*)(plugin::Host& host);

// Each override either forwards to the instrument or answers from the plug-in's identity
// constants; the base classes turn the host's dispatcher calls into these virtual calls.
class Adapter : public EffectX {
public:
    // Without an editor factory the instance has no editor.
    explicit Adapter(audioMasterCallback audioMaster, plugin::EditorFactory makeEditor = nullptr,
                     InstrumentFactory makeInstrument = nullptr);
    ~Adapter() override;

    // Must run once after construction for the instance to have an editor; when the instrument
    // fails to initialise it returns false and makes no editor.
    bool initialize();
    plugin::Instrument& instrument() { return *instrument_; }
    // Null until initialised.
    toolkit::HostedWindow* editorWindow() const { return editorWindow_.get(); }

    // Effect
    void suspend() override { instrument_->suspend(); }
    void resume() override { instrument_->resume(); }
    // Sample rate and block size live in the instrument. The getters below read them back from it,
    // so the base's sampleRate_ and blockSize_ are bypassed.
    void setSampleRate(float rate) override { instrument_->setSampleRate(rate); }
    void setBlockSize(VstInt32 size) override { instrument_->setBlockSize(size); }
    float getSampleRate() const override { return instrument_->sampleRate(); }
    VstInt32 getBlockSize() const override { return instrument_->blockSize(); }
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override { instrument_->setParameter(index, value); }
    float getParameter(VstInt32 index) override { return instrument_->getParameter(index); }
    // Reads the program store rather than the base's atomic curProgram_, which these overrides
    // never set.
    VstInt32 getProgram() override { return instrument_->programs().current(); }
    void setProgram(VstInt32 program) override { instrument_->setProgram(program); }
    void setProgramName(char* name) override { instrument_->setProgramName(name); }
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

    // EffectX
    VstInt32 processEvents(VstEvents* events) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool copyProgram(VstInt32 destination) override { return instrument_->copyProgram(destination); }
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool setBlockSizeAndSampleRate(VstInt32 size, float rate) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 canDo(char* text) override;
    // EffectX's dispatcher answers 0 to effKeysRequired when this is true, and 1 otherwise.
    bool keysRequired() override { return true; }
    VstInt32 getMidiProgramName(VstInt32 channel, MidiProgramName* programName) override;

private:
    // Declared before instrument_ on purpose: members are built in declaration order, and the
    // constructor hands host_ to the instrument factory. It routes the instrument's host calls
    // back through this adapter.
    HostCallbacks host_{*this};
    // Comes from the factory when one is given, otherwise a plain Instrument.
    std::unique_ptr<plugin::Instrument> instrument_;
    // Made after the instrument it reads.
    plugin::InstrumentPort port_{*instrument_};
    // Used by processEvents to walk each host event list. Because it is a member, any state it
    // keeps survives between blocks.
    MidiEventOrder eventOrder_;
    // Null means no editor; it is called only in initialize().
    plugin::EditorFactory makeEditor_;
    // Owned here, while the shell only refers to it, so it must outlive editorShell_.
    std::unique_ptr<toolkit::HostedWindow> editorWindow_;
    // What the host sees of the editor.
    std::unique_ptr<EditorShell> editorShell_;
};

} // namespace sorrel::vst2
