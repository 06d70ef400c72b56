// The editor's view of this instrument: the editor port over the instrument, taking
// the instance lock where a host's call of the same read would.
#pragma once

#include "plugin/instrument/EditorPort.h"

namespace sorrel::plugin {

// Only a reference is held, so a declaration is enough for this header.
class Instrument;

// The port keeps no state apart from the instrument reference, and every call is forwarded to that
// instrument.
class InstrumentPort final : public EditorPort {
public:
    // The instrument must outlive the port, which stores only the reference.
    explicit InstrumentPort(Instrument& instrument) : instrument_(instrument) {}

    std::string effectName() const override;
    std::uint32_t vendorVersion() const override;
    std::string installerName() const override;
    std::uint32_t installerVersion() const override;

    // Hands the queued editor notices to listener.
    void drainNotices(InstrumentListener& listener) override;

    int parameterCount() const override;
    // Reads the stored value for program -1 under the lock.
    float parameterValue(int index) override;
    ParameterTexts parameterTexts(int index) override;
    std::string formatParameter(int index, float value) override;
    void automateParameter(int index, float value) override;
    // Applies the value without the host being told.
    void setParameterUnautomated(int index, float value) override;
    // Reads the value stored for the current program.
    float storedParameterValue(int index) override;
    float initParameterValue(int index) const override;
    bool isAutomatable(int index) const override;
    void beginGesture(int index) override;
    void endGesture(int index) override;

    int programCount() const override;
    int currentProgram() override;
    ProgramState programState() override;
    // Goes through Instrument::setProgram, which takes the lock and sends any pending display
    // update.
    void selectProgram(int program) override;
    ProgramName currentProgramName() override;
    ProgramName programName(int program) override;
    void renameProgram(const char* name) override;
    WriteMode writeMode() override;
    void setWriteMode(WriteMode mode) override;
    // Writes and selects under the lock; the display update it marks waits for
    // sendPendingDisplayUpdate.
    bool writeProgram(int program) override;
    bool writeCurrentProgram() override;
    void updateHostDisplay() override;
    void sendPendingDisplayUpdate() override;

    // A copy taken under the lock; empty when nothing was built.
    std::vector<std::uint8_t> programChunk() override;
    int programChunkSize() override;
    // True when the instrument applied the chunk, a nonzero result from setChunk.
    bool setProgramChunk(std::span<const std::uint8_t> chunk) override;

    bool readStateFile(sorrel::system::File& file, StateKind kind, ReadMode mode) override;
    bool readControllerMap(sorrel::system::File& file, ReadMode mode) override;
    bool saveStateFile(const char* path, StateKind kind) override;
    bool saveControllerMap(const char* path) override;
    bool saveDefaultBank() override;
    bool saveDefaultControllerMap() override;
    std::string suggestedProgramFileName() override;
    std::string rememberedBankPath() const override;
    std::string rememberedControllerMapPath() const override;

    int globalCount() const override;
    bool resizeEditor(int width, int height) override;
    float globalValue(int index) override;
    void setGlobal(int index, float value) override;
    std::string formatGlobal(int index) override;

    int controllerFor(int parameter) override;
    void assignController(int parameter, int controller) override;
    Visibility assignmentsShown() const override;
    void showAssignments(Visibility visibility) override;

    int heldCount(int key) override;
    // Takes the same path as host MIDI, at offset 0.
    void playMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override;
    // Read without the lock; both levels are zero before the engine exists.
    LampLevels lampLevels() override;

private:
    // Runs read with the instance lock held.
    template <typename Read>
    auto locked(Read read);

    // Not owned.
    Instrument& instrument_;
};

} // namespace sorrel::plugin
