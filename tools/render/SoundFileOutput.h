// The encoding half of AudioFileWriter, one per system: libsndfile on Linux
// (posix/), and on Windows, where Debian has no libsndfile for mingw-w64, a WAVE
// writer of our own (win32/). The samples go to a new temporary file beside the
// output, which takes the output's name only on finish().
#pragma once

#include "tools/render/SoundFormat.h"

#include <memory>
#include <string>

namespace sorrel::render {

class SoundFileOutput {
public:
    // Whether this system's encoder writes the container at all.
    static bool writes(Container container);

    // Throws RenderError when the temporary file cannot be created.
    SoundFileOutput(const std::string& path, Container container, int channels, int sampleRate,
                    SampleFormat format);
    // Removes the temporary file unless finished.
    ~SoundFileOutput();

    SoundFileOutput(const SoundFileOutput&) = delete;
    SoundFileOutput& operator=(const SoundFileOutput&) = delete;

    // Interleaved frames; PCM formats clip at full scale. Throws RenderError.
    void write(const float* samples, int frames);
    // Completes the file and moves it to its name. Throws RenderError.
    void finish();

private:
    struct Open;
    std::unique_ptr<Open> open_;
};

} // namespace sorrel::render
