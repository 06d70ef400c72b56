/*
 * Maps the host's product string to a HostKind by exact comparison: OrchardHub, or the effect name
 * followed by "Host" for the instrument's own stand-alone host, else Other. product must be a
 * terminated string.
 */
#include "plugin/instrument/Identity.h"

#include "plugin/framework/Trace.h"

#include <cstdio>
#include <cstring>

namespace sorrel::plugin {

HostKind recogniseHost(const char* product)
{
    trace("CM4417Vst::initialize() - Hostname = %s, Plugname = %s", product, kEffectName);

    char standaloneName[64];
    // With kEffectName "Sorrel" this builds "SorrelHost"; snprintf truncates at 63 characters and
    // always terminates.
    std::snprintf(standaloneName, sizeof standaloneName, "%s%s", kEffectName, "Host");
    if (std::strcmp(product, "OrchardHub") == 0) {
        trace("CM4417Vst::initialize() - Host is OrchardHub");
        return HostKind::OrchardHub;
    }
    if (std::strcmp(product, standaloneName) == 0) {
        trace("CM4417Vst::initialize() - Host is standalone");
        return HostKind::Standalone;
    }
    return HostKind::Other;
}

} // namespace sorrel::plugin
