// The exported entry point that a VST 2.4 host looks up: VSTPluginMain, on Linux also as "main".

#include "plugin/instrument/EditorFactory.h"
#include "plugin/vst2/Adapter.h"
#include "plugin/vst2/abi/VstExport.h"
#include "toolkit/platform/NativePlatform.h"

#include <memory>
#include <new>

namespace {

AEffect* createEffect(audioMasterCallback host)
{
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    // The editor's windows live on the desktop's window system.
    sorrel::toolkit::setPlatform(&sorrel::toolkit::nativePlatform());
    std::unique_ptr<sorrel::vst2::Adapter> adapter(new (std::nothrow) sorrel::vst2::Adapter(host, &sorrel::plugin::createEditor));
    if (adapter == nullptr || !adapter->initialize())
        return nullptr;
    return adapter.release()->getAeffect();
}

} // namespace

extern "C" {

SORREL_VST_EXPORT AEffect* VSTPluginMain(audioMasterCallback host)
{
    try {
        return createEffect(host);
    } catch (...) {
        return nullptr;
    }
}

#ifndef _WIN32
// Older Linux hosts look for the entry under this name.
SORREL_VST_EXPORT AEffect* vstPluginMainAlias(audioMasterCallback host) __asm__("main");
AEffect* vstPluginMainAlias(audioMasterCallback host) { return VSTPluginMain(host); }
#endif
}
