/*
 * Loads a plug-in module from a UTF-8 path and finds its VST entry point, turning each failure
 * into a HostError that names the path. The constructor checks that the file exists and is a
 * regular file. It then opens the file through the platform loader by absolute path and keeps the
 * first of VSTPluginMain or main that the module exports. The destructor closes the handle.
 */
#include "host/VstModule.h"

#include "host/HostError.h"
#include "host/ModuleLoader.h"
#include "system/Utf8Path.h"

#include <array>
#include <filesystem>

namespace sorrel::host {

namespace {

// Hosts try the modern name first; older modules export only main.
constexpr std::array<const char*, 2> kEntryNames{"VSTPluginMain", "main"};

// Converts a UTF-8 path to a filesystem path, reporting a failed conversion as a load error
// instead of letting the filesystem_error escape.
std::filesystem::path pathOf(const std::string& utf8)
{
    try {
        return system::utf8Path(utf8);
    } catch (const std::filesystem::filesystem_error&) {
        throw HostError("cannot load plug-in '" + utf8 + "': the path is not valid UTF-8");
    }
}

} // namespace

VstModule::VstModule(const std::string& path) : path_(path)
{
    const std::filesystem::path file = pathOf(path);
    // The error_code overloads keep exists and is_regular_file from throwing; a failed check reads
    // as false and gets the matching message.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        throw HostError("cannot load plug-in '" + path + "': no such file");
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        throw HostError("cannot load plug-in '" + path + "': not a regular file");
    }
    // An absolute path keeps the loader from searching the library path for a bare file name.
    std::string reason;
    handle_ = openModule(system::utf8String(std::filesystem::absolute(file)), reason);
    if (handle_ == nullptr) {
        throw HostError("cannot load plug-in '" + path + "': " + reason);
    }
    for (const char* name : kEntryNames) {
        if (void* symbol = findModuleSymbol(handle_, name)) {
            entry_ = reinterpret_cast<VstEntryProc>(symbol);
            entryName_ = name;
            return;
        }
    }
    // The handle is closed here because the destructor does not run when the constructor throws.
    closeModule(handle_);
    throw HostError("'" + path + "' is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
}

VstModule::~VstModule()
{
    closeModule(handle_);
}

void* VstModule::exportedSymbol(const char* name) const
{
    return findModuleSymbol(handle_, name);
}

} // namespace sorrel::host
