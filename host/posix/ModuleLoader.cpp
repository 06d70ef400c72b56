/*
 * Loads, searches and unloads modules with dlopen, dlsym and dlclose.
 */
#include "host/ModuleLoader.h"

#include <dlfcn.h>

namespace sorrel::host {

void* openModule(const std::string& absolutePath, std::string& reason)
{
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here with dlerror's
    // text.
    void* module = dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* error = dlerror();
        reason = error ? error : "unknown dlopen failure";
    }
    return module;
}

void* findModuleSymbol(void* module, const char* name)
{
    return dlsym(module, name);
}

void closeModule(void* module)
{
    dlclose(module);
}

} // namespace sorrel::host
