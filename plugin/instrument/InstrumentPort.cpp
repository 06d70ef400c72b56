/*
 * Implements the editor port by forwarding each editor request to the Instrument and its
 * collaborators. Reads and edits that a host's call would make under the instance lock go through
 * locked, which holds instanceLock while a lambda runs and returns its result. Requests that reach
 * Instrument's own entry points (setProgram, automateParameter, setChunk) are forwarded unlocked,
 * because those take the lock themselves. Text results are written into zeroed fixed buffers under
 * the lock and turned into std::string after it is released. Lamp levels come straight from the
 * engine without the lock.
 */
#include "plugin/instrument/InstrumentPort.h"

#include "engine/core/Engine.h"
#include "plugin/framework/InstallerInfo.h"
#include "plugin/instrument/Identity.h"
#include "plugin/instrument/Instrument.h"
#include "plugin/records/ParameterTable.h"
#include "system/Semaphore.h"

#include <cstdio>
#include <mutex>

namespace sorrel::plugin {

namespace {

// Buffer size for formatParameter's display text.
constexpr std::size_t kTextRoom = 64;
// Passed to Globals::format as the buffer size, so the formatted global stays within these bytes.
constexpr int kGlobalTextRoom = 24;
// Hosts show at most 31 characters of a label.
constexpr std::size_t kLabelRoom = 32;

} // namespace

// The guard releases the lock when read returns or throws. auto deduces the lambda's return type,
// which is void for the statement lambdas.
template <typename Read>
auto InstrumentPort::locked(Read read)
{
    std::lock_guard<sorrel::system::Semaphore> guard(instrument_.instanceLock());
    return read();
}

std::string InstrumentPort::effectName() const { return kEffectName; }

std::uint32_t InstrumentPort::vendorVersion() const { return static_cast<std::uint32_t>(kVendorVersion); }

std::string InstrumentPort::installerName() const { return InstallerInfo::name(); }

std::uint32_t InstrumentPort::installerVersion() const { return InstallerInfo::version(); }

void InstrumentPort::drainNotices(InstrumentListener& listener) { instrument_.notices().drain(listener); }

// Parameters.

int InstrumentPort::parameterCount() const { return sorrel::kParameterCount; }

float InstrumentPort::parameterValue(int index)
{
    // getParameter reads the stored value for program -1, not for the current program as
    // storedParameterValue does.
    return locked([&] { return instrument_.getParameter(index); });
}

EditorPort::ParameterTexts InstrumentPort::parameterTexts(int index)
{
    ParameterTexts texts;
    locked([&] {
        instrument_.parameters().copyHostName(index, texts.name.data());
        instrument_.parameters().formatDisplay(index, instrument_.getParameter(index), texts.display.data());
        // snprintf with "%s" bounds the label at kLabelRoom bytes, so a longer label is cut to 31
        // characters and stays terminated.
        std::snprintf(texts.label.data(), kLabelRoom, "%s", ParameterChanges::label(index));
    });
    return texts;
}

std::string InstrumentPort::formatParameter(int index, float value)
{
    char text[kTextRoom] = {};
    locked([&] {
        instrument_.parameters().formatDisplay(index, value, text);
    });
    // The buffer starts zeroed, so if formatDisplay writes nothing the result is an empty string.
    return text;
}

void InstrumentPort::automateParameter(int index, float value) { instrument_.automateParameter(index, value); }

void InstrumentPort::setParameterUnautomated(int index, float value)
{
    locked([&] {
        // Unlike automateParameter, this skips the isAutomatable check and does not tell the host
        // about the change.
        instrument_.parameters().apply(index, value, 0, Force::No);
    });
}

float InstrumentPort::storedParameterValue(int index)
{
    // Reads the value stored for the current program, while parameterValue reads program -1.
    return locked([&] { return instrument_.parameters().storedValue(instrument_.programs().current(), index); });
}

// Reads only the parameter table, so no lock is taken.
float InstrumentPort::initParameterValue(int index) const { return parameterInfo(index).defaultValue; }

bool InstrumentPort::isAutomatable(int index) const { return ParameterChanges::isAutomatable(index); }

// Gesture begin and end go to the host directly, without the lock.
void InstrumentPort::beginGesture(int index) { instrument_.host().beginEdit(index); }

void InstrumentPort::endGesture(int index) { instrument_.host().endEdit(index); }

// Programs.

int InstrumentPort::programCount() const { return ProgramStore::kProgramCount; }

int InstrumentPort::currentProgram()
{
    return locked([&] { return instrument_.programs().current(); });
}

EditorPort::ProgramState InstrumentPort::programState()
{
    return locked([&] {
        // Both fields are read under one lock, so the program number and the edited flag match
        // each other.
        return ProgramState{instrument_.programs().current(), instrument_.programs().isEdited() ? Edited::Yes : Edited::No};
    });
}

void InstrumentPort::selectProgram(int program) { instrument_.setProgram(program); }

EditorPort::ProgramName InstrumentPort::currentProgramName()
{
    ProgramName name{};
    // name starts zeroed, and copyHostName's return value is discarded.
    locked([&] { return instrument_.programs().copyHostName(instrument_.programs().current(), name.data()); });
    return name;
}

EditorPort::ProgramName InstrumentPort::programName(int program)
{
    ProgramName name{};
    locked([&] { return instrument_.programs().copyHostName(program, name.data()); });
    return name;
}

void InstrumentPort::renameProgram(const char* name)
{
    locked([&] {
        instrument_.programs().renameEditBuffer(name);
    });
}

WriteMode InstrumentPort::writeMode()
{
    return locked([&] { return instrument_.programs().writeMode(); });
}

void InstrumentPort::setWriteMode(WriteMode mode)
{
    locked([&] {
        instrument_.programs().setWriteMode(mode);
    });
}

bool InstrumentPort::writeProgram(int program)
{
    // Any display update this marks stays pending until sendPendingDisplayUpdate, which sends it
    // outside the lock.
    return locked([&] { return instrument_.programs().writeAndSelect(program); });
}

bool InstrumentPort::writeCurrentProgram()
{
    return locked([&] { return instrument_.programs().writeCurrentAndSelect(); });
}

void InstrumentPort::updateHostDisplay() { instrument_.host().updateDisplay(); }

void InstrumentPort::sendPendingDisplayUpdate() { instrument_.sendPendingDisplayUpdate(); }

// The clipboard.

std::vector<std::uint8_t> InstrumentPort::programChunk()
{
    return locked([&] {
        void* data = nullptr;
        // build leaves data pointing into storage owned by the chunks object, valid until the next
        // build. The bytes are copied while the lock is still held.
        const int size = instrument_.chunks().build(&data, StateKind::Program);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // A null pointer or a zero size gives an empty vector.
        return data != nullptr && size > 0 ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
    });
}

int InstrumentPort::programChunkSize()
{
    // The size depends only on the kind, so the lock guards no instance data here.
    return locked([&] { return StateChunks::size(StateKind::Program); });
}

bool InstrumentPort::setProgramChunk(std::span<const std::uint8_t> chunk)
{
    // The host's path: it takes the lock itself.
    return instrument_.setChunk(chunk.data(), static_cast<int>(chunk.size()), StateKind::Program) != 0;
}

// Files.

bool InstrumentPort::readStateFile(sorrel::system::File& file, StateKind kind, ReadMode mode)
{
    // File reads and saves are forwarded without taking the instance lock here.
    return instrument_.stateFiles().read(file, kind, mode);
}

bool InstrumentPort::readControllerMap(sorrel::system::File& file, ReadMode mode)
{
    return instrument_.controllers().read(file, mode);
}

bool InstrumentPort::saveStateFile(const char* path, StateKind kind)
{
    return instrument_.stateFiles().save(path, kind, Remember::Yes);
}

bool InstrumentPort::saveControllerMap(const char* path) { return instrument_.stateFiles().saveControllerMap(path, Remember::Yes); }

bool InstrumentPort::saveDefaultBank() { return instrument_.stateFiles().saveDefaultBank(); }

bool InstrumentPort::saveDefaultControllerMap() { return instrument_.stateFiles().saveDefaultControllerMap(); }

std::string InstrumentPort::suggestedProgramFileName()
{
    // suggestFileName gets the full 256 bytes to write into; the zeroed buffer yields an empty
    // name if nothing is written.
    char text[256] = {};
    locked([&] {
        instrument_.stateFiles().suggestFileName(text, sizeof text, StateKind::Program);
    });
    return text;
}

std::string InstrumentPort::rememberedBankPath() const { return instrument_.stateFiles().rememberedBankPath(); }

std::string InstrumentPort::rememberedControllerMapPath() const { return instrument_.stateFiles().rememberedControllerMapPath(); }

// Global settings.

int InstrumentPort::globalCount() const { return Globals::count(); }

float InstrumentPort::globalValue(int index)
{
    return locked([&] { return instrument_.globals().value(index); });
}

// Forwarded without the lock, unlike globalValue.
void InstrumentPort::setGlobal(int index, float value) { instrument_.globals().set(index, value); }

bool InstrumentPort::resizeEditor(int width, int height) { return instrument_.host().resizeEditor(width, height); }

std::string InstrumentPort::formatGlobal(int index)
{
    char text[kGlobalTextRoom] = {};
    locked([&] {
        instrument_.globals().format(index, text, kGlobalTextRoom);
    });
    return text;
}

// Controller assignments.

int InstrumentPort::controllerFor(int parameter)
{
    return locked([&] { return instrument_.controllers().controllerFor(parameter); });
}

void InstrumentPort::assignController(int parameter, int controller) { instrument_.controllers().assign(parameter, controller); }

Visibility InstrumentPort::assignmentsShown() const { return instrument_.controllers().assignmentsShown(); }

void InstrumentPort::showAssignments(Visibility visibility) { instrument_.controllers().showAssignments(visibility); }

// Notes and lamps.

int InstrumentPort::heldCount(int key)
{
    // Reads the note state under the lock, since MIDI from the host changes it under the same
    // lock.
    return locked([&] { return instrument_.midi().noteState().heldKey(key); });
}

void InstrumentPort::playMidi(std::uint8_t status, std::uint8_t data1, std::uint8_t data2)
{
    locked([&] {
        // Offset 0 and the normal receive path apply, so the editor's notes pass the reception
        // filter and the mute holding just as host MIDI does.
        instrument_.midi().receive(status, data1, data2, 0);
    });
}

EditorPort::LampLevels InstrumentPort::lampLevels()
{
    // The lamps are the engine's atomics: no lock.
    const sorrel::engine::Engine* engine = instrument_.engine();
    // Before initialize there is no engine, so both lamps read 0.
    return engine != nullptr ? LampLevels{engine->getLedState(0), engine->getLedState(1)} : LampLevels{0.0f, 0.0f};
}

} // namespace sorrel::plugin
