// The LV2 module's one export: the descriptor whose functions drive a Plugin.
#include "plugin/lv2/Plugin.h"
#include "plugin/lv2/Uris.h"

#include <cstring>

namespace {

using sorrel::lv2::Plugin;

// Every handle the host passes back is the pointer instantiate released, so the cast recovers the
// Plugin.
Plugin& plugin(LV2_Handle handle) { return *static_cast<Plugin*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor*, double rate, const char*, const LV2_Feature* const* features)
{
    // The host takes ownership of the raw pointer and gives it back to cleanup; a null from create
    // reaches the host as a failed instantiation.
    return Plugin::create(rate, features).release();
}

void connectPort(LV2_Handle handle, std::uint32_t port, void* data) { plugin(handle).connect(port, data); }
void activate(LV2_Handle handle) { plugin(handle).activate(); }
void run(LV2_Handle handle, std::uint32_t frames) { plugin(handle).run(frames); }
void deactivate(LV2_Handle handle) { plugin(handle).deactivate(); }
void cleanup(LV2_Handle handle) { delete static_cast<Plugin*>(handle); }

// The State flags and features are ignored; only the store function and its handle reach
// Plugin::save.
LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, std::uint32_t,
                      const LV2_Feature* const*)
{
    return plugin(handle).save(store, state);
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state,
                         std::uint32_t, const LV2_Feature* const*)
{
    return plugin(handle).restore(retrieve, state);
}

const void* extensionData(const char* uri)
{
    // A function-local static, so every query returns the same interface address.
    static const LV2_State_Interface state{save, restore};
    // Any other extension URI gets null, which tells the host it is not supported.
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

const LV2_Descriptor kDescriptor{sorrel::lv2::kPluginUri, instantiate, connectPort, activate, run, deactivate,
                                 cleanup, extensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index)
{
    // The module holds a single plug-in, so only index 0 yields a descriptor and the host stops
    // enumerating at the null.
    return index == 0 ? &kDescriptor : nullptr;
}
