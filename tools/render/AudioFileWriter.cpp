/*
 * Chooses the sound file container from the output's extension and checks it before any file is
 * made. validate lowercases the extension and looks it up in kContainers. It then rejects
 * containers this build cannot write, and Float32 samples in a container that cannot hold them.
 * The constructor runs the same checks through checkedContainer before output_ exists. write turns
 * planar channel buffers into one interleaved buffer that is reused across calls, and commit
 * finishes the output.
 */
#include "tools/render/AudioFileWriter.h"

#include "system/Utf8Path.h"
#include "tools/render/RenderError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace sorrel::render {

namespace {

struct ContainerName {
    const char* extension;
    Container container;
    const char* name;
    // Whether the container can hold Float32 samples; validate rejects Float32 for the entries
    // where this is false.
    bool holdsFloat;
};

constexpr std::array<ContainerName, 3> kContainers{{
    {".wav", Container::Wave, "WAVE", true},
    {".wave", Container::Wave, "WAVE", true},
    {".flac", Container::Flac, "FLAC", false},
}};

const ContainerName& containerFor(const std::string& path)
{
    // The extension includes its dot and is lowercased, so 'Take.FLAC' gives '.flac'; a path
    // without an extension gives an empty string, which matches no entry and throws.
    std::string extension = system::utf8String(system::utf8Path(path).extension());
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto found = std::find_if(kContainers.begin(), kContainers.end(),
                                    [&](const ContainerName& c) { return extension == c.extension; });
    if (found == kContainers.end()) {
        throw RenderError("cannot tell the file type of '" + path + "' from its extension: use .wav or .flac");
    }
    return *found;
}

Container checkedContainer(const std::string& path, SampleFormat format)
{
    AudioFileWriter::validate(path, format);
    return containerFor(path).container;
}

} // namespace

void AudioFileWriter::validate(const std::string& path, SampleFormat format)
{
    const ContainerName& container = containerFor(path);
    if (!SoundFileOutput::writes(container.container)) {
        throw RenderError(std::string("this build of sorrel-render cannot write ") + container.name +
                          " files: use .wav");
    }
    if (format == SampleFormat::Float32 && !container.holdsFloat) {
        throw RenderError("FLAC holds 16- or 24-bit samples only: use --format 16 or 24, or a .wav output");
    }
}

// checkedContainer runs inside the initializer list, so a bad extension or format throws before
// SoundFileOutput is constructed.
AudioFileWriter::AudioFileWriter(const std::string& path, int channels, int sampleRate, SampleFormat format)
    : channels_(channels), output_(path, checkedContainer(path, format), channels, sampleRate, format)
{
}

void AudioFileWriter::write(const float* const* channels, int frames)
{
    const auto count = static_cast<std::size_t>(channels_);
    // resize keeps the vector's capacity, so blocks of the same size reuse one allocation.
    interleaved_.resize(static_cast<std::size_t>(frames) * count);
    for (std::size_t channel = 0; channel < count; ++channel) {
        for (std::size_t frame = 0; frame < static_cast<std::size_t>(frames); ++frame) {
            // Frame-major layout: with 2 channels, frame 3 of channel 1 lands at 3 * 2 + 1 = 7.
            interleaved_[frame * count + channel] = channels[channel][frame];
        }
    }
    output_.write(interleaved_.data(), frames);
}

void AudioFileWriter::commit()
{
    output_.finish();
}

} // namespace sorrel::render
