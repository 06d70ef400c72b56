/*
 * Holds the shared compression lock and decompression buffer in one block, created when the
 * instance count goes from 0 to 1 and destroyed when it falls back to 0. countLock serialises the
 * count and the block's creation and reset.
 */
#include "plugin/framework/SharedResources.h"

#include <memory>

namespace sorrel::plugin {

namespace {

struct Shared {
    std::recursive_mutex compressionLock;
    std::vector<std::uint8_t> decompressionBuffer =
        std::vector<std::uint8_t>(SharedResources::kDecompressionBufferSize);
};

std::mutex countLock;
int count = 0;
std::unique_ptr<Shared> shared;

} // namespace

void SharedResources::acquire()
{
    std::lock_guard<std::mutex> guard(countLock);
    if (count++ == 0)
        shared = std::make_unique<Shared>();
}

void SharedResources::release()
{
    std::lock_guard<std::mutex> guard(countLock);
    // An extra release at count zero changes nothing.
    if (count > 0 && --count == 0)
        shared.reset();
}

int SharedResources::instanceCount()
{
    std::lock_guard<std::mutex> guard(countLock);
    return count;
}

// These read shared directly, so they reach it only while at least one instance is counted in.
std::recursive_mutex& SharedResources::compressionLock() { return shared->compressionLock; }

std::uint8_t* SharedResources::decompressionBuffer() { return shared->decompressionBuffer.data(); }

} // namespace sorrel::plugin
