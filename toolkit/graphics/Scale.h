// A drawing scale: 1, 1.5 or 2 device pixels to a logical pixel, kept as a whole
// number of halves. Every logical coordinate maps to device pixels by the one
// rule floor(coordinate x scale), so rectangles that share an edge in logical
// pixels share it in device pixels at 1.5 too; a bitmap's size maps up (its far
// edge is the ceiling), so it holds every device pixel of a place of its size.
#pragma once

#include "toolkit/graphics/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sorrel::toolkit {

class Scale {
public:
    static constexpr int kMinHalves = 2;
    static constexpr int kMaxHalves = 4;
    // How many scales there are: 1, 1.5 and 2.
    static constexpr int kCount = kMaxHalves - kMinHalves + 1;

    // The nearest of 1, 1.5 and 2.
    constexpr Scale(double factor = 1.0)
        : halves_(std::clamp(static_cast<int>(factor * 2.0 + 0.5), kMinHalves, kMaxHalves))
    {
    }
    static constexpr Scale fromIndex(int index) { return Scale((index + kMinHalves) * 0.5); }

    // 0, 1 and 2 for 1, 1.5 and 2: a place in a table per scale.
    constexpr int index() const { return halves_ - kMinHalves; }
    constexpr int halves() const { return halves_; }
    constexpr float factor() const { return static_cast<float>(halves_) * 0.5f; }
    constexpr bool isWhole() const { return halves_ % 2 == 0; }
    // 100, 150 or 200.
    constexpr int percent() const { return halves_ * 50; }
    // The suffix of the pictures drawn for this scale: "", "@1.5X" or "@2X".
    constexpr const char* resourceSuffix() const
    {
        constexpr const char* kSuffixes[kCount] = {"", "@1.5X", "@2X"};
        return kSuffixes[index()];
    }

    // The device edge of a logical coordinate.
    constexpr int toDevice(int logical) const { return floorDiv(std::int64_t{logical} * halves_, 2); }
    // Device pixels of a logical size from the origin: the ceiling.
    constexpr int deviceSize(int logical) const { return ceilDiv(std::int64_t{logical} * halves_, 2); }
    // The logical pixel a device pixel belongs to.
    constexpr int toLogical(int device) const { return floorDiv(std::int64_t{device} * 2 + 1, halves_); }
    // The largest logical size whose device size fits in this many device pixels.
    constexpr int logicalSize(int device) const { return floorDiv(std::int64_t{device} * 2, halves_); }
    constexpr Rect toDevice(const Rect& logical) const
    {
        return {toDevice(logical.left), toDevice(logical.top), toDevice(logical.right), toDevice(logical.bottom)};
    }
    // The logical rectangle that covers every pixel of a device rectangle.
    constexpr Rect covering(const Rect& device) const
    {
        if (device.isEmpty())
            return {};
        return {toLogical(device.left), toLogical(device.top), toLogical(device.right - 1) + 1,
                toLogical(device.bottom - 1) + 1};
    }
    // A coordinate of a shape: whole ones by the rule above, so fills meet the
    // edges of bitmaps; others scaled as they are.
    float toDevice(float logical) const
    {
        const float whole = std::floor(logical);
        if (whole == logical && std::fabs(whole) < 1.0e6f)
            return static_cast<float>(toDevice(static_cast<int>(whole)));
        return logical * factor();
    }

    friend constexpr bool operator==(Scale, Scale) = default;

private:
    static constexpr int floorDiv(std::int64_t value, int by)
    {
        return static_cast<int>(value >= 0 ? value / by : -((-value + by - 1) / by));
    }
    static constexpr int ceilDiv(std::int64_t value, int by) { return -floorDiv(-value, by); }

    int halves_;
};

} // namespace sorrel::toolkit
