// Between parameter values (0 to 1) and the positions of controls with n positions.
#pragma once

#include <algorithm>
#include <cstdint>

namespace sorrel::editor {

inline float positionValue(std::int32_t position, int n)
{
    return n > 1 ? static_cast<float>(std::clamp(position, 0, n - 1)) / static_cast<float>(n - 1) : 0.0f;
}

// Knobs and wheels: the position whose value is nearest below, so that a knob of
// 1001 positions gives back the position it set.
inline std::int32_t knobPosition(float value, int n)
{
    const double position = static_cast<double>(n) * value - 1.0 / (2.0 * n);
    return std::clamp(static_cast<std::int32_t>(position), 0, n - 1);
}

// Selectors and switches: equal ranges of the value per position.
inline std::int32_t stepPosition(float value, int n)
{
    return std::clamp(static_cast<std::int32_t>(static_cast<double>(n) * value), 0, n - 1);
}

inline bool isOn(float value) { return value >= 0.5f; }

// The pitch-bend wheel's 0-1280 as a 14-bit bend: 0 or 2 to 16383, the middle 8192.
inline int pitchBendOf(std::int32_t position)
{
    const int v = std::clamp(static_cast<int>(16383.0 * position / 1280.0 - 1.0 / 32766.0), 0, 16382);
    return v != 0 ? v + 1 : 0;
}

// The modulation wheel's 0-1280 as controller 1: 0 or 2 to 127.
inline int modulationOf(std::int32_t position)
{
    const int v = std::clamp(static_cast<int>(127.0 * position / 1280.0 - 1.0 / 254.0), 0, 126);
    return v != 0 ? v + 1 : 0;
}

} // namespace sorrel::editor
