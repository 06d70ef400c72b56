/*
 * Reads and writes state files, each a header built by StateFileHeader followed by a chunk from
 * StateChunks. Writing builds the chunk under the instance lock, copies it, releases the lock and
 * then writes the header and the copy. All reading goes through readChunk with a read function
 * that draws either from a file or from a cursor in memory. Default files are looked for per-user
 * first and then all-users, and saving creates the per-user folder first. Only successful bank
 * loads and saves the caller asks to remember set the path the save dialog proposes.
 */
#include "plugin/instrument/StateFiles.h"

#include "plugin/framework/SharedResources.h"
#include "plugin/instrument/Identity.h"
#include "plugin/instrument/Instrument.h"
#include "plugin/records/StateFileHeader.h"
#include "system/File.h"
#include "system/SpecialFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

namespace sorrel::plugin {

using system::File;

namespace {

// Buffer size for every path built here.
constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kShortEffectNameLength = 63;
constexpr std::size_t kProgramNameLength = 16;
// Larger chunks in files are refused rather than allocated; no bank comes near it.
constexpr std::uint32_t kMaxFileChunkSize = 2 * SharedResources::kDecompressionBufferSize;
// Characters that file systems or shells do not take in a name.
constexpr std::string_view kUnsafeFileNameCharacters = "\"'*/:;<>?\\";

using DefaultPath = bool (*)(char* text, int length, Scope scope);

bool isProgram(StateKind kind) { return kind == StateKind::Program; }

// Truncates to length - 1 characters and always terminates: "abcdef" with length 4 gives "abc". A
// null text or a length of 0 or less leaves text untouched.
void copyBounded(char* text, int length, std::string_view source)
{
    if (text == nullptr || length <= 0)
        return;
    const std::size_t count = std::min(source.size(), static_cast<std::size_t>(length) - 1);
    std::memcpy(text, source.data(), count);
    text[count] = '\0';
}

// Opens the file for writing, lets write fill it and closes it; true when all went well.
template <typename Write>
bool writeFile(const char* path, Write write)
{
    File file;
    if (!file.open(path, File::kBinaryWrite))
        return false;
    const bool written = write(file);
    // The file is closed even after a failed write, and a failed close also fails the save.
    const bool closed = file.close();
    return written && closed;
}

// The first default file, per-user before all-users, that opens and that read takes.
template <typename Read>
bool readDefaultFile(DefaultPath defaultPath, Read read)
{
    for (const Scope scope : {Scope::PerUser, Scope::AllUsers}) {
        char path[kMaxPathLength];
        File file;
        // A scope whose path cannot be built, or whose file does not open, is skipped and the next
        // scope is tried.
        if (!defaultPath(path, sizeof path, scope) || !file.open(path, File::kBinaryRead))
            continue;
        const bool loaded = read(file);
        // The file is closed before the result decides whether to stop.
        file.close();
        if (loaded)
            return true;
    }
    return false;
}

// Creates the per-user data folder and lets save write the per-user default file.
template <typename Save>
bool saveDefaultFile(DefaultPath defaultPath, Save save)
{
    char folder[kMaxPathLength];
    char path[kMaxPathLength];
    // Each step runs only if the one before it succeeded, so no file is written when the folder
    // cannot be made.
    return StateFiles::dataFolder(folder, sizeof folder, Scope::PerUser) && File::createDirectories(folder) &&
           defaultPath(path, sizeof path, Scope::PerUser) && save(path);
}

} // namespace

bool StateFiles::write(File& file, StateKind kind)
{
    // The built chunk is valid only until the next build, so it is copied here and the lock can be
    // released before any file I/O.
    std::vector<std::uint8_t> chunk;
    // Zero-filled, so a bank header gets an empty name.
    char name[kProgramNameLength + 1] = {};
    try {
        std::lock_guard<system::Semaphore> guard(instrument_.instanceLock());
        void* data = nullptr;
        const int size = instrument_.chunks().build(&data, kind);
        if (data == nullptr || size <= 0)
            return false;
        chunk.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
        if (isProgram(kind))
            instrument_.programs().copyHostName(instrument_.programs().current(), name);
    } catch (const std::bad_alloc&) {
        // Copying the chunk may throw bad_alloc; nothing has been written to the file yet.
        return false;
    }
    // The size in the header comes from the copy, so it matches the bytes written after it.
    const std::vector<std::uint8_t> header =
        StateFileHeader::build(isProgram(kind), kPluginId, name, static_cast<std::uint32_t>(chunk.size()));
    // A short write of either part fails the whole write.
    return file.write(header.data(), header.size()) == header.size() &&
           file.write(chunk.data(), chunk.size()) == chunk.size();
}

bool StateFiles::save(const char* path, StateKind kind, Remember remember)
{
    if (!writeFile(path, [&](File& file) { return write(file, kind); }))
        return false;
    if (remember == Remember::Yes)
        rememberFilePath(path, kind);
    return true;
}

bool StateFiles::readChunk(const std::function<std::size_t(void*, std::size_t)>& read, StateKind kind, ReadMode mode)
{
    std::uint8_t header[StateFileHeader::kBankHeaderSize];
    const std::size_t headerSize = StateFileHeader::size(isProgram(kind));
    // A short read, such as a truncated file, ends here before any state is touched.
    if (read(header, headerSize) != headerSize)
        return false;
    // parse answers the chunk size when the header fits the kind and carries an accepted plugin
    // id, and nothing otherwise.
    const auto size = StateFileHeader::parse(header, isProgram(kind), [](std::int32_t id) { return isAcceptedPluginId(id); });
    // The size cap is checked before the vector is allocated.
    if (!size || *size > kMaxFileChunkSize)
        return false;
    std::vector<std::uint8_t> chunk(*size);
    if (read(chunk.data(), chunk.size()) != chunk.size())
        return false;
    // CheckOnly reads the whole chunk but never takes the lock or applies it.
    if (mode == ReadMode::CheckOnly)
        return true;
    std::lock_guard<system::Semaphore> guard(instrument_.instanceLock());
    // apply answers 1 or 0, and a refused chunk leaves the state unchanged.
    return instrument_.chunks().apply(chunk.data(), static_cast<int>(chunk.size()), kind) != 0;
}

bool StateFiles::read(File& file, StateKind kind, ReadMode mode)
{
    return readChunk([&file](void* buffer, std::size_t bytes) { return file.read(buffer, bytes); }, kind, mode);
}

bool StateFiles::load(const char* path, StateKind kind)
{
    File file;
    if (!file.open(path, File::kBinaryRead))
        return false;
    const bool loaded = read(file, kind, ReadMode::Apply);
    file.close();
    // Only a successful load is remembered, and rememberFilePath keeps bank paths only.
    if (loaded)
        rememberFilePath(path, kind);
    return loaded;
}

bool StateFiles::readFromMemory(const void* data, std::size_t size, StateKind kind, ReadMode mode)
{
    if (data == nullptr)
        return false;
    const auto* cursor = static_cast<const std::uint8_t*>(data);
    const auto* end = cursor + size;
    auto read = [&cursor, end](void* buffer, std::size_t bytes) {
        // At the end of the memory this copies fewer bytes than asked, so readChunk's size checks
        // fail on truncated data.
        const std::size_t count = std::min(bytes, static_cast<std::size_t>(end - cursor));
        if (count > 0) // an empty chunk comes with no buffer at all
            std::memcpy(buffer, cursor, count);
        cursor += count;
        return count;
    };
    if (!readChunk(read, kind, mode))
        return false;
    // The lock is taken again here, so program 0 is selected in a second locked step after the
    // bank has been applied.
    if (!isProgram(kind) && mode == ReadMode::Apply) {
        std::lock_guard<system::Semaphore> guard(instrument_.instanceLock());
        instrument_.selectProgram(0);
    }
    return true;
}

bool StateFiles::loadDefaultBank()
{
    return readDefaultFile(&defaultBankPath, [this](File& file) { return read(file, StateKind::Bank, ReadMode::Apply); });
}

bool StateFiles::loadDefaultControllerMap()
{
    return readDefaultFile(&defaultControllerMapPath,
                           [this](File& file) { return instrument_.controllers().read(file, ReadMode::Apply); });
}

bool StateFiles::saveDefaultBank()
{
    // Remember::No keeps the default file from becoming the path the save dialog proposes.
    return saveDefaultFile(&defaultBankPath, [this](const char* path) { return save(path, StateKind::Bank, Remember::No); });
}

bool StateFiles::saveDefaultControllerMap()
{
    return saveDefaultFile(&defaultControllerMapPath,
                           [this](const char* path) { return saveControllerMap(path, Remember::No); });
}

bool StateFiles::saveControllerMap(const char* path, Remember remember)
{
    if (!writeFile(path, [this](File& file) { return instrument_.controllers().write(file); }))
        return false;
    // strnlen stops at 1024 characters, so an unterminated path is cut there.
    if (remember == Remember::Yes)
        controllerMapPath_.assign(path, strnlen(path, kMaxPathLength));
    return true;
}

void StateFiles::rememberFilePath(const char* path, StateKind kind)
{
    if (path != nullptr && !isProgram(kind))
        bankPath_.assign(path, strnlen(path, kMaxPathLength - 1));
}

void StateFiles::suggestFileName(char* text, int length, StateKind kind)
{
    if (!isProgram(kind)) {
        copyBounded(text, length, bankPath_);
        return;
    }
    char effect[kShortEffectNameLength + 1] = {};
    char name[kProgramNameLength + 1] = {};
    shortEffectName(effect, sizeof effect);
    instrument_.programs().copyHostName(instrument_.programs().current(), name);
    // A program named "A/B" becomes "<effect>_A_B" once the unsafe characters are replaced.
    std::string proposal = std::string(effect) + "_" + name;
    std::replace_if(
        proposal.begin(), proposal.end(),
        [](char c) { return kUnsafeFileNameCharacters.find(c) != std::string_view::npos; }, '_');
    copyBounded(text, length, proposal);
}

void StateFiles::shortEffectName(char* text, int length) { copyBounded(text, length, kEffectName); }

// A null file name gives the folder itself, the one saveDefaultFile creates.
bool StateFiles::dataFolder(char* text, int length, Scope scope) { return defaultFilePath(text, length, scope, nullptr); }

bool StateFiles::defaultBankPath(char* text, int length, Scope scope)
{
    return defaultFilePath(text, length, scope, kDefaultBankFileName);
}

bool StateFiles::defaultControllerMapPath(char* text, int length, Scope scope)
{
    return defaultFilePath(text, length, scope, kDefaultControllerMapFileName);
}

bool StateFiles::defaultFilePath(char* text, int length, Scope scope, const char* fileName)
{
    if (text == nullptr || length <= 0)
        return false;
    char effect[kShortEffectNameLength + 1] = {};
    shortEffectName(effect, sizeof effect);
    // Both scopes use the folder "<vendor>/<effect>", under the special folder the system picks.
    const std::string folder = std::string(kVendorName) + "/" + effect;
    return system::getSpecialFolderPath(text, static_cast<std::size_t>(length), folder.c_str(), fileName,
                                                scope == Scope::PerUser);
}

} // namespace sorrel::plugin
