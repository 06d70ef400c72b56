/*
 * Finds resources by name and type in a module, and keeps one process-wide module pointer that
 * falls back to the built-in images module while none is set.
 */
#include "toolkit/platform/MoxModule.h"

#include <atomic>
#include <strings.h>

namespace {

std::atomic<const CMoxModule*> stored{nullptr};

} // namespace

const MoxResource* CMoxModule::FindResource(const char* name, const char* type) const
{
    if (name == nullptr || type == nullptr)
        return nullptr;
    for (const MoxResource& resource : resources_) {
        // Name and type must both match ignoring case; the first match in list order wins.
        if (::strcasecmp(resource.name, name) == 0 && ::strcasecmp(resource.type, type) == 0)
            return &resource;
    }
    return nullptr;
}

const CMoxModule& MoxGetModuleInstance()
{
    const CMoxModule* module = stored.load();
    return module != nullptr ? *module : MoxModuleImages();
}

void MoxSetModuleInstance(const CMoxModule* module) { stored.store(module); }
