// Four voice lanes as one SIMD value. GCC's vector extensions keep the lane
// arithmetic branch-free without pulling in intrinsics headers; stored lanes
// stay plain std::array so voice records remain ordinary structs.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace sorrel::engine {

using LaneFloats = float __attribute__((vector_size(16)));
using LaneInts = std::int32_t __attribute__((vector_size(16)));
using LaneUints = std::uint32_t __attribute__((vector_size(16)));

inline LaneFloats loadLanes(const std::array<float, 4>& lanes)
{
    LaneFloats v;
    std::memcpy(&v, lanes.data(), sizeof v);
    return v;
}

inline LaneInts loadLanes(const std::array<std::int32_t, 4>& lanes)
{
    LaneInts v;
    std::memcpy(&v, lanes.data(), sizeof v);
    return v;
}

inline LaneUints loadLanes(const std::array<std::uint32_t, 4>& lanes)
{
    LaneUints v;
    std::memcpy(&v, lanes.data(), sizeof v);
    return v;
}

inline void storeLanes(std::array<float, 4>& lanes, LaneFloats v)
{
    std::memcpy(lanes.data(), &v, sizeof v);
}

inline void storeLanes(std::array<std::int32_t, 4>& lanes, LaneInts v)
{
    std::memcpy(lanes.data(), &v, sizeof v);
}

inline void storeLanes(std::array<std::uint32_t, 4>& lanes, LaneUints v)
{
    std::memcpy(lanes.data(), &v, sizeof v);
}

inline LaneFloats splat(float x)
{
    return LaneFloats{x, x, x, x};
}

// Comparisons are written so that a NaN lane lands on the lower bound.
inline LaneFloats clampLanes(LaneFloats v, float low, float high)
{
    const LaneFloats lo = splat(low);
    const LaneFloats hi = splat(high);
    v = v > lo ? v : lo;
    return v < hi ? v : hi;
}

// Reads table[index] and table[index + 1] for each lane and interpolates
// between them by fraction; indices are never negative. Each lane's
// neighbours come in one 8-byte load, which costs far less than gathering
// the eight floats one by one.
inline LaneFloats interpolateLanes(const float* table, LaneInts index, LaneFloats fraction)
{
    using Pair = float __attribute__((vector_size(8)));
    // Unsigned offsets spare the sign extension of each lane's index.
    const auto offset = reinterpret_cast<LaneUints>(index);
    Pair pairs[4];
    for (int lane = 0; lane < 4; ++lane) {
        std::memcpy(&pairs[lane], table + offset[lane], sizeof(Pair));
    }
    const LaneFloats low = __builtin_shufflevector(pairs[0], pairs[1], 0, 1, 2, 3);
    const LaneFloats high = __builtin_shufflevector(pairs[2], pairs[3], 0, 1, 2, 3);
    const LaneFloats here = __builtin_shufflevector(low, high, 0, 2, 4, 6);
    const LaneFloats next = __builtin_shufflevector(low, high, 1, 3, 5, 7);
    return here + (next - here) * fraction;
}

// Bit l of the result is set when lane l of the mask is true.
inline std::uint32_t laneBits(LaneInts mask)
{
    const LaneInts bits = mask & LaneInts{1, 2, 4, 8};
    return static_cast<std::uint32_t>(bits[0] | bits[1] | bits[2] | bits[3]);
}

inline bool allLanes(LaneInts mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

} // namespace sorrel::engine
