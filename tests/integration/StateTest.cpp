// Host chunks and default files through the module, as a host meets them.
#include "tests/support/DataFolders.h"
#include "tests/support/SorrelModule.h"
#include "plugin/records/StateFileHeader.h"
#include "plugin/records/ParameterIndices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>



namespace {
using Bytes = std::vector<std::uint8_t>;
using sorrel::host::MidiEventList;
using sorrel::host::VstPlugin;
using sorrel::kParamVcfCutoff;
using sorrel::test::DataFolders;
using sorrel::test::loadSorrel;

// Every test of this program meets empty data folders, never the real default files.
struct IsolatedDataFolders : ::testing::Environment {
    void SetUp() override { folders = std::make_unique<DataFolders>(); }
    void TearDown() override { folders.reset(); }
    std::unique_ptr<DataFolders> folders;
};
// Registered during static initialization; gtest takes ownership of the environment.
[[maybe_unused]] const auto* const isolated = ::testing::AddGlobalTestEnvironment(new IsolatedDataFolders);

// `program` chooses index 1, the current program's chunk, or index 0, the whole bank. The bytes
// are copied out of memory the plugin owns.
Bytes chunkOf(VstPlugin& plugin, bool program)
{
    void* data = nullptr;
    const auto size = plugin.dispatch(effGetChunk, program ? 1 : 0, 0, &data);
    return Bytes(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// Takes `bytes` by value so the caller's vector is never touched. Returns 1 when the plugin
// accepts the chunk and 0 when it refuses it.
VstIntPtr give(VstPlugin& plugin, Bytes bytes, bool program)
{
    return plugin.dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

// A short phrase after a restart of the engine, left channel then right.
std::vector<float> renderPhrase(VstPlugin& plugin)
{
    // Turning the engine off and on gives both instances the same starting point, whatever they
    // rendered before.
    plugin.dispatch(effMainsChanged, 0, 0);
    plugin.dispatch(effMainsChanged, 0, 1);
    // Each block appends 512 left samples, then 512 right ones; 40 blocks give 40960 values.
    std::vector<float> left(512), right(512), rendered;
    float* outputs[2] = {left.data(), right.data()};
    for (int block = 0; block < 40; ++block) {
        MidiEventList events;
        // Two notes start at frames 10 and 30 of block 2; note 60 is released at the start of
        // block 20.
        if (block == 2) {
            events.addNoteOn(10, 0, 60, 100);
            events.addNoteOn(30, 0, 64, 90);
        }
        if (block == 20)
            events.addNoteOff(0, 0, 60);
        plugin.processEvents(events);
        plugin.processReplacing(outputs, 512);
        rendered.insert(rendered.end(), left.begin(), left.end());
        rendered.insert(rendered.end(), right.begin(), right.end());
    }
    return rendered;
}

std::unique_ptr<VstPlugin> openSorrel()
{
    auto plugin = loadSorrel();
    plugin->open(44100.0, 512);
    return plugin;
}

TEST(State, BankChunkRoundTripIsExactAndSoundsAlike)
{
    auto source = openSorrel();
    source->dispatch(effSetProgram, 0, 2);
    // Four parameters are changed after selecting program 2, so the saved bank differs from a
    // fresh one.
    for (int index : {7, 8, 24, 27})
        source->setParameter(index, 0.3f);
    const Bytes saved = chunkOf(*source, false);
    // The bank chunk always has this size; the refusal test below reuses it for its all-0xFF case.
    ASSERT_EQ(saved.size(), 268304u);

    auto loaded = openSorrel();
    ASSERT_EQ(give(*loaded, saved, false), 1);
    EXPECT_EQ(chunkOf(*loaded, false), saved);
    EXPECT_EQ(loaded->dispatch(effGetProgram), 2);
    // All 96 parameter indices must match exactly.
    for (int index = 0; index < 96; ++index)
        EXPECT_EQ(loaded->getParameter(index), source->getParameter(index)) << index;
    const std::vector<float> phrase = renderPhrase(*source);
    EXPECT_GT(*std::max_element(phrase.begin(), phrase.end()), 0.001f);
    // The restored instance must render the same phrase sample for sample.
    EXPECT_EQ(renderPhrase(*loaded), phrase);
}

TEST(State, ProgramChunkRoundTrip)
{
    auto source = openSorrel();
    source->setParameter(kParamVcfCutoff, 0.61f);
    const Bytes program = chunkOf(*source, true);
    ASSERT_EQ(program.size(), 2048u);
    auto loaded = openSorrel();
    ASSERT_EQ(give(*loaded, program, true), 1);
    EXPECT_EQ(chunkOf(*loaded, true), program);
}

TEST(State, BadChunksAreRefused)
{
    auto plugin = openSorrel();
    const Bytes before = chunkOf(*plugin, false);
    // A 5000-byte buffer of 0x5A with a fixed 16-byte header copied over its start.
    Bytes flagged(5000, 0x5A);
    std::copy_n("bolg\xf8\x07\0\0\0\0\3\1\2\0\0\0", 16, flagged.begin());
    // A single zero byte, a bank-sized run of 0xFF and the flagged buffer are each refused with 0.
    for (const Bytes& bad : {Bytes{0}, Bytes(268304, 0xFF), flagged})
        EXPECT_EQ(give(*plugin, bad, false), 0);
    // A null pointer with a plausible size is refused too. After all four refusals the bank is
    // exactly as it was.
    EXPECT_EQ(plugin->dispatch(effSetChunk, 0, 268304, nullptr), 0);
    EXPECT_EQ(chunkOf(*plugin, false), before);
}

TEST(State, ANewInstanceLoadsTheDefaultBank)
{
    // The test needs `XDG_DATA_HOME`; the default bank is written beneath it.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    const std::filesystem::path folder = std::filesystem::path(dataHome) / "VELTA" / "Sorrel";

    auto source = openSorrel();
    char name[] = "From Default";
    source->dispatch(effSetProgramName, 0, 0, name);
    void* data = nullptr;
    const auto size = source->dispatch(effGetChunk, 0, 0, &data);
    // The file is the header that `StateFileHeader::build` makes for a bank, with the plugin's
    // unique ID and the chunk size, followed by the chunk bytes.
    Bytes file = sorrel::StateFileHeader::build(false, source->effect().uniqueID, nullptr, static_cast<std::uint32_t>(size));
    file.insert(file.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Sorrel.fxb", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    // An instance opened while the file exists starts with its program name. Once the folder is
    // removed, the next instance starts with "Init Program".
    auto next = openSorrel();
    EXPECT_EQ(next->dispatchText(effGetProgramName), "From Default");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(openSorrel()->dispatchText(effGetProgramName), "Init Program");
}

} // namespace
