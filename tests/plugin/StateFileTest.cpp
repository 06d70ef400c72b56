// Program and bank files, the remembered path and file-name proposal, and the
// default bank and controller map in the per-user and all-users folders.
#include "tests/plugin/InstrumentFixture.h"

#include "system/File.h"
#include "system/Utf8Path.h"
#include "plugin/records/BigEndian.h"
#include "plugin/records/ParameterIndices.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace sorrel;
using sorrel::test::InstrumentTest;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bankChunk(sorrel::vst2::Adapter& instrument)
{
    void* data = nullptr;
    const VstInt32 size = instrument.getChunk(&data, false);
    return Bytes(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

Bytes fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class StateFileTest : public InstrumentTest {
protected:
    std::string path(const char* name) const { return test::DataFolders::join(folders.base(), name); }

    // A bank whose program 0 is called name, saved from an instance of its own.
    Bytes bankFileNamed(const char* name)
    {
        auto source = make();
        source->instrument().programs().renameEditBuffer(name);
        source->instrument().programs().write(0);
        const std::string file = path("source.fxb");
        EXPECT_TRUE(source->instrument().stateFiles().save(file.c_str(), plugin::StateKind::Bank, plugin::Remember::No));
        return fileBytes(file);
    }
};

TEST_F(StateFileTest, BankAndProgramFilesHaveTheChunkFormats)
{
    char name[] = "Brass: \"Big\"";
    instrument->setProgramName(name);
    // The program first: it records the engine's chord memory into the edit buffer.
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("a.fxp").c_str(), plugin::StateKind::Program, plugin::Remember::No));
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("a.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::No));
    const Bytes bank = fileBytes(path("a.fxb"));
    const Bytes program = fileBytes(path("a.fxp"));
    ASSERT_EQ(bank.size(), 160u + 268304u);
    ASSERT_EQ(program.size(), 60u + 2048u);

    EXPECT_EQ(std::memcmp(bank.data(), "CcnK\0\0\0\0FBCh\0\0\0\1ZOBE\0\0\0\1", 24), 0);
    EXPECT_TRUE(std::all_of(bank.begin() + 24, bank.begin() + 156, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(readBigEndian(bank.data() + 156), 268304u);
    EXPECT_EQ(Bytes(bank.begin() + 160, bank.end()), bankChunk(*instrument));

    EXPECT_EQ(std::memcmp(program.data(), "CcnK\0\0\0\0FPCh\0\0\0\1ZOBE\0\0\0\1\0\0\0\0", 28), 0);
    EXPECT_EQ(std::memcmp(program.data() + 28, "Brass: \"Big\"\0\0\0\0\0", 17), 0);
    EXPECT_EQ(readBigEndian(program.data() + 56), 2048u);
    EXPECT_EQ(std::memcmp(program.data() + 60, &instrument->instrument().programs().editBuffer(), 2048), 0);
}

TEST_F(StateFileTest, FilesRoundTripExactly)
{
    instrument->setProgram(5);
    instrument->setParameter(kParamVcfCutoff, 0.3f);
    instrument->instrument().globals().set(0, 0.6f);
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("b.fxp").c_str(), plugin::StateKind::Program, plugin::Remember::Yes));
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("b.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::Yes));

    auto loaded = make();
    ASSERT_TRUE(loaded->instrument().stateFiles().load(path("b.fxb").c_str(), plugin::StateKind::Bank));
    EXPECT_EQ(bankChunk(*loaded), bankChunk(*instrument));
    EXPECT_EQ(loaded->getProgram(), 5);

    auto other = make();
    ASSERT_TRUE(other->instrument().stateFiles().load(path("b.fxp").c_str(), plugin::StateKind::Program));
    EXPECT_EQ(std::memcmp(&other->instrument().programs().editBuffer(), &instrument->instrument().programs().editBuffer(), 2048), 0);
}

TEST_F(StateFileTest, PathsBeyondAsciiSaveAndLoad)
{
    const std::string folder = path("\u00dcn\u00efcode \u266b");
    std::filesystem::create_directory(system::utf8Path(folder));
    const std::string bank = test::DataFolders::join(folder, "b\u00e4nk.fxb");
    instrument->setProgram(3);
    ASSERT_TRUE(instrument->instrument().stateFiles().save(bank.c_str(), plugin::StateKind::Bank, plugin::Remember::Yes));
    EXPECT_TRUE(std::filesystem::is_regular_file(system::utf8Path(bank)));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedBankPath(), bank);

    auto loaded = make();
    ASSERT_TRUE(loaded->instrument().stateFiles().load(bank.c_str(), plugin::StateKind::Bank));
    EXPECT_EQ(bankChunk(*loaded), bankChunk(*instrument));
}

TEST_F(StateFileTest, OnlyAcceptedIdsAndChunkFormatsAreRead)
{
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("c.fxp").c_str(), plugin::StateKind::Program, plugin::Remember::No));
    const Bytes good = fileBytes(path("c.fxp"));
    struct Case {
        const char* what;
        std::size_t at;
        const char* bytes;
        bool accepted;
    };
    const Case cases[] = {
        {"ZOBE", 16, "ZOBE", true},       {"wq3 ", 16, "wq3 ", true},      {"another id", 16, "ZOBF", false},
        {"lower case", 16, "zobe", false}, {"FxCk", 8, "FxCk", false},      {"FBCh", 8, "FBCh", false},
        {"CcnK", 0, "Ccnk", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes changed = good;
        std::memcpy(changed.data() + c.at, c.bytes, 4);
        auto fresh = make();
        const Bytes before = bankChunk(*fresh);
        EXPECT_EQ(fresh->instrument().stateFiles().readFromMemory(changed.data(), changed.size(), plugin::StateKind::Program, plugin::ReadMode::CheckOnly), c.accepted);
        EXPECT_EQ(bankChunk(*fresh), before);
        writeBytes(path("changed.fxp"), changed);
        EXPECT_EQ(fresh->instrument().stateFiles().load(path("changed.fxp").c_str(), plugin::StateKind::Program), c.accepted);
        EXPECT_EQ(fresh->instrument().programs().isEdited(), c.accepted);
    }
}

TEST_F(StateFileTest, FilesCutShortAreRefusedWithoutChange)
{
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("d.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::No));
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("d.fxp").c_str(), plugin::StateKind::Program, plugin::Remember::No));
    auto target = make();
    target->setProgram(2);
    const Bytes before = bankChunk(*target);
    for (const bool program : {true, false}) {
        const Bytes whole = fileBytes(path(program ? "d.fxp" : "d.fxb"));
        std::vector<std::size_t> lengths;
        for (std::size_t length = 0; length <= (program ? 60u : 160u); ++length)
            lengths.push_back(length);
        lengths.push_back(whole.size() - 1);
        const auto kind = program ? plugin::StateKind::Program : plugin::StateKind::Bank;
        for (const std::size_t length : lengths) {
            SCOPED_TRACE(length);
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
            writeBytes(path("cut"), cut);
            EXPECT_FALSE(target->instrument().stateFiles().load(path("cut").c_str(), kind));
            EXPECT_FALSE(target->instrument().stateFiles().readFromMemory(cut.data(), cut.size(), kind, plugin::ReadMode::Apply));
        }
    }
    EXPECT_EQ(bankChunk(*target), before);
    EXPECT_EQ(target->instrument().stateFiles().rememberedBankPath(), "");
    EXPECT_FALSE(target->instrument().stateFiles().load(path("missing.fxb").c_str(), plugin::StateKind::Bank));
    EXPECT_FALSE(target->instrument().stateFiles().readFromMemory(nullptr, 500, plugin::StateKind::Bank, plugin::ReadMode::Apply));
}

TEST_F(StateFileTest, HugeChunkSizesAreRefusedWithoutAllocatingThem)
{
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("e.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::No));
    Bytes file = fileBytes(path("e.fxb"));
    file[156] = 0x7f;
    EXPECT_FALSE(instrument->instrument().stateFiles().readFromMemory(file.data(), file.size(), plugin::StateKind::Bank, plugin::ReadMode::CheckOnly));
}

TEST_F(StateFileTest, BanksFromMemorySelectProgramZero)
{
    auto source = make();
    source->setProgram(4);
    ASSERT_TRUE(source->instrument().stateFiles().save(path("f.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::No));
    const Bytes file = fileBytes(path("f.fxb"));
    ASSERT_TRUE(instrument->instrument().stateFiles().readFromMemory(file.data(), file.size(), plugin::StateKind::Bank, plugin::ReadMode::Apply));
    EXPECT_EQ(instrument->getProgram(), 0);
}

TEST_F(StateFileTest, BankPathsAreRememberedAndProposed)
{
    char text[1100];
    instrument->instrument().stateFiles().suggestFileName(text, sizeof text, plugin::StateKind::Bank);
    EXPECT_STREQ(text, "");
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("g.fxb").c_str(), plugin::StateKind::Bank, plugin::Remember::No));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedBankPath(), "");
    ASSERT_TRUE(instrument->instrument().stateFiles().save(path("g.fxp").c_str(), plugin::StateKind::Program, plugin::Remember::Yes));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedBankPath(), "");
    ASSERT_TRUE(instrument->instrument().stateFiles().load(path("g.fxb").c_str(), plugin::StateKind::Bank));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedBankPath(), path("g.fxb"));
    instrument->instrument().stateFiles().suggestFileName(text, sizeof text, plugin::StateKind::Bank);
    EXPECT_EQ(std::string(text), path("g.fxb"));
    instrument->instrument().stateFiles().suggestFileName(text, 5, plugin::StateKind::Bank);
    EXPECT_EQ(std::string(text), path("g.fxb").substr(0, 4));
}

TEST_F(StateFileTest, ProgramFileNamesAvoidUnsafeCharacters)
{
    struct Case {
        const char* name;
        int length;
        const char* proposal;
    };
    const Case cases[] = {
        {"A/B: Lead?", 64, "Sorrel_A_B_ Lead_"},
        {"\"'*/:;<>?\\ok", 64, "Sorrel___________ok"},
        {"Twenty three characters", 64, "Sorrel_Twenty three cha"}, // the host name is 16 characters
        {"Pad", 8, "Sorrel_"},
    };
    for (const Case& c : cases) {
        instrument->instrument().programs().renameEditBuffer(c.name);
        char text[64];
        instrument->instrument().stateFiles().suggestFileName(text, c.length, plugin::StateKind::Program);
        EXPECT_STREQ(text, c.proposal) << c.name;
    }
}

TEST_F(StateFileTest, DataFoldersAreTheSystemsApplicationFolders)
{
    char text[1024];
    ASSERT_TRUE(instrument->instrument().stateFiles().dataFolder(text, sizeof text, plugin::Scope::PerUser));
    EXPECT_EQ(std::string(text), folders.userFolder());
    ASSERT_TRUE(instrument->instrument().stateFiles().defaultBankPath(text, sizeof text, plugin::Scope::PerUser));
    EXPECT_EQ(std::string(text), folders.userFile("Sorrel.fxb"));
    ASSERT_TRUE(instrument->instrument().stateFiles().defaultControllerMapPath(text, sizeof text, plugin::Scope::PerUser));
    EXPECT_EQ(std::string(text), folders.userFile("Sorrel.cmap"));
#ifndef _WIN32
    // No all-users file anywhere: the first entry of XDG_DATA_DIRS.
    ASSERT_TRUE(instrument->instrument().stateFiles().defaultBankPath(text, sizeof text, plugin::Scope::AllUsers));
    EXPECT_EQ(std::string(text), folders.base() + "/nowhere/VELTA/Sorrel/Sorrel.fxb");
#endif
    writeBytes(folders.systemFile("Sorrel.fxb"), {});
    ASSERT_TRUE(instrument->instrument().stateFiles().defaultBankPath(text, sizeof text, plugin::Scope::AllUsers));
    EXPECT_EQ(std::string(text), folders.systemFile("Sorrel.fxb"));

    const auto length = static_cast<VstInt32>(folders.userFolder().size());
    EXPECT_FALSE(instrument->instrument().stateFiles().dataFolder(text, length, plugin::Scope::PerUser));
    EXPECT_TRUE(instrument->instrument().stateFiles().dataFolder(text, length + 1, plugin::Scope::PerUser));
    // Looking up creates nothing.
    EXPECT_EQ(folders.files(), std::vector<std::string>{folders.systemFile("Sorrel.fxb")});
}

TEST_F(StateFileTest, DefaultBankPrefersThePerUserFileThenAllUsersThenFactory)
{
    const Bytes user = bankFileNamed("User Default");
    const Bytes system = bankFileNamed("System Default");
    const std::string userFile = folders.userFile("Sorrel.fxb");
    const std::string systemFile = folders.systemFile("Sorrel.fxb");
    struct Case {
        bool userFile;
        bool systemFile;
        const char* name;
    };
    const Case cases[] = {
        {false, false, "Init Program"},
        {false, true, "System Default"},
        {true, true, "User Default"},
        {true, false, "User Default"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(userFile);
        std::filesystem::remove(systemFile);
        if (c.userFile)
            writeBytes(userFile, user);
        if (c.systemFile)
            writeBytes(systemFile, system);
        auto fresh = make();
        EXPECT_EQ(fresh->instrument().programs().editBuffer().name(), c.name) << c.userFile << c.systemFile;
    }
    // A damaged per-user file falls back to the all-users one.
    writeBytes(userFile, Bytes(user.begin(), user.begin() + 1000));
    writeBytes(systemFile, system);
    EXPECT_EQ(make()->instrument().programs().editBuffer().name(), "System Default");
}

TEST_F(StateFileTest, SavedDefaultsAreLoadedByTheNextInstance)
{
    instrument->setProgram(0);
    instrument->instrument().programs().renameEditBuffer("Saved Default");
    instrument->setParameter(kParamVcfCutoff, 0.2f);
    instrument->instrument().controllers().assign(7, 30);
    instrument->instrument().globals().set(0, 0.25f);
    ASSERT_TRUE(instrument->instrument().stateFiles().saveDefaultBank());
    instrument->instrument().controllers().assign(8, 31);
    ASSERT_TRUE(instrument->instrument().stateFiles().saveDefaultControllerMap());
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedBankPath(), "");
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedControllerMapPath(), "");

    auto next = make();
    // Saved with program 0 current: the saved edit buffer stays, edits included.
    EXPECT_EQ(next->instrument().programs().editBuffer().name(), "Saved Default");
    EXPECT_FLOAT_EQ(next->getParameter(kParamVcfCutoff), 0.2f);
    EXPECT_TRUE(next->instrument().programs().isEdited());
    EXPECT_EQ(next->instrument().controllers().parameterFor(30), 7);
    EXPECT_EQ(next->instrument().controllers().parameterFor(31), 8); // from the map file, read after the bank
    EXPECT_FLOAT_EQ(next->instrument().globals().value(0), 0.25f);
    EXPECT_FLOAT_EQ(next->instrument().engine()->settings().masterTune, instrument->instrument().engine()->settings().masterTune);

    std::vector<std::string> files = folders.files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{folders.userFile("Sorrel.cmap"),
                                               folders.userFile("Sorrel.fxb")}));
}

TEST_F(StateFileTest, AllUsersControllerMapIsUsedWithoutAPerUserOne)
{
    instrument->instrument().controllers().assign(9, 40);
    std::filesystem::create_directories(folders.systemFolder());
    ASSERT_TRUE(instrument->instrument().stateFiles().saveControllerMap((folders.systemFile("Sorrel.cmap")).c_str(), plugin::Remember::No));
    EXPECT_EQ(make()->instrument().controllers().parameterFor(40), 9);
}

TEST_F(StateFileTest, DefaultsSavedWithAnotherProgramCurrentStartAtProgramZero)
{
    instrument->setProgram(6);
    ASSERT_TRUE(instrument->instrument().stateFiles().saveDefaultBank());
    auto next = make();
    EXPECT_EQ(next->getProgram(), 0);
    EXPECT_FALSE(next->instrument().programs().isEdited());
}

} // namespace
