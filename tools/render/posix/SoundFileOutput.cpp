/*
 * Writes rendered samples through libsndfile into a temporary file made by mkstemp beside the
 * output; finish closes it and renames it to the output's name. Open holds the paths and SNDFILE
 * handle shared by the constructor, write, finish and the destructor. Its finished flag tells the
 * destructor whether to remove the temporary file, so write calls must all come before finish.
 */
#include "tools/render/SoundFileOutput.h"

#include "tools/render/RenderError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sorrel::render {

namespace {

int containerFormat(Container container)
{
    return container == Container::Flac ? SF_FORMAT_FLAC : SF_FORMAT_WAV;
}

int subtypeOf(SampleFormat format)
{
    switch (format) {
    case SampleFormat::Pcm16:
        return SF_FORMAT_PCM_16;
    case SampleFormat::Pcm24:
        return SF_FORMAT_PCM_24;
    case SampleFormat::Float32:
        return SF_FORMAT_FLOAT;
    }
    return 0;
}

// mkstemp creates files readable by their owner only; the output should get
// the permissions any new file gets.
void grantDefaultPermissions(int descriptor)
{
    // umask can only be read by setting it, so it is set to 0 and restored at once. 0666 minus the
    // mask, e.g. 0644 under 022, is what a new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
}

} // namespace

struct SoundFileOutput::Open {
    std::string path;
    std::string temporaryPath;
    SNDFILE* file = nullptr;
    bool finished = false;

    void close()
    {
        if (file != nullptr) {
            sf_close(file);
            file = nullptr;
        }
    }
};

bool SoundFileOutput::writes(Container)
{
    // libsndfile takes both containers.
    return true;
}

SoundFileOutput::SoundFileOutput(const std::string& path, Container container, int channels, int sampleRate,
                                 SampleFormat format)
    : open_(std::make_unique<Open>())
{
    open_->path = path;
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = containerFormat(container) | subtypeOf(format);

    const std::filesystem::path target(path);
    // In the same folder, with a dot before the output's name: out.wav gives .out.wav.XXXXXX, and
    // mkstemp fills in the Xs. Staying in one folder keeps the final rename on one file system.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        throw RenderError("cannot create the output '" + path + "': " + std::strerror(errno));
    }
    open_->temporaryPath = pattern;
    grantDefaultPermissions(descriptor);

    // SF_TRUE lets libsndfile close the descriptor in sf_close; only when opening fails is it
    // closed here.
    open_->file = sf_open_fd(descriptor, SFM_WRITE, &info, SF_TRUE);
    if (open_->file == nullptr) {
        // Read before cleanup, as sf_strerror(nullptr) describes the last failed open.
        const std::string reason = sf_strerror(nullptr);
        ::close(descriptor);
        ::unlink(open_->temporaryPath.c_str());
        throw RenderError("cannot write '" + path + "': " + reason);
    }
    // Floats beyond full scale are clamped when converted to PCM instead of wrapping around.
    sf_command(open_->file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

SoundFileOutput::~SoundFileOutput()
{
    open_->close();
    if (!open_->finished) {
        ::unlink(open_->temporaryPath.c_str());
    }
}

void SoundFileOutput::write(const float* samples, int frames)
{
    if (sf_writef_float(open_->file, samples, frames) != frames) {
        throw RenderError("cannot write '" + open_->path + "': " + sf_strerror(open_->file));
    }
}

void SoundFileOutput::finish()
{
    // file is cleared even when closing fails, so the destructor does not close it again and still
    // removes the unfinished file.
    const int error = sf_close(open_->file);
    open_->file = nullptr;
    if (error != 0) {
        throw RenderError("cannot finish '" + open_->path + "': " + sf_error_number(error));
    }
    // rename replaces an existing output in one step.
    if (std::rename(open_->temporaryPath.c_str(), open_->path.c_str()) != 0) {
        throw RenderError("cannot move the rendered file to '" + open_->path + "': " + std::strerror(errno));
    }
    open_->finished = true;
}

} // namespace sorrel::render
