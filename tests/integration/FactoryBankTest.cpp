// The factory bank as a host meets it: loaded as a chunk and as the default bank, saved
// back unchanged, and every program heard with a short phrase (the one of
// tools/make_sound_phrase.py: a chord, a melody and a held note).
#include "tests/support/DataFolders.h"
#include "tests/support/SorrelModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using sorrel::host::MidiEventList;
using sorrel::host::VstPlugin;
using sorrel::test::DataFolders;
using sorrel::test::loadSorrel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes of the bank file that come before the chunk; factoryBankChunk cuts them off to get what
// effSetChunk takes.
constexpr std::size_t kBankHeaderSize = 160;
constexpr int kSampleRate = 44100;
constexpr int kBlock = 512;
// 11025 frames: at 120 beats a minute a beat lasts 0.5 s, so an eighth lasts 0.25 s.
constexpr int kEighth = kSampleRate / 4; // 120 beats a minute
// This is 10^(-90/20), the level below which a sample counts as silent when finding where a
// release ends.
constexpr double kSilence = 3.1622776601683795e-5; // -90 dBFS
// Eight seconds, 352800 frames: the time each program's release is allowed after the last
// note-off.
constexpr int kLongestRelease = 8 * kSampleRate;

Bytes factoryBankFile()
{
    std::ifstream file(FACTORY_BANK_PATH, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Bytes factoryBankChunk()
{
    const Bytes file = factoryBankFile();
    // A file no longer than the header yields an empty chunk, which the size assertion in the
    // first test then rejects.
    return file.size() > kBankHeaderSize ? Bytes(file.begin() + kBankHeaderSize, file.end()) : Bytes();
}

Bytes bankChunkOf(VstPlugin& plugin)
{
    void* data = nullptr;
    // effGetChunk returns the size and points data at the plugin's buffer, and the bytes are
    // copied into a vector the test owns.
    const auto size = plugin.dispatch(effGetChunk, 0, 0, &data);
    return Bytes(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

std::unique_ptr<VstPlugin> openSorrel()
{
    auto plugin = loadSorrel();
    plugin->open(kSampleRate, kBlock);
    // Switches the plugin on after open, as a host does before it processes audio.
    plugin->dispatch(effMainsChanged, 0, 1);
    return plugin;
}

std::unique_ptr<VstPlugin> openWithFactoryBank()
{
    auto plugin = openSorrel();
    Bytes chunk = factoryBankChunk();
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value; a refused chunk still fails the test.
    EXPECT_EQ(plugin->dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data()), 1);
    return plugin;
}

class FactoryBank : public ::testing::Test {
protected:
    // Before any instance, so that none meets the real default files.
    DataFolders folders;
};

TEST_F(FactoryBank, LoadsAsAChunkAndSavesBackByteForByte)
{
    const Bytes chunk = factoryBankChunk();
    // The expected size of the shipped chunk, so any change to the bank file has to update this
    // number.
    ASSERT_EQ(chunk.size(), 268304u);
    auto plugin = openWithFactoryBank();
    // Saving right after loading must give back exactly the bytes that were loaded.
    EXPECT_EQ(bankChunkOf(*plugin), chunk);
    for (int program = 0; program < 32; ++program) {
        const std::string name = plugin->dispatchText(effGetProgramNameIndexed, program);
        EXPECT_FALSE(name.empty()) << program;
        EXPECT_NE(name, "Init Program") << program;
    }
}

TEST_F(FactoryBank, LoadsAsTheDefaultBankPerUserOrForAllUsers)
{
    const Bytes file = factoryBankFile();
    for (const std::string& folder : {folders.userFolder(), folders.systemFolder()}) {
        SCOPED_TRACE(folder);
        // The bank is written as Sorrel.fxb into each folder in turn and removed afterwards, so
        // the second pass finds only the file in the all-users folder.
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Sorrel.fxb", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        auto plugin = openSorrel();
        EXPECT_EQ(bankChunkOf(*plugin), factoryBankChunk());
        EXPECT_EQ(plugin->dispatchText(effGetProgramName), "Sub Bass");
        std::filesystem::remove(folder + "/Sorrel.fxb");
    }
}

struct Note {
    int start; // in eighths after a lead-in of one eighth, which the program change's mute takes
    int length;
    int key;
    int velocity;
};

constexpr Note kPhrase[] = {
    {0, 2, 48, 100}, {0, 2, 52, 100}, {0, 2, 55, 100}, {2, 1, 60, 90}, {3, 1, 62, 90},
    {4, 1, 63, 90},  {5, 1, 65, 90},  {6, 2, 67, 90},  {8, 4, 48, 100},
};
// 1378 frames (11025 / 8, truncated), so each note ends before the next starts and no note-off
// shares a frame with a note-on.
constexpr int kGap = kEighth / 8; // between a note's end and the next note

struct Heard {
    std::vector<float> left, right;
    int lastNoteOff = 0;
};

Heard playPhrase(VstPlugin& plugin)
{
    struct Event {
        int frame;
        int key;
        int velocity; // 0: note off
    };
    std::vector<Event> events;
    for (const Note& note : kPhrase) {
        // Worked example: the first chord note has start 0, so on = 11025 and off = 11025 + 2 *
        // 11025 - 1378 = 31672. The last note gives on = 99225 and off = 141947.
        const int on = (note.start + 1) * kEighth;
        events.push_back({on, note.key, note.velocity});
        events.push_back({on + note.length * kEighth - kGap, note.key, 0});
    }
    // A stable sort keeps the three chord note-ons at frame 11025 in their listed order, and
    // ordering by frame lets the block loop walk the list only once.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    Heard heard;
    heard.lastNoteOff = events.back().frame;
    // 141947 + 352800 + 44100 = 538847 frames, which the loop rounds up to 1053 blocks of 512. The
    // extra second lets a release that runs too long show up.
    const int total = heard.lastNoteOff + kLongestRelease + kSampleRate;
    std::vector<float> left(kBlock), right(kBlock);
    float* outputs[2] = {left.data(), right.data()};
    auto next = events.begin();
    for (int start = 0; start < total; start += kBlock) {
        MidiEventList list;
        // Takes every event whose frame falls in this block and passes its offset within the
        // block, from 0 to 511.
        for (; next != events.end() && next->frame < start + kBlock; ++next) {
            if (next->velocity > 0)
                list.addNoteOn(next->frame - start, 0, next->key, next->velocity);
            else
                list.addNoteOff(next->frame - start, 0, next->key);
        }
        // The events go in before the block is rendered, so they take effect inside that block.
        plugin.processEvents(list);
        plugin.processReplacing(outputs, kBlock);
        heard.left.insert(heard.left.end(), left.begin(), left.end());
        heard.right.insert(heard.right.end(), right.begin(), right.end());
    }
    return heard;
}

class FactoryProgram : public FactoryBank, public ::testing::WithParamInterface<int> {};

TEST_P(FactoryProgram, PlaysThePhraseCleanlyAndFallsSilent)
{
    auto plugin = openWithFactoryBank();
    plugin->dispatch(effSetProgram, 0, GetParam());
    SCOPED_TRACE(plugin->dispatchText(effGetProgramName));
    const Heard heard = playPhrase(*plugin);
    for (const std::vector<float>* channel : {&heard.left, &heard.right}) {
        double sum = 0.0, squares = 0.0, peak = 0.0;
        int lastSound = 0;
        for (std::size_t i = 0; i < channel->size(); ++i) {
            const double x = (*channel)[i];
            ASSERT_TRUE(std::isfinite(x)) << "frame " << i;
            sum += x;
            // RMS covers only the played part, up to the last note-off, while the DC check
            // averages the whole recording.
            if (static_cast<int>(i) < heard.lastNoteOff)
                squares += x * x;
            peak = std::max(peak, std::fabs(x));
            // Keeps the last frame at or above -90 dBFS, which marks where the release actually
            // ends.
            if (std::fabs(x) >= kSilence)
                lastSound = static_cast<int>(i);
        }
        const double rms = std::sqrt(squares / heard.lastNoteOff);
        EXPECT_LT(peak, 1.0) << "peak at or above 0 dBFS";
        EXPECT_GT(rms, 0.01) << "quieter than -40 dBFS RMS";
        EXPECT_LT(std::fabs(sum / static_cast<double>(channel->size())), 0.001) << "DC offset";
        // The tail must fall below kSilence within kLongestRelease of the last note-off.
        EXPECT_LT(lastSound, heard.lastNoteOff + kLongestRelease) << "the release does not end";
    }
}

// One test instance per program index, from 0 to 31.
INSTANTIATE_TEST_SUITE_P(All32, FactoryProgram, ::testing::Range(0, 32));

} // namespace
