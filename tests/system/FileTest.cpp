// Files and folder creation, with names outside ASCII.
#include "system/File.h"
#include "tests/support/TempPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using sorrel::system::File;

namespace {

// A fresh folder of this process for the life of the object.
class TemporaryFolder {
public:
    // Each process gets its own folder through uniqueTempPath, so cases that CTest runs side by
    // side never share files; create_directories makes any missing parents.
    TemporaryFolder() : path_(sorrel::test::uniqueTempPath("files")) { std::filesystem::create_directories(path_); }
    ~TemporaryFolder()
    {
        // The error_code overload keeps remove_all from throwing out of a destructor when removal
        // fails.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& base() const { return path_; }

private:
    std::string path_;
};

TEST(File, ModesReadWriteSeekAndTell)
{
    TemporaryFolder folders;
    const std::string path = folders.base() + "/file.bin";
    // A File that was never opened refuses everything: close returns false, and read and write
    // move 0 bytes.
    File file;
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.close());
    char byte = 0;
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
    // Reading a file that doesn't exist yet fails, and kBinary alone names no direction, so that
    // open is refused too.
    EXPECT_FALSE(file.open(path.c_str(), File::kBinaryRead)); // missing
    EXPECT_FALSE(file.open(path.c_str(), File::kBinary));     // no direction

    ASSERT_TRUE(file.open(path.c_str(), File::kBinaryWrite));
    EXPECT_EQ(file.write("abcdef", 6), 6u);
    // Starts at -1 so the check shows that tell really stored 6.
    std::int64_t position = -1;
    ASSERT_TRUE(file.tell(position));
    EXPECT_EQ(position, 6);
    ASSERT_TRUE(file.close());

    // Reopened for both directions; the six bytes are still there, so seeking -2 from the end
    // lands on 'e'.
    ASSERT_TRUE(file.open(path.c_str(), File::kBinary | File::kReadWrite));
    ASSERT_TRUE(file.seek(-2, File::kFromEnd));
    // Three chars with a zero third, so EXPECT_STREQ always sees a terminated two-letter string.
    char two[3] = {};
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_STREQ(two, "ef");
    // 1 from the start plus 1 from the current position is offset 2, the 'c'. After "cd" and "ef"
    // the position is 6, the end, so the last read gives 0.
    ASSERT_TRUE(file.seek(1, File::kFromStart));
    ASSERT_TRUE(file.seek(1, File::kFromCurrent));
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_STREQ(two, "cd");
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_EQ(file.read(two, 2), 0u); // at the end

    std::int64_t size = 0;
    EXPECT_TRUE(File::getFileSize(path.c_str(), size));
    EXPECT_EQ(size, 6);
    // getFileSize answers only for regular files: a folder and a missing path both return false.
    EXPECT_FALSE(File::getFileSize(folders.base().c_str(), size)); // a folder
    EXPECT_FALSE(File::getFileSize((folders.base() + "/none").c_str(), size));
}

TEST(File, CreateDirectoriesMakesEveryParent)
{
    TemporaryFolder folders;
    const std::string deep = folders.base() + "/a/b/c";
    EXPECT_TRUE(File::createDirectories(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // A trailing slash on a folder that already exists still counts as success.
    EXPECT_TRUE(File::createDirectories((deep + "/").c_str())); // exists already
    File file;
    ASSERT_TRUE(file.open((deep + "/f").c_str(), File::kWrite));
    file.close();
    // Fails because f is a regular file and can't be a parent; the empty path and a 5000-character
    // name are refused as well.
    EXPECT_FALSE(File::createDirectories((deep + "/f/g").c_str())); // a file in the way
    EXPECT_FALSE(File::createDirectories(""));
    EXPECT_FALSE(File::createDirectories(std::string(5000, 'x').c_str()));
}

TEST(File, NamesOutsideAsciiOpenAndMakeFolders)
{
    TemporaryFolder folders;
    // The escapes put UTF-8 bytes into the std::string, and these bytes are what File receives as
    // the path.
    const std::string folder = folders.base() + "/Kl\u00e4nge \u00df/\u65e5\u672c \u2603";
    ASSERT_TRUE(File::createDirectories(folder.c_str()));
    const std::string path = folder + "/B\u00e4sse \u00e9t\u00e9.fxb";
    File file;
    ASSERT_TRUE(file.open(path.c_str(), File::kBinaryWrite));
    EXPECT_EQ(file.write("\x01\x02\x03", 3), 3u);
    ASSERT_TRUE(file.close());

    // The name on disk is the one given, not a code-page approximation of it.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::u8path(path)));
    std::int64_t size = 0;
    EXPECT_TRUE(File::getFileSize(path.c_str(), size));
    EXPECT_EQ(size, 3);
    ASSERT_TRUE(file.open(path.c_str(), File::kBinaryRead));
    char bytes[4] = {};
    // Asks for 4 bytes of a 3-byte file; the read stops at the end and reports 3.
    EXPECT_EQ(file.read(bytes, sizeof bytes), 3u);
    EXPECT_EQ(bytes[2], 3);
}

} // namespace
