/*
 * Builds VST program and bank files byte by byte, parses them with StateFile::parse and applies
 * them to test plug-ins. header writes the record start every file shares. The program helpers add
 * a count field, a zero-padded name and then a chunk or float values, and the bank helpers add
 * counts, a current program and reserved zeros before a chunk or whole program records. Parsing
 * tests check the kind, ID, chunk, names and values read back, and a table of broken files checks
 * that each is refused with a RenderError whose message holds a given phrase. The apply tests
 * check what applyTo sets on the plug-in and what it writes as warnings.
 */
#include "tools/render/StateFile.h"

#include "tools/render/RenderError.h"
#include "tests/tools/render/RenderTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace sorrel::render {
namespace {

using test::appendBigEndian;
using test::Bytes;
using ::testing::HasSubstr;

// Every name field is exactly this wide, and every bank has this many reserved bytes after its
// counts.
constexpr std::size_t kNameBytes = 28;
constexpr std::size_t kBankReservedBytes = 124;

// The common header of every record: 'CcnK', byte size, kind, version, ID, plug-in version.
Bytes header(const char* kind, std::uint32_t version, const char* id)
{
    Bytes bytes;
    appendBigEndian(bytes, static_cast<std::uint32_t>(fourCharCode("CcnK")));
    // The byte-size field is left 0, and the files in this test that should parse still parse with
    // it.
    appendBigEndian(bytes, 0);
    bytes.insert(bytes.end(), kind, kind + 4);
    appendBigEndian(bytes, version);
    bytes.insert(bytes.end(), id, id + 4);
    // The plug-in version field is fixed at 1 in every file built here.
    appendBigEndian(bytes, 1);
    return bytes;
}

void appendName(Bytes& bytes, const std::string& name)
{
    // A shorter name is padded with zeros: "Lead" gives 4 letters and 24 zero bytes.
    Bytes field(kNameBytes, 0);
    std::copy(name.begin(), name.end(), field.begin());
    bytes.insert(bytes.end(), field.begin(), field.end());
}

// The announced size is a separate argument so that withChunkSize can announce more bytes than
// actually follow.
void appendChunk(Bytes& bytes, const Bytes& chunk, std::uint32_t announced)
{
    appendBigEndian(bytes, announced);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
}

Bytes programChunkFile(const char* id, const Bytes& chunk)
{
    Bytes bytes = header("FPCh", 1, id);
    // The count field a values file uses for its parameter count is 0 here, since the chunk
    // carries the state.
    appendBigEndian(bytes, 0);
    appendName(bytes, "Lead");
    appendChunk(bytes, chunk, static_cast<std::uint32_t>(chunk.size()));
    return bytes;
}

Bytes bankPreamble(const char* kind, std::uint32_t version, const char* id, std::uint32_t programs,
                   std::uint32_t current)
{
    Bytes bytes = header(kind, version, id);
    appendBigEndian(bytes, programs);
    appendBigEndian(bytes, current);
    // Reserved bytes are all zero. With programs = 0 and current = 0, a chunk bank is header, two
    // zero words and these zeros.
    bytes.insert(bytes.end(), kBankReservedBytes, 0);
    return bytes;
}

Bytes bankChunkFile(const char* id, const Bytes& chunk)
{
    Bytes bytes = bankPreamble("FBCh", 2, id, 0, 0);
    appendChunk(bytes, chunk, static_cast<std::uint32_t>(chunk.size()));
    return bytes;
}

Bytes programValuesFile(const char* id, const std::string& name, const std::vector<float>& values)
{
    Bytes bytes = header("FxCk", 1, id);
    appendBigEndian(bytes, static_cast<std::uint32_t>(values.size()));
    appendName(bytes, name);
    for (const float value : values) {
        // Each float goes out as its IEEE bit pattern in big-endian order, so 0.25f is written as
        // 3E 80 00 00.
        appendBigEndian(bytes, std::bit_cast<std::uint32_t>(value));
    }
    return bytes;
}

Bytes bankValuesFile(std::uint32_t version, const char* id, const std::vector<Bytes>& programs, std::uint32_t current)
{
    // Each program is a complete values record with its own header, laid end to end after the
    // preamble.
    Bytes bytes = bankPreamble("FxBk", version, id, static_cast<std::uint32_t>(programs.size()), current);
    for (const Bytes& program : programs) {
        bytes.insert(bytes.end(), program.begin(), program.end());
    }
    return bytes;
}

// Holds a zero byte and 0xFF, so a reader that stopped at a zero or mishandled high bytes would
// not read it back equal.
const Bytes kChunk{'g', 'o', 'o', 'd', 0, 1, 2, 0xFF};

TEST(StateFile, ReadsProgramAndBankChunks)
{
    // The second argument says whether the caller gave the file as a bank, and it must match the
    // file's kind.
    const StateFile program = StateFile::parse(programChunkFile("ChSy", kChunk), false);
    EXPECT_EQ(program.kind(), StateKind::ProgramChunk);
    EXPECT_EQ(program.pluginId(), fourCharCode("ChSy"));
    EXPECT_EQ(program.chunk(), kChunk);

    const StateFile bank = StateFile::parse(bankChunkFile("ChSy", kChunk), true);
    EXPECT_EQ(bank.kind(), StateKind::BankChunk);
    EXPECT_EQ(bank.chunk(), kChunk);
}

TEST(StateFile, ReadsParameterValuesOfProgramsAndBanks)
{
    const StateFile program = StateFile::parse(programValuesFile("FkSy", "Warm", {0.25f, 1.0f}), false);
    EXPECT_EQ(program.kind(), StateKind::ProgramParameters);
    ASSERT_EQ(program.programs().size(), 1u);
    EXPECT_EQ(program.programs()[0].name, "Warm");
    EXPECT_EQ(program.programs()[0].values, (std::vector<float>{0.25f, 1.0f}));

    const std::vector<Bytes> programs{programValuesFile("FkSy", "A", {0.1f}), programValuesFile("FkSy", "B", {0.2f})};
    const StateFile bank = StateFile::parse(bankValuesFile(2, "FkSy", programs, 1), true);
    EXPECT_EQ(bank.kind(), StateKind::BankParameters);
    ASSERT_EQ(bank.programs().size(), 2u);
    EXPECT_EQ(bank.programs()[1].name, "B");
    EXPECT_EQ(bank.currentProgram(), 1);
    // Version 1 banks have no current program.
    EXPECT_EQ(StateFile::parse(bankValuesFile(1, "FkSy", programs, 1), true).currentProgram(), 0);
}

// name becomes the test name, bank is the flag given to parse, and message must appear somewhere
// in the error text.
struct BadStateFile {
    const char* name;
    Bytes bytes;
    bool bank;
    const char* message;
};

class StateFileRefuses : public ::testing::TestWithParam<BadStateFile> {};

TEST_P(StateFileRefuses, SayingWhy)
{
    try {
        StateFile::parse(GetParam().bytes, GetParam().bank);
        // Reached only if parse returns, which counts as a failure for every row.
        FAIL() << "parsed";
    } catch (const RenderError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// The chunk always has 4 bytes, so withChunkSize(100) gives "announces 100 bytes but 4 follow".
Bytes withChunkSize(std::uint32_t announced)
{
    Bytes bytes = header("FPCh", 1, "ChSy");
    appendBigEndian(bytes, 0);
    appendName(bytes, "");
    appendChunk(bytes, {1, 2, 3, 4}, announced);
    return bytes;
}

// Only ever used to shorten a built file to the given number of bytes.
Bytes cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// Worked cuts: the common header is 24 bytes, so 20 ends inside it. A values file has 24 + 4 + 28
// = 56 bytes before its values, so 58 ends inside the first of the two. The last lambda names each
// instance after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, StateFileRefuses,
    ::testing::Values(
        BadStateFile{"NotAStateFile", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, false, "not a VST program or bank file"},
        BadStateFile{"ProgramAsBank", programChunkFile("ChSy", kChunk), true, "give it with --fxp"},
        BadStateFile{"BankAsProgram", bankChunkFile("ChSy", kChunk), false, "give it with --bank"},
        BadStateFile{"UnknownKind", header("XyZw", 1, "ChSy"), false, "unknown kind of VST file 'XyZw'"},
        BadStateFile{"ChunkLongerThanFile", withChunkSize(100), false,
                     "truncated: the chunk announces 100 bytes but 4 follow"},
        BadStateFile{"CutHeader", cut(programChunkFile("ChSy", kChunk), 20), false,
                     "truncated: the file ends at byte 20, inside a header"},
        BadStateFile{"CutValues", cut(programValuesFile("FkSy", "", {0.5f, 0.5f}), 58), false,
                     "the program announces 2 parameters but the file ends at byte 58"},
        BadStateFile{"ValueAboveOne", programValuesFile("FkSy", "", {0.5f, 1.5f}), false,
                     "sets parameter 1 to 1.500000, outside 0 to 1"},
        BadStateFile{"ValueNotANumber", programValuesFile("FkSy", "", {std::nanf("")}), false, "outside 0 to 1"},
        BadStateFile{"ChunkInsideValueBank", bankValuesFile(2, "FkSy", {programChunkFile("FkSy", kChunk)}, 0), true,
                     "program 0 of the bank is a 'FPCh' record, not 'FxCk'"}),
    [](const auto& info) { return std::string(info.param.name); });

// warnings_ collects every warning applyTo writes during one test, so a test can check them after
// several applies.
class ApplyStateFile : public ::testing::Test {
protected:
    void apply(host::VstPlugin& plugin, const Bytes& bytes, bool bank)
    {
        StateFile::parse(bytes, bank).applyTo(plugin, warnings_);
    }

    // Returns the RenderError text, or "accepted" when the apply goes through.
    std::string refusal(host::VstPlugin& plugin, const Bytes& bytes, bool bank)
    {
        try {
            apply(plugin, bytes, bank);
        } catch (const RenderError& error) {
            return error.what();
        }
        return "accepted";
    }

    std::ostringstream warnings_;
};

TEST_F(ApplyStateFile, ChunksGoToTheChunkOpcodeWhichMayRefuseThem)
{
    host::VstPlugin plugin(CHUNK_SYNTH_PATH);
    apply(plugin, programChunkFile("ChSy", kChunk), false);
    apply(plugin, bankChunkFile("ChSy", kChunk), true);
    // The chunk test plug-in refuses the chunk "bad!" and an empty bank chunk, and applyTo reports
    // each as a RenderError.
    EXPECT_EQ(refusal(plugin, programChunkFile("ChSy", {'b', 'a', 'd', '!'}), false),
              "the plug-in refused the program chunk");
    EXPECT_EQ(refusal(plugin, bankChunkFile("ChSy", {}), true), "the plug-in refused the bank chunk");
    EXPECT_EQ(warnings_.str(), "");
}

TEST_F(ApplyStateFile, ChunkTakenWithAnAnswerOfZeroCountsAsLoaded)
{
    host::VstPlugin plugin(CHUNK_SYNTH_PATH);
    const Bytes chunk{'z', 'e', 'r', 'o', 7};
    // Both applies must pass: the second loads a chunk the plug-in already holds.
    apply(plugin, programChunkFile("ChSy", chunk), false);
    // Loading the same chunk again changes nothing, yet the plug-in holds it.
    apply(plugin, programChunkFile("ChSy", chunk), false);
    EXPECT_EQ(StateFile::parse(programChunkFile("ChSy", chunk), false).chunk(), chunk);
}

TEST_F(ApplyStateFile, ChunkForAnotherPluginIdIsHandedOverWithAWarning)
{
    host::VstPlugin plugin(CHUNK_SYNTH_PATH);
    apply(plugin, programChunkFile("Othr", kChunk), false);
    EXPECT_THAT(warnings_.str(), HasSubstr("the file is for plug-in ID 'Othr', this plug-in is 'ChSy'"));
}

TEST_F(ApplyStateFile, ParameterValuesAreSetProgramByProgram)
{
    host::VstPlugin plugin(FAKE_SYNTH_PATH);
    apply(plugin, programValuesFile("FkSy", "Warm", {0.25f, 0.75f}), false);
    EXPECT_EQ(plugin.getParameter(0), 0.25f);
    EXPECT_EQ(plugin.getParameter(1), 0.75f);

    const std::vector<Bytes> programs{programValuesFile("FkSy", "A", {0.1f}), programValuesFile("FkSy", "B", {0.2f})};
    apply(plugin, bankValuesFile(2, "FkSy", programs, 1), true);
    // The bank's current program, 1, is selected, and parameter 0 then carries program B's value.
    EXPECT_EQ(plugin.dispatch(effGetProgram), 1);
    EXPECT_EQ(plugin.getParameter(0), 0.2f);
}

TEST_F(ApplyStateFile, RefusesWhatThePluginCannotTake)
{
    host::VstPlugin plugin(FAKE_SYNTH_PATH);
    // The fake synth has no chunk flag, 3 parameters and 2 programs, so each call here breaks one
    // of those limits.
    EXPECT_EQ(refusal(plugin, programChunkFile("FkSy", kChunk), false),
              "the plug-in does not take chunks (no program-chunks flag), so it cannot load this file");
    // A wrong ID refuses a values file, while a chunk file with a wrong ID only draws a warning.
    EXPECT_EQ(refusal(plugin, programValuesFile("Othr", "", {0.5f}), false),
              "the file is for plug-in ID 'Othr', this plug-in is 'FkSy'");
    EXPECT_EQ(refusal(plugin, programValuesFile("FkSy", "", {0.5f, 0.5f, 0.5f, 0.5f}), false),
              "the file sets 4 parameters, the plug-in has 3");
    const Bytes program = programValuesFile("FkSy", "", {0.5f});
    EXPECT_EQ(refusal(plugin, bankValuesFile(2, "FkSy", {program, program, program}, 0), true),
              "the bank holds 3 programs, the plug-in has 2");
}

// A chunk amsynth hands out comes back in through a program file.
TEST_F(ApplyStateFile, AmsynthTakesBackItsOwnChunk)
{
    if (!std::filesystem::exists(AMSYNTH_PATH)) {
        GTEST_SKIP() << "amsynth is not installed (" << AMSYNTH_PATH << "); the Debian package amsynth provides it";
    }
    host::VstPlugin plugin(AMSYNTH_PATH);
    plugin.open(44100.0, 512);
    void* data = nullptr;
    // Index 1 asks for the current program's chunk rather than the bank's. The returned size is
    // the byte count at data.
    const VstIntPtr size = plugin.dispatch(effGetChunk, 1, 0, &data);
    ASSERT_GT(size, 0);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // The plug-in's own chunk, wrapped in a program file with its ID, must load without any
    // warning.
    apply(plugin, programChunkFile("amsy", Bytes(bytes, bytes + size)), false);
    EXPECT_EQ(warnings_.str(), "");
}

} // namespace
} // namespace sorrel::render
