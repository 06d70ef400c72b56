#include "toolkit/platform/Module.h"

#include <atomic>
#include <strings.h>

namespace sorrel::toolkit {

namespace {

std::atomic<const Module*> stored{nullptr};

} // namespace

const Resource* Module::findResource(const char* name, const char* type) const
{
    if (name == nullptr || type == nullptr)
        return nullptr;
    for (const Resource& resource : resources_) {
        if (::strcasecmp(resource.name, name) == 0 && ::strcasecmp(resource.type, type) == 0)
            return &resource;
    }
    return nullptr;
}

const Module& getModuleInstance()
{
    const Module* module = stored.load();
    return module != nullptr ? *module : moduleImages();
}

void setModuleInstance(const Module* module) { stored.store(module); }

} // namespace sorrel::toolkit
