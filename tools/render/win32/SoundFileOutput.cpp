/*
 * Writes WAVE files without libsndfile. The constructor opens a temporary file beside the output
 * and writes a header for zero data bytes. write converts each block of interleaved floats to
 * little-endian words and adds up the byte count. finish pads the data, rewrites the header at
 * offset 0 with the final sizes and moves the file over the output. Open keeps the stream, layout
 * and byte count these steps share, and the destructor removes the temporary file unless finish
 * completed.
 */
#include "tools/render/SoundFileOutput.h"

#include "system/FileSystem.h"
#include "system/win32/ErrorText.h"
#include "system/win32/WideText.h"
#include "tools/render/RenderError.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace sorrel::render {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;

struct SampleLayout {
    SampleFormat format;
    std::uint16_t tag;
    std::uint16_t bytes;
};

// One row for each SampleFormat; layoutOf dereferences what find_if returns, so every format needs
// a row here.
constexpr SampleLayout kLayouts[] = {
    {SampleFormat::Pcm16, kWavePcm, 2},
    {SampleFormat::Pcm24, kWavePcm, 3},
    {SampleFormat::Float32, kWaveFloat, 4},
};

const SampleLayout& layoutOf(SampleFormat format)
{
    return *std::find_if(std::begin(kLayouts), std::end(kLayouts),
                         [&](const SampleLayout& layout) { return layout.format == format; });
}

// Lowest byte first: 0x1234 with count 2 gives 0x34, 0x12.
void putLittleEndian(Bytes& bytes, std::uint32_t value, int count)
{
    for (int byte = 0; byte < count; ++byte)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * byte)));
}

void putTag(Bytes& bytes, const char (&tag)[5])
{
    for (int index = 0; index < 4; ++index)
        bytes.push_back(static_cast<std::uint8_t>(tag[index]));
}

// Full scale is 2^31 before the PCM word keeps its top bits, and clipping happens
// there, as libsndfile does it: both systems write the same samples.
std::int32_t fullScaleWord(float sample)
{
    // 0.5 scales to 1073741824; 1.0 reaches 2^31 and clips to INT32_MAX, and -1.0 gives INT32_MIN.
    const double scaled = static_cast<double>(sample) * 2147483648.0;
    if (scaled >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (scaled <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    // lrint rounds in the current rounding mode, which is to nearest by default.
    return static_cast<std::int32_t>(std::lrint(scaled));
}

// The RIFF header for `dataBytes` of samples: 'fmt ', for float samples the 'fact'
// chunk that non-PCM formats carry, and the head of 'data'. Its size does not
// depend on the counts, so finishing rewrites it in place.
Bytes waveHeader(const SampleLayout& layout, int channels, int sampleRate, std::uint32_t dataBytes)
{
    const bool isFloat = layout.tag == kWaveFloat;
    // Bytes per frame: stereo 24-bit is 6, so at 48000 Hz the byte rate is 288000.
    const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * layout.bytes;
    Bytes chunks;
    putTag(chunks, "WAVE");
    putTag(chunks, "fmt ");
    putLittleEndian(chunks, 16, 4);
    putLittleEndian(chunks, layout.tag, 2);
    putLittleEndian(chunks, static_cast<std::uint32_t>(channels), 2);
    putLittleEndian(chunks, static_cast<std::uint32_t>(sampleRate), 4);
    putLittleEndian(chunks, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    putLittleEndian(chunks, blockAlign, 2);
    putLittleEndian(chunks, 8u * layout.bytes, 2);
    if (isFloat) {
        putTag(chunks, "fact");
        putLittleEndian(chunks, 4, 4);
        // The 'fact' chunk holds the frame count, the data bytes divided by the frame size.
        putLittleEndian(chunks, dataBytes / blockAlign, 4);
    }
    putTag(chunks, "data");
    putLittleEndian(chunks, dataBytes, 4);

    // An odd data size is followed by one pad byte, which the RIFF size counts and the 'data' size
    // does not.
    const std::uint32_t padding = dataBytes % 2;
    Bytes header;
    putTag(header, "RIFF");
    // The RIFF size covers everything after its own 8 bytes: the 'WAVE' tag, the chunks, the data
    // and the padding.
    putLittleEndian(header, static_cast<std::uint32_t>(chunks.size()) + dataBytes + padding, 4);
    header.insert(header.end(), chunks.begin(), chunks.end());
    return header;
}

// A name of its own beside the output, in the same folder, so the last move stays on one volume.
std::string temporaryPathBeside(const std::string& path)
{
    // The process ID and a counter shared by all threads keep names apart: a.wav gives
    // .a.wav.1234-0 in the same folder.
    static std::atomic<unsigned> serial{0};
    // base() of the reverse find is just past the last separator, or the start of the path when
    // there is none.
    const auto name = std::find_if(path.rbegin(), path.rend(), system::isPathSeparator).base();
    return std::string(path.begin(), name) + "." + std::string(name, path.end()) + "." +
           std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
}

std::wstring wide(const std::string& path)
{
    return system::win32::widened(path.c_str());
}

} // namespace

struct SoundFileOutput::Open {
    std::string path;
    std::string temporaryPath;
    std::FILE* file = nullptr;
    const SampleLayout* layout = nullptr;
    int channels = 0;
    int sampleRate = 0;
    std::uint64_t dataBytes = 0;
    Bytes block;
    bool finished = false;

    void writeBytes(const Bytes& bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
            throw RenderError("cannot write '" + path + "': " + std::strerror(errno));
    }

    void writeHeader()
    {
        // dataBytes is narrowed to 32 bits here; write keeps it below that limit.
        writeBytes(waveHeader(*layout, channels, sampleRate, static_cast<std::uint32_t>(dataBytes)));
    }

    void close()
    {
        if (file != nullptr) {
            std::fclose(file);
            file = nullptr;
        }
    }
};

bool SoundFileOutput::writes(Container container)
{
    return container == Container::Wave;
}

SoundFileOutput::SoundFileOutput(const std::string& path, Container, int channels, int sampleRate,
                                 SampleFormat format)
    : open_(std::make_unique<Open>())
{
    Open& open = *open_;
    open.path = path;
    open.temporaryPath = temporaryPathBeside(path);
    open.layout = &layoutOf(format);
    open.channels = channels;
    open.sampleRate = sampleRate;
    open.file = system::openStream(open.temporaryPath.c_str(), "wb");
    if (open.file == nullptr)
        throw RenderError("cannot create the output '" + path + "': " + std::strerror(errno));
    // This placeholder reserves the header's space; finish writes the real header over it.
    open.writeHeader();
}

SoundFileOutput::~SoundFileOutput()
{
    open_->close();
    if (!open_->finished)
        DeleteFileW(wide(open_->temporaryPath).c_str());
}

void SoundFileOutput::write(const float* samples, int frames)
{
    Open& open = *open_;
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(open.channels);
    const std::uint16_t bytes = open.layout->bytes;
    // Counted before the check, so the limit covers this block too.
    open.dataBytes += count * bytes;
    // The RIFF sizes are 32 bits; the 'RIFF' size counts the header chunks too.
    if (open.dataBytes > std::numeric_limits<std::uint32_t>::max() - 64u)
        throw RenderError("cannot write '" + open.path + "': the render is too long for a WAVE file");
    open.block.clear();
    for (std::size_t index = 0; index < count; ++index) {
        if (open.layout->tag == kWaveFloat) {
            std::uint32_t word = 0;
            // Float samples keep their bit pattern, laid out lowest byte first.
            std::memcpy(&word, &samples[index], sizeof word);
            putLittleEndian(open.block, word, 4);
        } else {
            // The top bytes of the full-scale word; the shift keeps the sign.
            const auto word = static_cast<std::uint32_t>(fullScaleWord(samples[index]) >> (32 - 8 * bytes));
            // 16-bit samples shift by 16 and keep the top two bytes, so INT32_MAX gives 0x7FFF;
            // 24-bit samples shift by 8 and write three bytes.
            putLittleEndian(open.block, word, bytes);
        }
    }
    open.writeBytes(open.block);
}

void SoundFileOutput::finish()
{
    Open& open = *open_;
    if (open.dataBytes % 2 != 0)
        open.writeBytes(Bytes{0}); // RIFF chunks are padded to an even size
    // The header's size does not depend on the counts, so rewriting it at offset 0 exactly covers
    // the placeholder.
    if (!system::seekStream(open.file, 0, SEEK_SET))
        throw RenderError("cannot finish '" + open.path + "': " + std::strerror(errno));
    open.writeHeader();
    const bool closed = std::fclose(open.file) == 0;
    // Cleared whether or not fclose succeeded, so the destructor does not close the stream again.
    open.file = nullptr;
    if (!closed)
        throw RenderError("cannot finish '" + open.path + "': " + std::strerror(errno));
    // The temporary file is in the same folder, and MOVEFILE_REPLACE_EXISTING lets it take the
    // place of an existing output.
    if (!MoveFileExW(wide(open.temporaryPath).c_str(), wide(open.path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        throw RenderError("cannot move the rendered file to '" + open.path +
                          "': " + system::win32::errorText(GetLastError()));
    }
    open.finished = true;
}

} // namespace sorrel::render
