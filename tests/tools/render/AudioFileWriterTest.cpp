// What AudioFileWriter leaves on disk, read back by a RIFF walk of our own, so the
// same checks hold for libsndfile's files on Linux and our encoder's on Windows.
#include "tests/tools/render/RenderTestSupport.h"
#include "tools/render/AudioFileWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace sorrel::render {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// tag is the fmt chunk's format code: 1 for PCM and 3 for IEEE float in the cases below.
struct Wave {
    int tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<double> values; // interleaved: PCM words, or float samples
};

std::uint32_t littleEndian(const std::vector<std::uint8_t>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int byte = count - 1; byte >= 0; --byte)
        value = (value << 8) | bytes.at(at + static_cast<std::size_t>(byte));
    return value;
}

double valueAt(const std::vector<std::uint8_t>& bytes, std::size_t at, const Wave& wave)
{
    // A sample is bits/8 bytes wide: 2, 3 or 4.
    const std::uint32_t word = littleEndian(bytes, at, wave.bits / 8);
    if (wave.tag == 3) {
        float sample = 0.0f;
        // The 32 bits of a float sample are reinterpreted as a float, not converted from an
        // integer.
        std::memcpy(&sample, &word, sizeof sample);
        return sample;
    }
    // Sign extension: flipping the top bit and subtracting it maps the 16-bit word 0xFFFF to
    // 0x7FFF - 0x8000 = -1, and 0x8000 to 0 - 0x8000 = -32768.
    const std::uint32_t sign = 1u << (wave.bits - 1);
    return static_cast<double>(static_cast<std::int64_t>(word ^ sign) - static_cast<std::int64_t>(sign));
}

Wave readWave(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size excludes only the 'RIFF' tag and the size field itself, which together are 8
    // bytes.
    EXPECT_EQ(littleEndian(bytes, 4, 4), bytes.size() - 8) << "the RIFF size counts the whole file";
    Wave wave;
    // Chunks start at byte 12, after 'RIFF', the size and the form type. The loop stops once no
    // full 8-byte chunk header fits.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(reinterpret_cast<const char*>(bytes.data() + at), 4);
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt ") {
            wave.tag = static_cast<int>(littleEndian(bytes, body, 2));
            wave.channels = static_cast<int>(littleEndian(bytes, body + 2, 2));
            wave.sampleRate = static_cast<int>(littleEndian(bytes, body + 4, 4));
            // The fmt body holds the format tag at 0, channels at 2, sample rate at 4, byte rate
            // at 8, block align at 12 and bits per sample at 14.
            wave.bits = static_cast<int>(littleEndian(bytes, body + 14, 2));
        } else if (id == "data") {
            // Decoding depends on wave.bits and wave.tag, which the fmt chunk must set before the
            // data chunk is reached.
            for (std::size_t sample = body; sample < body + size; sample += static_cast<std::size_t>(wave.bits / 8))
                wave.values.push_back(valueAt(bytes, sample, wave));
        }
        // RIFF pads each odd-sized chunk with one byte, so the next chunk starts at an even
        // offset.
        at = body + size + size % 2;
    }
    return wave;
}

// Silence, half scale, full scale, beyond it, and a value between two 16-bit steps.
constexpr std::array<float, 9> kLeft{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 100.75f / 32768, -100.75f / 32768};

struct FormatCase {
    const char* name;
    SampleFormat format;
    int tag;
    int bits;
    std::array<double, 9> left;
    double right; // of 0.25
};

class WaveOutput : public ::testing::TestWithParam<FormatCase> {
protected:
    // The left channel is always kLeft and the right channel is a constant, both given as separate
    // (planar) buffers.
    void write(const std::string& path, float right) const
    {
        std::vector<float> rightChannel(kLeft.size(), right);
        const std::array<const float*, 2> channels{kLeft.data(), rightChannel.data()};
        AudioFileWriter writer(path, 2, 48000, GetParam().format);
        writer.write(channels.data(), static_cast<int>(kLeft.size()));
        // Only commit makes out.wav appear; the test below checks that a writer destroyed without
        // it leaves nothing.
        writer.commit();
    }

    test::TempDir dir_;
};

TEST_P(WaveOutput, HoldsTheSamplesScaledAndClipped)
{
    const std::string path = dir_.file("out.wav");
    write(path, 0.25f);
    const Wave wave = readWave(path);
    EXPECT_EQ(wave.tag, GetParam().tag);
    EXPECT_EQ(wave.bits, GetParam().bits);
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.sampleRate, 48000);
    std::vector<double> left;
    std::vector<double> right;
    // Splits the interleaved frames back into left and right.
    for (std::size_t index = 0; index + 1 < wave.values.size(); index += 2) {
        left.push_back(wave.values[index]);
        right.push_back(wave.values[index + 1]);
    }
    // For Pcm16, 0.5 gives 16384, ±1.5 clips to 32767 and -32768, and 100.75/32768 gives 100 while
    // its negative gives -101, both rounding down.
    EXPECT_THAT(left, ElementsAreArray(GetParam().left));
    EXPECT_THAT(right, ::testing::Each(GetParam().right));
    // The writer leaves no other file in the folder, only the finished one.
    EXPECT_THAT(dir_.entries(), ElementsAre("out.wav")) << "the temporary file is gone";
}

TEST_P(WaveOutput, ReplacesAnEarlierFileAndLeavesNothingWhenNotCommitted)
{
    const std::string path = dir_.file("out.wav");
    write(path, 0.0f);
    // The second write replaces the first file, so the right sample read back is 0.25 scaled, not
    // 0.
    write(path, 0.25f);
    EXPECT_EQ(readWave(path).values[1], GetParam().right);
    {
        // Destroyed at the end of this block without commit, so neither other.wav nor any
        // temporary file may remain.
        AudioFileWriter abandoned(dir_.file("other.wav"), 2, 48000, GetParam().format);
    }
    EXPECT_THAT(dir_.entries(), ElementsAre("out.wav"));
}

// libsndfile's PCM scaling, which our own encoder follows: 2^31 at full scale, the
// word's top bits kept (so a value between steps goes down), clipping at the ends.
INSTANTIATE_TEST_SUITE_P(
    Formats, WaveOutput,
    ::testing::Values(
        FormatCase{"Pcm16", SampleFormat::Pcm16, 1, 16,
                   {0, 16384, -16384, 32767, -32768, 32767, -32768, 100, -101}, 8192},
        FormatCase{"Pcm24", SampleFormat::Pcm24, 1, 24,
                   {0, 4194304, -4194304, 8388607, -8388608, 8388607, -8388608, 25792, -25792}, 2097152},
        FormatCase{"Float32", SampleFormat::Float32, 3, 32,
                   {0, 0.5, -0.5, 1, -1, 1.5, -1.5, 100.75 / 32768, -100.75 / 32768}, 0.25}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace sorrel::render
