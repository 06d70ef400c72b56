// One stereo sample pair.
#pragma once

namespace sorrel::engine {

struct Stereo {
    float left = 0.0f;
    float right = 0.0f;
};

} // namespace sorrel::engine
