// The instrument: its parameters, programs and engine on top of the framework.
#pragma once

#include "plugin/records/BankImage.h"
#include "plugin/framework/VstFramework.h"
#include "plugin/records/ParameterTable.h"
#include "plugin/instrument/ParameterChanges.h"
#include "plugin/instrument/ProgramChangeFade.h"
#include "plugin/instrument/StateChunks.h"
#include "plugin/instrument/TempoClock.h"
#include "plugin/records/ProgramRecord.h"
#include "plugin/instrument/Identity.h"
#include "plugin/instrument/EditorFactory.h"
#include "plugin/instrument/InstrumentPort.h"

#include <atomic>
#include <memory>


namespace sorrel::plugin {

class EditorShell;

// A VstFramework instance whose host-facing overrides mostly forward to its helper members, each
// built with a reference back to this instance; the accessors below expose program buffers, tempo
// and fade state to those helpers and to the editor.
class VstInstrument : public VstFramework {
public:
    // The count comes from ProgramStore, so the VST side and the store agree on how many programs
    // exist.
    static constexpr VstInt32 kProgramCount = ProgramStore::kProgramCount;

    // Without an editor factory the instance has no editor.
    explicit VstInstrument(audioMasterCallback audioMaster, EditorFactory makeEditor = nullptr);
    ~VstInstrument() override;

    // AudioEffectX
    void getParameterLabel(VstInt32 index, char* label) override;
    // Writes the parameter's host name into the caller's buffer through the parameter table.
    void getParameterName(VstInt32 index, char* text) override { parameters_.copyHostName(index, text); }
    bool getOutputProperties(VstInt32 index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getProductString(char* text) override;
    bool getVendorString(char* text) override;
    VstInt32 getVendorVersion() override;
    VstInt32 getMidiProgramName(VstInt32 channel, MidiProgramName* programName) override;

    // VstFramework
    bool initializeInstrument() override;
    void renderAccumulating(float** outputs, VstInt32 frames) override;
    void renderReplacing(float** outputs, VstInt32 frames) override;
    // The framework's bool becomes the Force enum that ParameterChanges::apply takes: true gives
    // Force::Yes, false gives Force::No.
    void applyParameter(VstInt32 index, float value, VstInt32 deltaFrames, bool force) override
    {
        parameters_.apply(index, value, deltaFrames, force ? Force::Yes : Force::No);
    }
    // Reads a value from a stored program, chosen by program and parameter index, rather than from
    // the edit buffer.
    float getProgramParameter(VstInt32 program, VstInt32 index) override { return parameters_.storedValue(program, index); }
    void formatParameterDisplay(VstInt32 index, float value, char* text) override
    {
        parameters_.formatDisplay(index, value, text);
    }
    // The LV2 port table uses this same test when it picks its ports, so VST automation and LV2
    // ports cover the same parameters.
    bool isParameterAutomatable(VstInt32 index) override { return ParameterChanges::isAutomatable(index); }
    VstInt32 getParameterCount() override { return sorrel::kParameterCount; }
    const sorrel::GlobalBlock& getDefaultGlobalBlock() override { return sorrel::factoryGlobalBlock(); }
    void sendProgramToEngine() override;
    VstInt32 getPluginId() override;
    // Building and applying both go through chunks_, with the bool turned into a state kind by
    // stateKind.
    VstInt32 buildChunk(void** data, bool program) override { return chunks_.build(data, stateKind(program)); }
    VstInt32 applyChunk(const void* data, VstInt32 size, bool program) override
    {
        return chunks_.apply(data, size, stateKind(program));
    }
    // The size depends only on the kind of chunk, not on what the instance currently holds.
    VstInt32 getChunkSize(bool program) override { return StateChunks::size(stateKind(program)); }

    void resetPendingParameters();
    const ProgramFade& programFade() const { return fade_.state(); }
    // These are the notes and pedal events held back while a program-change mute is in progress.
    const HeldMidi& midiHeldByMute() const { return midi().heldMidi(); }

    const sorrel::ProgramRecord& editBuffer() const { return programs().editBuffer(); }
    const sorrel::ProgramRecord& compareBuffer() const { return programs().compareBuffer(); }
    const sorrel::BankImage& bankImage() const { return programs().bankImage(); }
    // Once a note has been played after a program send, noteOn stops restarting the MG and the
    // arpeggiator for sources without key sync.
    bool notesPlayedSinceProgramSent() const { return midi().notesPlayedSinceProgramSent(); }
    // Controller messages on this channel still feed modulation, but they are neither reported nor
    // mapped to parameters.
    VstInt32 controllerExclusionChannel() const { return parameters_.exclusionChannel(); }
    ParameterChanges& parameters() { return parameters_; }
    TempoClock& tempo() { return tempo_; }
    ProgramChangeFade& fade() { return fade_; }
    StateChunks& chunks() { return chunks_; }
    // The chord the engine holds, into the edit buffer.
    void recordChordMemoryFromEngine();
    // Silences every key and resends the edit buffer after a chunk replaced it.
    void resetEngineForChunk();
    float mgPeriodSamples() const { return tempo_.mgPeriodSamples(); }
    float arpPeriodSamples() const { return tempo_.arpPeriodSamples(); }
    const ArpeggiatorClock& arpeggiatorClock() const { return tempo_.arpeggiatorClock(); }
    float getHostTempo() const { return tempo_.hostTempo(); }
    float getInternalTempo() const { return tempo_.internalTempo(); }
    // Sets the clock directly; the Tempo parameter calls the same setter only while MIDI sync is
    // off.
    void setTempo(float tempo) { tempo_.setTempo(tempo); }
    // Null until initialised.
    sorrel::toolkit::HostedWindow* editorWindow() const { return editorWindow_.get(); }

private:
    void advanceFade(VstInt32 frames);
    void fadeMuteEnded();
    void selectKeyAssignInEngine();
    void sendChordMemoryToEngine();

    // Members are constructed in declaration order and each one receives *this, so a helper cannot
    // reach a helper declared after it while it is being constructed.
    StateChunks chunks_{*this};
    ProgramChangeFade fade_{*this};
    TempoClock tempo_{*this};
    ParameterChanges parameters_{*this};
    InstrumentPort port_{*this};
    // This is empty when no factory was passed, which leaves the instance without an editor.
    EditorFactory makeEditor_;
    // Owns the window the editor draws into; it is null before initialisation.
    std::unique_ptr<sorrel::toolkit::HostedWindow> editorWindow_;
    // What the host sees of the editor.
    std::unique_ptr<EditorShell> editorShell_;
};

} // namespace sorrel::plugin
