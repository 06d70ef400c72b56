// What a rendered sound file is: its container and the format of its samples.
#pragma once

namespace sorrel::render {

enum class SampleFormat { Pcm16, Pcm24, Float32 };

enum class Container { Wave, Flac };

} // namespace sorrel::render
