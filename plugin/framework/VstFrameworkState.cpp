// Host chunks, program and bank files, and the default files.
#include "plugin/framework/VstFramework.h"

#include "toolkit/platform/posix/File.h"
#include "toolkit/platform/posix/SpecialFolder.h"
#include "plugin/framework/SharedResources.h"
#include "plugin/records/StateFileHeader.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace sorrel::plugin {

namespace {

constexpr std::size_t kMaxPathLength = 1024;
constexpr std::size_t kShortEffectNameLength = 63;
constexpr std::size_t kProgramNameLength = 16;
// Larger chunks in files are refused rather than allocated; no bank comes near it.
constexpr std::uint32_t kMaxFileChunkSize = 2 * SharedResources::kDecompressionBufferSize;
// Characters that file systems or shells do not take in a name.
constexpr std::string_view kUnsafeFileNameCharacters = "\"'*/:;<>?\\";

void copyBounded(char* text, VstInt32 length, std::string_view source)
{
    if (text == nullptr || length <= 0)
        return;
    const std::size_t count = std::min(source.size(), static_cast<std::size_t>(length) - 1);
    std::memcpy(text, source.data(), count);
    text[count] = '\0';
}

} // namespace

VstInt32 VstFramework::getChunk(void** data, bool isPreset)
{
    if (data == nullptr)
        return 0;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    return buildChunk(data, isPreset);
}

VstInt32 VstFramework::setChunk(void* data, VstInt32 byteSize, bool isPreset)
{
    if (data == nullptr || byteSize <= 0)
        return 0;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    const VstInt32 applied = applyChunk(data, byteSize, isPreset);
    // This host expects what it hands over to count as stored.
    if (applied != 0 && hostKind_ == HostKind::OrchardHub) {
        programs_.storeCompareBuffer();
        programs_.setEdited(Edited::No);
    }
    return applied;
}

bool VstFramework::writeStateFile(sorrel::toolkit::posix::File& file, bool program)
{
    std::vector<std::uint8_t> chunk;
    char name[kProgramNameLength + 1] = {};
    try {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        void* data = nullptr;
        const VstInt32 size = buildChunk(&data, program);
        if (data == nullptr || size <= 0)
            return false;
        chunk.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
        if (program)
            programs_.copyHostName(programs_.current(), name);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const std::vector<std::uint8_t> header =
        StateFileHeader::build(program, getPluginId(), name, static_cast<std::uint32_t>(chunk.size()));
    return file.write(header.data(), header.size()) == header.size() &&
           file.write(chunk.data(), chunk.size()) == chunk.size();
}

bool VstFramework::saveStateFile(const char* path, bool program, bool remember)
{
    sorrel::toolkit::posix::File file;
    if (!file.open(path, sorrel::toolkit::posix::File::kBinaryWrite))
        return false;
    const bool written = writeStateFile(file, program);
    const bool closed = file.close();
    if (!written || !closed)
        return false;
    if (remember)
        rememberFilePath(path, program);
    return true;
}

bool VstFramework::readStateChunk(const std::function<std::size_t(void*, std::size_t)>& read, bool program,
                               bool checkOnly)
{
    std::uint8_t header[StateFileHeader::kBankHeaderSize];
    const std::size_t headerSize = StateFileHeader::size(program);
    if (read(header, headerSize) != headerSize)
        return false;
    const auto size =
        StateFileHeader::parse(header, program, [this](std::int32_t id) { return isAcceptedPluginId(id); });
    if (!size || *size > kMaxFileChunkSize)
        return false;
    std::vector<std::uint8_t> chunk(*size);
    if (read(chunk.data(), chunk.size()) != chunk.size())
        return false;
    if (checkOnly)
        return true;
    std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
    return applyChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), program) != 0;
}

bool VstFramework::readStateFile(sorrel::toolkit::posix::File& file, bool program, bool checkOnly)
{
    return readStateChunk([&file](void* buffer, std::size_t bytes) { return file.read(buffer, bytes); }, program,
                          checkOnly);
}

bool VstFramework::loadStateFile(const char* path, bool program)
{
    sorrel::toolkit::posix::File file;
    if (!file.open(path, sorrel::toolkit::posix::File::kBinaryRead))
        return false;
    const bool loaded = readStateFile(file, program, false);
    file.close();
    if (loaded)
        rememberFilePath(path, program);
    return loaded;
}

bool VstFramework::readStateFromMemory(const void* data, std::size_t size, bool program, bool checkOnly)
{
    if (data == nullptr)
        return false;
    const auto* cursor = static_cast<const std::uint8_t*>(data);
    const auto* end = cursor + size;
    auto read = [&cursor, end](void* buffer, std::size_t bytes) {
        const std::size_t count = std::min(bytes, static_cast<std::size_t>(end - cursor));
        if (count > 0) // an empty chunk comes with no buffer at all
            std::memcpy(buffer, cursor, count);
        cursor += count;
        return count;
    };
    if (!readStateChunk(read, program, checkOnly))
        return false;
    if (!program && !checkOnly) {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(lock);
        selectProgram(0);
    }
    return true;
}

bool VstFramework::loadDefaultBank()
{
    for (const bool perUser : {true, false}) {
        char path[kMaxPathLength];
        sorrel::toolkit::posix::File file;
        if (!getDefaultBankPath(path, sizeof path, perUser) || !file.open(path, sorrel::toolkit::posix::File::kBinaryRead))
            continue;
        const bool loaded = readStateFile(file, false, false);
        file.close();
        if (loaded)
            return true;
    }
    return false;
}

bool VstFramework::loadDefaultControllerMap()
{
    for (const bool perUser : {true, false}) {
        char path[kMaxPathLength];
        sorrel::toolkit::posix::File file;
        if (!getDefaultControllerMapPath(path, sizeof path, perUser) || !file.open(path, sorrel::toolkit::posix::File::kBinaryRead))
            continue;
        const bool loaded = controllers_.read(file, ReadMode::Apply);
        file.close();
        if (loaded)
            return true;
    }
    return false;
}

bool VstFramework::saveDefaultBank()
{
    char folder[kMaxPathLength];
    char path[kMaxPathLength];
    return getDataFolder(folder, sizeof folder, true) && sorrel::toolkit::posix::File::createDirectories(folder) &&
           getDefaultBankPath(path, sizeof path, true) && saveStateFile(path, false, false);
}

bool VstFramework::saveDefaultControllerMap()
{
    char folder[kMaxPathLength];
    char path[kMaxPathLength];
    return getDataFolder(folder, sizeof folder, true) && sorrel::toolkit::posix::File::createDirectories(folder) &&
           getDefaultControllerMapPath(path, sizeof path, true) && saveControllerMap(path, false);
}

void VstFramework::rememberFilePath(const char* path, bool program)
{
    if (path != nullptr && !program)
        bankPath.assign(path, strnlen(path, kMaxPathLength - 1));
}

void VstFramework::suggestFileName(char* text, VstInt32 length, bool program)
{
    if (!program) {
        copyBounded(text, length, bankPath);
        return;
    }
    char effect[kShortEffectNameLength + 1] = {};
    char name[kProgramNameLength + 1] = {};
    getShortEffectName(effect, sizeof effect);
    programs_.copyHostName(programs_.current(), name);
    std::string proposal = std::string(effect) + "_" + name;
    std::replace_if(
        proposal.begin(), proposal.end(),
        [](char c) { return kUnsafeFileNameCharacters.find(c) != std::string_view::npos; }, '_');
    copyBounded(text, length, proposal);
}

void VstFramework::getShortEffectName(char* text, VstInt32 length)
{
    char name[kShortEffectNameLength + 1] = {};
    getEffectName(name);
    copyBounded(text, length, std::string_view(name, strnlen(name, kShortEffectNameLength)));
}

bool VstFramework::getDataFolder(char* text, VstInt32 length, bool perUser)
{
    return defaultFilePath(text, length, perUser, nullptr);
}

bool VstFramework::getDefaultBankPath(char* text, VstInt32 length, bool perUser)
{
    return defaultFilePath(text, length, perUser, getDefaultBankFileName());
}

bool VstFramework::getDefaultControllerMapPath(char* text, VstInt32 length, bool perUser)
{
    return defaultFilePath(text, length, perUser, getDefaultControllerMapFileName());
}

bool VstFramework::defaultFilePath(char* text, VstInt32 length, bool perUser, const char* fileName)
{
    if (text == nullptr || length <= 0)
        return false;
    char vendor[kShortEffectNameLength + 1] = {};
    char effect[kShortEffectNameLength + 1] = {};
    getVendorString(vendor);
    getShortEffectName(effect, sizeof effect);
    const std::string folder = std::string(vendor) + "/" + effect;
    return sorrel::toolkit::posix::getSpecialFolderPath(text, static_cast<std::size_t>(length), folder.c_str(), fileName, perUser);
}

} // namespace sorrel::plugin
