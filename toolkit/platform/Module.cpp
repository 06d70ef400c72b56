/*
 * Looks up compiled-in resources in a module and keeps the process-wide module pointer, falling
 * back to this library's own images.
 */
#include "toolkit/platform/Module.h"

#include <atomic>
#include <string>
#include <strings.h>

namespace sorrel::toolkit {

namespace {

// The module is not owned: a stored module must stay alive while lookups can reach it.
std::atomic<const Module*> stored{nullptr};

} // namespace

const Resource* Module::findResource(const char* name, const char* type) const
{
    if (name == nullptr || type == nullptr)
        return nullptr;
    // The scan is linear, and the first match by both name and type wins.
    for (const Resource& resource : resources_) {
        if (::strcasecmp(resource.name, name) == 0 && ::strcasecmp(resource.type, type) == 0)
            return &resource;
    }
    return nullptr;
}

ScaledResource Module::findScaledResource(const char* name, const char* type, Scale scale) const
{
    if (scale != Scale(1) && name != nullptr) {
        // Any scale other than 1 first tries the name with the scale's suffix. The plain name
        // found after that is reported as made for scale 1.
        if (const Resource* drawn = findResource((std::string(name) + scale.resourceSuffix()).c_str(), type))
            return {.resource = drawn, .scale = scale};
    }
    return {.resource = findResource(name, type), .scale = Scale(1)};
}

const Module& getModuleInstance()
{
    const Module* module = stored.load();
    return module != nullptr ? *module : moduleImages();
}

void setModuleInstance(const Module* module) { stored.store(module); }

} // namespace sorrel::toolkit
