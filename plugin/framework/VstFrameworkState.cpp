// Host chunks, each under the instance lock.
#include "plugin/framework/VstFramework.h"

#include <mutex>

namespace sorrel::plugin {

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

} // namespace sorrel::plugin
