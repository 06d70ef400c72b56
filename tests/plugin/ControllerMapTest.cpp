// The controller map: factory table, learning, and the .cmap file.
#include "tests/plugin/InstrumentFixture.h"
#include "tests/support/TempPath.h"

#include "plugin/records/ControllerMapFile.h"
#include "system/File.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace sorrel;
using sorrel::test::InstrumentTest;

namespace {

// temporaryFile calls this twice, once to write and once to read, and relies on both calls naming
// the same file.
std::string temporaryPath() { return sorrel::test::uniqueTempPath("map-test.cmap"); }

// An open file holding these bytes, read from its start.
std::unique_ptr<sorrel::system::File> temporaryFile(const std::vector<std::uint8_t>& bytes)
{
    auto file = std::make_unique<sorrel::system::File>();
    // The file is written and closed first, then reopened for reading, so reads start at offset 0
    // with all bytes on disk.
    EXPECT_TRUE(file->open(temporaryPath().c_str(), sorrel::system::File::kBinaryWrite));
    file->write(bytes.data(), bytes.size());
    file->close();
    EXPECT_TRUE(file->open(temporaryPath().c_str(), sorrel::system::File::kBinaryRead));
    return file;
}

// Writes value as four bytes at offset at, most significant first when bigEndian, else least
// significant first; 152 big-endian gives 0, 0, 0, 152.
void putField(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, bool bigEndian)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (bigEndian ? 24 - 8 * i : 8 * i));
}

// A file that maps controller 30 to parameter 7 and nothing else.
std::vector<std::uint8_t> mapFile(bool bigEndian, std::uint32_t version = 0x01030000, std::uint32_t id = 0x5A4F4245)
{
    // The file is 160 bytes. Header fields sit at offsets 0, 4, 8, 16 and 20, with the version at
    // both 8 and 20. The 96 map bytes from offset 32 hold 255 except entry 30, which holds 7.
    std::vector<std::uint8_t> bytes(160, 0);
    putField(bytes, 0, 0x636D6170, bigEndian);
    putField(bytes, 4, 152, bigEndian);
    putField(bytes, 8, version, bigEndian);
    putField(bytes, 16, id, bigEndian);
    putField(bytes, 20, version, bigEndian);
    std::memset(bytes.data() + 32, 255, 96);
    bytes[32 + 30] = 7;
    return bytes;
}

} // namespace

TEST_F(InstrumentTest, FactoryMap)
{
    // Pairs of parameter and factory controller. Parameters 31 and 96 have none (-1).
    const std::pair<int, int> samples[] = {{0, 7}, {49, 10}, {7, 74}, {13, 88}, {29, 93}, {31, -1}, {96, -1}};
    for (auto [parameter, controller] : samples)
        EXPECT_EQ(instrument->instrument().controllers().controllerFor(parameter), controller) << parameter;
    // parameterFor is the reverse lookup; controllers 1 and 96 map to no parameter.
    EXPECT_EQ(instrument->instrument().controllers().parameterFor(74), 7);
    EXPECT_EQ(instrument->instrument().controllers().parameterFor(1), -1);
    EXPECT_EQ(instrument->instrument().controllers().parameterFor(96), -1);
}

TEST_F(InstrumentTest, LearningMovesAnAssignment)
{
    instrument->instrument().controllers().assign(8, 74); // Resonance to the cutoff controller
    EXPECT_EQ(instrument->instrument().controllers().parameterFor(74), 8);
    EXPECT_EQ(instrument->instrument().controllers().parameterFor(71), -1);
    EXPECT_EQ(instrument->instrument().controllers().controllerFor(7), -1);
    editorTick();
    // The editor hears three updates in order: parameter 7 loses its controller (255), parameter 8
    // loses its old one, then parameter 8 gets 74.
    EXPECT_EQ(editor.entries, (std::vector<std::string>{"assigned 7 255", "assigned 8 255", "assigned 8 74"}));

    // A controller outside the map only removes the parameter's assignment.
    instrument->instrument().controllers().assign(8, 120);
    EXPECT_EQ(instrument->instrument().controllers().controllerFor(8), -1);
    // A parameter outside the table frees controller 74 without taking it.
    instrument->instrument().controllers().assign(96, 74);
    EXPECT_EQ(instrument->instrument().controllers().parameterFor(74), -1);

    instrument->instrument().controllers().setParameterFor(40, 0); // moves Volume from 7 to 40
    EXPECT_EQ(instrument->instrument().controllers().controllerFor(0), 40);
    // A parameter number beyond the table stores 255 in the map entry, which is indexed by
    // controller, so controller 40 maps to nothing.
    instrument->instrument().controllers().setParameterFor(40, 200);
    EXPECT_EQ(instrument->instrument().programs().globalBlock().controllerMap[40], 255);
}

TEST_F(InstrumentTest, ControllerMapFileRoundTrip)
{
    instrument->instrument().controllers().assign(8, 30);
    sorrel::system::File file;
    ASSERT_TRUE(file.open(temporaryPath().c_str(), sorrel::system::File::kBinaryWrite));
    // The writer must leave exactly 160 bytes, the length the reader requires.
    ASSERT_TRUE(instrument->instrument().controllers().write(file));
    std::int64_t position = 0;
    ASSERT_TRUE(file.tell(position));
    ASSERT_EQ(position, 160);
    ASSERT_TRUE(file.close());

    std::vector<std::uint8_t> written(160);
    ASSERT_TRUE(file.open(temporaryPath().c_str(), sorrel::system::File::kBinaryRead));
    ASSERT_EQ(file.read(written.data(), 160), 160u);
    // The first 24 bytes must equal this literal exactly. Any change to the writer's field order,
    // byte order or values breaks the check.
    EXPECT_EQ(std::memcmp(written.data(), "cmap\0\0\0\x98\x01\x03\0\0\0\0\0\0ZOBE\x01\x03\0\0", 24), 0);

    const GlobalBlock saved = instrument->instrument().programs().globalBlock();
    auto other = make();
    // After the 160-byte read the handle sits at the end, so it is rewound before the second
    // instance reads it.
    ASSERT_TRUE(file.seek(0, sorrel::system::File::kFromStart));
    ASSERT_TRUE(other->instrument().controllers().read(file, plugin::ReadMode::Apply));
    EXPECT_EQ(std::memcmp(other->instrument().programs().globalBlock().controllerMap, saved.controllerMap, 96), 0);
}

TEST_F(InstrumentTest, ControllerMapFilesAreCheckedBeforeUse)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    };
    // Each broken variant spoils one check: one byte short, a changed first magic byte, or the
    // size field's low big-endian byte set to 151.
    std::vector<std::uint8_t> shortFile = mapFile(true);
    shortFile.pop_back();
    std::vector<std::uint8_t> wrongMagic = mapFile(true);
    wrongMagic[0] = 'C';
    std::vector<std::uint8_t> wrongSize = mapFile(true);
    wrongSize[7] = 151;
    const Case cases[] = {
        {"159 bytes", shortFile, false},
        {"wrong magic", wrongMagic, false},
        {"wrong size", wrongSize, false},
        {"unknown id", mapFile(true, 0x01030000, 0x41424344), false},
        {"current file", mapFile(true), true},
        {"older little-endian file", mapFile(false, 0x01020100), true},
        {"little-endian file with an accepted id", mapFile(false, 0x01000000, 0x77713320), true},
    };
    // CheckOnly must leave the global block byte-identical. Apply either installs the file's map
    // (controller 30 to parameter 7, factory controller 74 freed) or, when refused, leaves 74
    // mapped to 7.
    for (const Case& c : cases) {
        auto fresh = make();
        const GlobalBlock before = fresh->instrument().programs().globalBlock();
        EXPECT_EQ(fresh->instrument().controllers().read(*temporaryFile(c.bytes), plugin::ReadMode::CheckOnly), c.accepted) << c.what;
        EXPECT_EQ(std::memcmp(&fresh->instrument().programs().globalBlock(), &before, sizeof before), 0) << c.what;
        EXPECT_EQ(fresh->instrument().controllers().read(*temporaryFile(c.bytes), plugin::ReadMode::Apply), c.accepted) << c.what;
        EXPECT_EQ(fresh->instrument().controllers().parameterFor(30), c.accepted ? 7 : -1) << c.what;
        EXPECT_EQ(fresh->instrument().controllers().parameterFor(74), c.accepted ? -1 : 7) << c.what;
    }
}

TEST_F(InstrumentTest, SavingRemembersThePathOnRequest)
{
    const std::string path = sorrel::test::uniqueTempPath("test.cmap");
    // Remember::No saves without recording the path. Remember::Yes records it, and a failed save
    // with Yes keeps the path recorded before.
    ASSERT_TRUE(instrument->instrument().stateFiles().saveControllerMap(path.c_str(), plugin::Remember::No));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedControllerMapPath(), "");
    ASSERT_TRUE(instrument->instrument().stateFiles().saveControllerMap(path.c_str(), plugin::Remember::Yes));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedControllerMapPath(), path);
    EXPECT_FALSE(instrument->instrument().stateFiles().saveControllerMap("/nonexistent-folder/x.cmap", plugin::Remember::Yes));
    EXPECT_EQ(instrument->instrument().stateFiles().rememberedControllerMapPath(), path);
    // The saved file is removed so repeated runs start clean.
    std::remove(path.c_str());
}
