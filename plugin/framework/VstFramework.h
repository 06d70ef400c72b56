// The common instrument framework between the VST layers and an instrument: the
// instance lock, program change, MIDI intake and controller map, host tempo and host
// recognition.
#pragma once

#include "plugin/vst/AudioEffectX.h"
#include "plugin/vst/HostCallbacks.h"
#include "plugin/instrument/Choices.h"
#include "plugin/records/GlobalBlock.h"
#include "plugin/instrument/InstrumentListener.h"
#include "toolkit/platform/posix/Semaphore.h"
#include "plugin/instrument/ControllerMap.h"
#include "plugin/instrument/EditorNotices.h"
#include "plugin/instrument/Globals.h"
#include "plugin/instrument/MidiIntake.h"
#include "plugin/instrument/ModulationInputs.h"
#include "plugin/instrument/ProgramStore.h"
#include "plugin/instrument/StateChunks.h"
#include "plugin/instrument/StateFiles.h"
#include "plugin/framework/MidiEventOrder.h"

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>

namespace sorrel::toolkit::posix { class File; }
namespace sorrel::engine { class Engine; }

namespace sorrel::plugin {

class VstInstrument;

// The bools of the forwarders below, as the named choices the collaborators take.
constexpr StateKind stateKind(bool program) { return program ? StateKind::Program : StateKind::Bank; }
// As with stateKind above, true picks CheckOnly, Yes and PerUser, and false picks Apply, No and
// AllUsers.
constexpr ReadMode readMode(bool checkOnly) { return checkOnly ? ReadMode::CheckOnly : ReadMode::Apply; }
constexpr Remember remembering(bool remember) { return remember ? Remember::Yes : Remember::No; }
constexpr Scope userScope(bool perUser) { return perUser ? Scope::PerUser : Scope::AllUsers; }

// The AudioEffectX subclass that instruments derive from. It owns the instance lock and the
// collaborators: program store, globals, controller map, modulation inputs, MIDI intake, state
// files and editor notices. Subclasses supply rendering, parameters, chunks and the engine program
// through the pure virtual hooks.
class VstFramework : public AudioEffectX {
public:
    // The instrument is the one built on this framework; its collaborators that live
    // here reach it through the reference, and use it only after construction.
    VstFramework(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams, VstInstrument& instrument);
    ~VstFramework() override;

    // AudioEffect / AudioEffectX
    void suspend() override;
    void resume() override;
    void setSampleRate(float rate) override;
    void setBlockSize(VstInt32 size) override;
    bool setBlockSizeAndSampleRate(VstInt32 size, float rate) override;
    // process goes through renderAccumulating and processReplacing through renderReplacing. Both
    // skip empty calls and run under the instance lock.
    void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setProgram(VstInt32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    bool canParameterBeAutomated(VstInt32 index) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    VstInt32 processEvents(VstEvents* events) override;
    VstInt32 canDo(char* text) override;
    bool copyProgram(VstInt32 destination) override;
    bool keysRequired() override { return true; }
    VstInt32 getChunk(void** data, bool isPreset) override;
    VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
    // The current program as the program store tracks it; selectProgram updates it.
    VstInt32 getProgram() override { return programs_.current(); }

    // Framework operations.
    virtual bool initialize();
    // Called last by initialize, after the shared resources and installer info were acquired and
    // the host recognised; its result is initialize's result.
    virtual bool initializeInstrument() = 0;
    // Both render hooks run under the instance lock. renderReplacing is also driven by
    // resumeEngine's pre-roll into scratch buffers.
    virtual void renderAccumulating(float** outputs, VstInt32 frames) = 0;
    virtual void renderReplacing(float** outputs, VstInt32 frames) = 0;
    // The host's setParameter arrives here under the lock with deltaFrames 0 and force false, and
    // only for automatable indices.
    virtual void applyParameter(VstInt32 index, float value, VstInt32 deltaFrames, bool force) = 0;
    // By default queues a ParameterChanged notice for the editor.
    virtual void notifyParameterChanged(VstInt32 index, float value);
    // getParameter asks with program -1.
    virtual float getProgramParameter(VstInt32 program, VstInt32 index) = 0;
    virtual void formatParameterDisplay(VstInt32 index, float value, char* text) = 0;
    // Gates both setParameter and canParameterBeAutomated.
    virtual bool isParameterAutomatable(VstInt32 index) = 0;
    virtual VstInt32 getParameterCount() = 0;
    sorrel::GlobalBlock& getGlobalBlock() { return programs_.globalBlock(); }
    virtual const sorrel::GlobalBlock& getDefaultGlobalBlock() = 0;
    // Called after a program change, a sample-rate change and a resume, each with the instance
    // lock held.
    virtual void sendProgramToEngine() = 0;

    void setGlobalSetting(VstInt32 index, float value) { globals_.set(index, value); }
    float getGlobalSetting(VstInt32 index) { return globals_.value(index); }
    void formatGlobalSetting(VstInt32 index, char* text, VstInt32 length) { globals_.format(index, text, length); }
    VstInt32 getGlobalSettingCount() { return Globals::count(); }
    Globals& globals() { return globals_; }

    // Programs.
    void selectProgram(VstInt32 program);
    void setEditBufferName(const char* name) { programs_.renameEditBuffer(name); }
    void getCurrentProgramName(char* text) { programs_.copyHostName(programs_.current(), text); }
    bool getProgramNameAt(VstInt32 program, char* text, VstInt32, bool) { return programs_.copyHostName(program, text); }
    // These forward straight to ProgramStore. Unlike copyProgram, they take no lock and send no
    // pending display update.
    bool writeProgram(VstInt32 program) { return programs_.write(program); }
    bool writeCurrentProgram() { return programs_.writeCurrentAndSelect(); }
    bool writeProgramAndSelect(VstInt32 program) { return programs_.writeAndSelect(program); }
    // The fixed ProgramStore::kProgramCount, by which setProgram and selectProgram bound program
    // numbers.
    VstInt32 getProgramCount() { return ProgramStore::kProgramCount; }
    VstInt32 getStoredProgram() { return programs_.storedProgram(); }
    ProgramStore& programs() { return programs_; }
    const ProgramStore& programs() const { return programs_; }
    virtual VstInt32 getPluginId() = 0;

    // Chunks: one program record or the bank image. buildChunk answers a pointer that
    // stays valid until the next buildChunk; applyChunk answers 1, or 0 with the state
    // unchanged. Both expect the caller to hold the instance lock.
    virtual VstInt32 buildChunk(void** data, bool program) = 0;
    virtual VstInt32 applyChunk(const void* data, VstInt32 size, bool program) = 0;
    virtual VstInt32 getChunkSize(bool program) = 0;
    // Inflates a compressed bank chunk into the shared decompression buffer: its length
    // with the 16-byte header, or 0. Hold compressionLock while using the result.
    VstInt32 decompressData(const void* chunk, VstInt32 size) { return StateChunks::decompress(chunk, size); }

    // Program (.fxp) and bank (.fxb) files, the default files and their folders.
    bool saveStateFile(const char* path, bool program, bool remember)
    {
        return stateFiles_.save(path, stateKind(program), remembering(remember));
    }
    bool readStateFile(sorrel::toolkit::posix::File& file, bool program, bool checkOnly)
    {
        return stateFiles_.read(file, stateKind(program), readMode(checkOnly));
    }
    bool loadStateFile(const char* path, bool program) { return stateFiles_.load(path, stateKind(program)); }
    bool readStateFromMemory(const void* data, std::size_t size, bool program, bool checkOnly)
    {
        return stateFiles_.readFromMemory(data, size, stateKind(program), readMode(checkOnly));
    }
    bool saveDefaultBank() { return stateFiles_.saveDefaultBank(); }
    bool saveDefaultControllerMap() { return stateFiles_.saveDefaultControllerMap(); }
    const std::string& rememberedBankPath() const { return stateFiles_.rememberedBankPath(); }
    void suggestFileName(char* text, VstInt32 length, bool program)
    {
        stateFiles_.suggestFileName(text, length, stateKind(program));
    }
    // The folder and default-path lookups are static on StateFiles and don't touch this instance.
    bool getDataFolder(char* text, VstInt32 length, bool perUser)
    {
        return StateFiles::dataFolder(text, length, userScope(perUser));
    }
    bool getDefaultBankPath(char* text, VstInt32 length, bool perUser)
    {
        return StateFiles::defaultBankPath(text, length, userScope(perUser));
    }
    bool getDefaultControllerMapPath(char* text, VstInt32 length, bool perUser)
    {
        return StateFiles::defaultControllerMapPath(text, length, userScope(perUser));
    }
    StateFiles& stateFiles() { return stateFiles_; }

    // MIDI intake.
    void receiveMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, VstInt32 deltaFrames)
    {
        // Forwards one three-byte MIDI message, with its frame offset in the block, to MidiIntake.
        midi_.receive(status, data1, data2, deltaFrames);
    }
    MidiIntake& midi() { return midi_; }
    const MidiIntake& midi() const { return midi_; }

    // The controller map lookups and assignments forward to controllers_ without taking the
    // instance lock.
    VstInt32 findControllerForParameter(VstInt32 parameter) { return controllers_.controllerFor(parameter); }
    void assignController(VstInt32 parameter, VstInt32 controller) { controllers_.assign(parameter, controller); }
    VstInt32 getControllerParameter(VstInt32 controller) { return controllers_.parameterFor(controller); }
    void setControllerParameter(VstInt32 controller, VstInt32 parameter) { controllers_.setParameterFor(controller, parameter); }
    bool writeControllerMap(sorrel::toolkit::posix::File& file) { return controllers_.write(file); }
    bool readControllerMap(sorrel::toolkit::posix::File& file, bool checkOnly)
    {
        return controllers_.read(file, readMode(checkOnly));
    }
    ControllerMap& controllers() { return controllers_; }
    bool saveControllerMap(const char* path, bool remember)
    {
        return stateFiles_.saveControllerMap(path, remembering(remember));
    }
    const std::string& rememberedControllerMapPath() const { return stateFiles_.rememberedControllerMapPath(); }

    ModulationInputs& modulation() { return modulation_; }

    // The default passes the new rate to the engine and resends the program. setSampleRate calls
    // it under the lock after raising low rates to 8000.
    virtual void sampleRateChanged();
    // setBlockSize calls it under the lock with the new size already stored; the default does
    // nothing.
    virtual void blockSizeChanged() {}
    // Drops what waits for a program's mute, silences every voice and stops the engine.
    void suspendEngine();
    // The default resumes the engine, resends the program, renders about 0.1 s of discarded audio
    // and then asks the host for MIDI.
    virtual void resumeEngine();

    bool isEdited() const { return programs_.isEdited(); }
    HostKind hostKind() const { return hostKind_; }
    // Both tests read hostKind_, which stays Other until initialize has recognised the host.
    bool hostIsOrchardHub() const { return hostKind_ == HostKind::OrchardHub; }
    bool hostIsStandalone() const { return hostKind_ == HostKind::Standalone; }
    // While write mode is on, selectProgram ignores program changes.
    void setWriteMode(bool on) { programs_.setWriteMode(on ? WriteMode::On : WriteMode::Off); }
    bool isWriteMode() const { return programs_.writeMode() == WriteMode::On; }

    // The receiving end of notify: passes the queued notices on to the given listener.
    void drainEditorNotices(InstrumentListener& editor) { notices_.drain(editor); }
    EditorNotices& notices() { return notices_; }
    // The host's display update that a program change under the lock left pending.
    void sendPendingDisplayUpdate();

    // MIDI state.
    const NoteState& noteState() const { return midi_.noteState(); }
    VstInt32 lastPitchBend() const { return midi_.lastPitchBend(); }
    VstInt32 lastChannelPressure() const { return midi_.lastChannelPressure(); }
    VstInt32 lastControllerValue(int controller) const { return midi_.lastControllerValue(controller); }
    VstInt32 parameterNumberRegister(int which) const { return midi_.parameterNumberRegister(which); }
    bool controllerAssignmentsShown() const { return controllers_.assignmentsShown() == Visibility::Shown; }
    void showControllerAssignments(bool shown) { controllers_.showAssignments(shown ? Visibility::Shown : Visibility::Hidden); }

    // The lock that every host call touching the engine or the programs takes; the chunk hooks
    // expect it to be held.
    sorrel::toolkit::posix::Semaphore& instanceLock() { return lock; }
    Host& host() { return host_; }
    // A raw pointer to the engine, which the framework keeps owning.
    sorrel::engine::Engine* getEngine() const { return engine.get(); }

protected:
    // Hands the notice to notices_; the editor receives it when drainEditorNotices runs.
    void notify(const EditorNotice& notice) { notices_.notify(notice); }

    // Destroyed first in the destructor, ahead of the shared-resource release.
    std::unique_ptr<sorrel::engine::Engine> engine;

private:
    // The common body of process and processReplacing: it checks the arguments, takes the lock and
    // guards denormals around the block.
    template <typename Render>
    void render(float** outputs, VstInt32 sampleFrames, Render renderBlock);

    // A semaphore starting at 1, so only one holder at a time gets through std::lock_guard.
    sorrel::toolkit::posix::Semaphore lock{1};
    // Members are built in this order, after AudioEffectX. Those taking *this get the framework
    // before its constructor body runs, while midi_ and stateFiles_ get the instrument reference
    // instead.
    HostCallbacks host_{*this};
    MidiEventOrder eventOrder;
    EditorNotices notices_;
    ProgramStore programs_{*this};
    Globals globals_{*this};
    ControllerMap controllers_{*this};
    ModulationInputs modulation_{*this};
    MidiIntake midi_;
    StateFiles stateFiles_;
    // Stays Other until initialize recognises the host from its product string.
    HostKind hostKind_ = HostKind::Other;
    // Set by initialize once SharedResources is acquired; only then does the destructor release.
    bool counted = false;
};

} // namespace sorrel::plugin
