// The amplifier's response to its control level: silent up to 33/500, a
// short linear toe, then a smooth climb that runs slightly faster than
// linear to unity. 501 entries, read at 500 times the level.
#pragma once

#include <array>

namespace sorrel::engine {

class VcaTable {
public:
    static constexpr int kLastEntry = 500;
    static constexpr int kSize = kLastEntry + 1;

    VcaTable();

    float operator[](int i) const { return values_[i]; }
    const float* data() const { return values_.data(); }

private:
    std::array<float, kSize> values_{};
};

} // namespace sorrel::engine
