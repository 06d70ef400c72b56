/*
 * Fills a ring of 32 values from the engine's own generator and hands them out in order until the
 * next refill.
 */
#include "engine/core/RandomTable.h"

namespace sorrel::engine {

namespace {

// Fifteen random bits, the range the values are scaled from.
constexpr int kRawShift = 16;
constexpr std::uint32_t kRawMask = 0x7FFF;
constexpr float kRawMiddle = 16384.0f;
constexpr float kRawSpan = 32767.0f;

} // namespace

RandomTable::RandomTable(std::uint32_t seed) : generator_(seed) {}

void RandomTable::refill()
{
    for (float& value : values_) {
        // Takes bits 16..30 of each draw, a value from 0 to 32767.
        const auto raw = static_cast<float>((generator_() >> kRawShift) & kRawMask);
        // Centres on 16384 and scales by 32767, so 0 gives about -0.5 and 32767 gives about +0.5.
        value = (raw - kRawMiddle) / kRawSpan;
    }
    index_ = 0;
}

float RandomTable::next()
{
    const float value = values_[index_];
    // After entry 31 the index returns to 0.
    index_ = (index_ + 1) % kSize;
    return value;
}

} // namespace sorrel::engine
