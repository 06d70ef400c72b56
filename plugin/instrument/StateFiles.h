// Program (.fxp) and bank (.fxb) files, the controller map file, the default files in
// the data folders, and the paths the save dialogs propose. Each takes the instance
// lock itself where it needs it: callers do not hold it.
#pragma once

#include "plugin/instrument/Choices.h"

#include <cstddef>
#include <functional>
#include <string>

namespace sorrel::system { class File; }

namespace sorrel::plugin {

class Instrument;

class StateFiles {
public:
    explicit StateFiles(Instrument& instrument) : instrument_(instrument) {}

    // The chunk is built under the lock; the file is written outside it.
    bool write(sorrel::system::File& file, StateKind kind);
    bool save(const char* path, StateKind kind, Remember remember);
    // Checks the header and reads the chunk; Apply applies it under the lock.
    bool read(sorrel::system::File& file, StateKind kind, ReadMode mode);
    bool load(const char* path, StateKind kind);
    // The same as a file of size bytes in memory; a bank then selects program 0.
    bool readFromMemory(const void* data, std::size_t size, StateKind kind, ReadMode mode);

    // Default files: the per-user file, else the all-users one. Saving writes the
    // per-user file only, creating its folders.
    bool loadDefaultBank();
    bool saveDefaultBank();
    bool loadDefaultControllerMap();
    bool saveDefaultControllerMap();
    // Reads the map without the lock.
    bool saveControllerMap(const char* path, Remember remember);

    // Only bank paths are remembered of the state files; the save dialog proposes them.
    const std::string& rememberedBankPath() const { return bankPath_; }
    const std::string& rememberedControllerMapPath() const { return controllerMapPath_; }
    // A bank proposes the remembered path; a program "<effect>_<name>" with the
    // characters that file systems refuse replaced by "_". At most length bytes.
    void suggestFileName(char* text, int length, StateKind kind);

    // Paths of length bytes at most; false when they do not fit or no folder is known.
    static bool dataFolder(char* text, int length, Scope scope);
    static bool defaultBankPath(char* text, int length, Scope scope);
    static bool defaultControllerMapPath(char* text, int length, Scope scope);

private:
    void rememberFilePath(const char* path, StateKind kind);
    bool readChunk(const std::function<std::size_t(void*, std::size_t)>& read, StateKind kind, ReadMode mode);
    static bool defaultFilePath(char* text, int length, Scope scope, const char* fileName);
    static void shortEffectName(char* text, int length);

    Instrument& instrument_;
    std::string bankPath_;
    std::string controllerMapPath_;
};

} // namespace sorrel::plugin
