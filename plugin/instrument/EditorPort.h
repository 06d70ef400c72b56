// The editor's one view of the instrument, whichever adapter hosts them both. Reads a
// host also makes take the instance lock for their length, as a host's calls do;
// changes lock inside the instrument. Everything here runs on the editor's UI thread.
#pragma once

#include "plugin/instrument/Choices.h"
#include "plugin/instrument/InstrumentListener.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sorrel::system { class File; }

namespace sorrel::plugin {

class EditorPort {
public:
    // 16 characters, as hosts get them, and the terminating zero.
    using ProgramName = std::array<char, 17>;
    struct ParameterTexts {
        std::array<char, 64> name{}, display{}, label{};
    };
    struct ProgramState {
        int program;
        Edited edited;
    };
    struct LampLevels {
        float modulation, arpeggiator;
    };

    virtual ~EditorPort() = default;

    // Who the instrument is, for the about box and the title.
    virtual std::string effectName() const = 0;
    virtual std::uint32_t vendorVersion() const = 0;
    virtual std::string installerName() const = 0;
    virtual std::uint32_t installerVersion() const = 0;

    // The notices the instrument queued for its editor, in order.
    virtual void drainNotices(InstrumentListener& listener) = 0;

    // Parameters.
    virtual int parameterCount() const = 0;
    virtual float parameterValue(int index) = 0;
    virtual ParameterTexts parameterTexts(int index) = 0;
    // The display text of a value the parameter may take.
    virtual std::string formatParameter(int index, float value) = 0;
    // A change the host records as automation.
    virtual void automateParameter(int index, float value) = 0;
    // A change the host does not see (the parameters it cannot automate).
    virtual void setParameterUnautomated(int index, float value) = 0;
    // The value the current program holds as stored.
    virtual float storedParameterValue(int index) = 0;
    // The value "Init Program" gives the parameter.
    virtual float initParameterValue(int index) const = 0;
    virtual bool isAutomatable(int index) const = 0;
    // The host's edit gesture around a drag.
    virtual void beginGesture(int index) = 0;
    virtual void endGesture(int index) = 0;

    // Programs.
    virtual int programCount() const = 0;
    virtual int currentProgram() = 0;
    virtual ProgramState programState() = 0;
    // As a host selects it, with the host's display update.
    virtual void selectProgram(int program) = 0;
    virtual ProgramName currentProgramName() = 0;
    // The current program as edited, the others as stored.
    virtual ProgramName programName(int program) = 0;
    virtual void renameProgram(const char* name) = 0;
    virtual WriteMode writeMode() = 0;
    virtual void setWriteMode(WriteMode mode) = 0;
    // The edit buffer into a slot, which becomes the current program.
    virtual bool writeProgram(int program) = 0;
    virtual bool writeCurrentProgram() = 0;
    virtual void updateHostDisplay() = 0;
    virtual void sendPendingDisplayUpdate() = 0;

    // The current program as the host stores it, for the clipboard.
    virtual std::vector<std::uint8_t> programChunk() = 0;
    virtual int programChunkSize() = 0;
    virtual bool setProgramChunk(std::span<const std::uint8_t> chunk) = 0;

    // Program, bank and controller map files.
    virtual bool readStateFile(sorrel::system::File& file, StateKind kind, ReadMode mode) = 0;
    virtual bool readControllerMap(sorrel::system::File& file, ReadMode mode) = 0;
    virtual bool saveStateFile(const char* path, StateKind kind) = 0;
    virtual bool saveControllerMap(const char* path) = 0;
    virtual bool saveDefaultBank() = 0;
    virtual bool saveDefaultControllerMap() = 0;
    // The file name the save dialog proposes for the current program.
    virtual std::string suggestedProgramFileName() = 0;
    virtual std::string rememberedBankPath() const = 0;
    virtual std::string rememberedControllerMapPath() const = 0;

    // Global settings.
    virtual int globalCount() const = 0;
    virtual float globalValue(int index) = 0;
    virtual void setGlobal(int index, float value) = 0;
    virtual std::string formatGlobal(int index) = 0;

    // Asks the host to make the editor's window width x height pixels; false when it refuses.
    virtual bool resizeEditor(int width, int height) = 0;

    // Controller assignments.
    virtual int controllerFor(int parameter) = 0;
    virtual void assignController(int parameter, int controller) = 0;
    virtual Visibility assignmentsShown() const = 0;
    virtual void showAssignments(Visibility visibility) = 0;

    // Notes and lamps.
    virtual int heldCount(int key) = 0;
    // MIDI from the on-screen keyboard and wheels, at the start of the next block.
    virtual void playMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    virtual LampLevels lampLevels() = 0;
};

} // namespace sorrel::plugin
