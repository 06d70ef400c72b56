// The instrument as no plug-in format sees it: the instance lock, the engine and the
// collaborators that hold programs, parameters, MIDI, tempo, globals and state. Each
// adapter (VST 2.4, LV2, the application) owns one and translates its host's calls.
#pragma once

#include "plugin/instrument/Choices.h"
#include "plugin/instrument/ControllerMap.h"
#include "plugin/instrument/EditorNotices.h"
#include "plugin/instrument/Globals.h"
#include "plugin/instrument/Host.h"
#include "plugin/instrument/MidiIntake.h"
#include "plugin/instrument/ModulationInputs.h"
#include "plugin/instrument/ParameterChanges.h"
#include "plugin/instrument/ProgramChangeFade.h"
#include "plugin/instrument/ProgramStore.h"
#include "plugin/instrument/StateChunks.h"
#include "plugin/instrument/StateFiles.h"
#include "plugin/instrument/TempoClock.h"
#include "system/Semaphore.h"

#include <memory>
#include <mutex>

namespace sorrel::engine { class Engine; }

namespace sorrel::plugin {

class Instrument {
public:
    // Stores the host; nothing runs until initialize.
    explicit Instrument(Host& host);
    virtual ~Instrument();
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // Makes the engine, loads the banks and selects program 0; false when the engine
    // cannot be made.
    bool initialize();

    // Host entry points; each takes the instance lock itself.
    void render(float** outputs, int frames, Mixing mixing);
    void suspend();
    void resume();
    void setSampleRate(float rate);
    void setBlockSize(int size);
    // Both are checked first, so that a refusal leaves both as they were.
    bool setBlockSizeAndSampleRate(int size, float rate);
    void setParameter(int index, float value);
    // setParameter, then the host is told to record the change.
    void automateParameter(int index, float value);
    float getParameter(int index) { return parameters_.storedValue(-1, index); }
    void setProgram(int program);
    void setProgramName(const char* name);
    bool copyProgram(int destination);
    // The chunk's pointer stays valid until the next getChunk.
    int getChunk(void** data, StateKind kind);
    int setChunk(const void* data, int size, StateKind kind);
    // Feeds the MIDI intake under the lock: feed(midi(), blockSize()) delivers the
    // host's events at their offsets.
    template <typename Feed>
    void receiveMidiEvents(Feed feed)
    {
        {
            std::lock_guard<system::Semaphore> guard(lock_);
            feed(midi_, blockSize_);
        }
        sendPendingDisplayUpdate();
    }
    // The host's display update that a program change under the lock left pending.
    void sendPendingDisplayUpdate();

    // Sequences over the collaborators; the caller holds the lock.
    void selectProgram(int program);
    void sendProgramToEngine();
    // Silences every key and resends the edit buffer after a chunk replaced it.
    void resetEngineForChunk();
    void resetPendingParameters();
    void sendChordMemory();
    // The chord the engine holds, into the edit buffer.
    void recordChordMemory();
    // Drops what waits for a program's mute, silences every voice and stops the engine.
    void suspendEngine();
    void resumeEngine();
    // What the editor hears of a parameter change; tests record it synchronously.
    virtual void notifyParameterChanged(int index, float value);

    system::Semaphore& instanceLock() { return lock_; }
    // Null until initialised.
    engine::Engine* engine() const { return engine_.get(); }
    HostKind hostKind() const { return hostKind_; }
    float sampleRate() const { return sampleRate_; }
    int blockSize() const { return blockSize_; }

    Host& host() { return host_; }
    ProgramStore& programs() { return programs_; }
    const ProgramStore& programs() const { return programs_; }
    ParameterChanges& parameters() { return parameters_; }
    ControllerMap& controllers() { return controllers_; }
    MidiIntake& midi() { return midi_; }
    const MidiIntake& midi() const { return midi_; }
    ModulationInputs& modulation() { return modulation_; }
    TempoClock& tempo() { return tempo_; }
    Globals& globals() { return globals_; }
    StateChunks& chunks() { return chunks_; }
    StateFiles& stateFiles() { return stateFiles_; }
    EditorNotices& notices() { return notices_; }
    ProgramChangeFade& fade() { return fade_; }

private:
    void renderBlock(float** outputs, int frames, Mixing mixing);
    void sampleRateChanged();
    void advanceFade(int frames);
    void fadeMuteEnded();
    void selectKeyAssignInEngine();

    Host& host_;
    system::Semaphore lock_{1};
    std::unique_ptr<engine::Engine> engine_;
    EditorNotices notices_;
    ProgramStore programs_{*this};
    Globals globals_{*this};
    ControllerMap controllers_{*this};
    ModulationInputs modulation_{*this};
    MidiIntake midi_{*this};
    StateFiles stateFiles_{*this};
    StateChunks chunks_{*this};
    ProgramChangeFade fade_{*this};
    TempoClock tempo_{*this};
    ParameterChanges parameters_{*this};
    // Kept as a float: the engine's rates and the pre-roll length are computed from it.
    float sampleRate_ = 44100.0f;
    int blockSize_ = 1024;
    HostKind hostKind_ = HostKind::Other;
    // Set once initialize acquired the shared resources, so that only then they are released.
    bool counted_ = false;
};

} // namespace sorrel::plugin
