// Files, folder creation and the XDG data folders.
#include "tests/support/DataFolders.h"
#include "toolkit/platform/posix/File.h"
#include "toolkit/platform/posix/SpecialFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using sorrel::test::DataFolders;

namespace {

// A closed File refuses every call: close returns false, and read and write report zero bytes.
// Open also fails for a read of a file not yet written and for kBinary alone, which gives no
// direction.
TEST(File, ModesReadWriteSeekAndTell)
{
    DataFolders folders;
    const std::string path = folders.base() + "/file.bin";
    sorrel::toolkit::posix::File file;
    EXPECT_FALSE(file.isOpen());
    EXPECT_FALSE(file.close());
    char byte = 0;
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_FALSE(file.open(path.c_str(), sorrel::toolkit::posix::File::kBinaryRead)); // missing
    EXPECT_FALSE(file.open(path.c_str(), sorrel::toolkit::posix::File::kBinary));     // no direction

    // A write-mode open creates the file. Tell after six bytes reports 6.
    ASSERT_TRUE(file.open(path.c_str(), sorrel::toolkit::posix::File::kBinaryWrite));
    EXPECT_EQ(file.write("abcdef", 6), 6u);
    std::int64_t position = -1;
    ASSERT_TRUE(file.tell(position));
    EXPECT_EQ(position, 6);
    ASSERT_TRUE(file.close());

    // Reopening with kBinary | kReadWrite keeps the six bytes written above, as the reads below
    // show.
    ASSERT_TRUE(file.open(path.c_str(), sorrel::toolkit::posix::File::kBinary | sorrel::toolkit::posix::File::kReadWrite));
    // On a 6-byte file, -2 from the end puts the position at 4, so the next two bytes are "ef".
    ASSERT_TRUE(file.seek(-2, sorrel::toolkit::posix::File::kFromEnd));
    // The third byte stays zero so that EXPECT_STREQ sees a terminated two-character string.
    char two[3] = {};
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_STREQ(two, "ef");
    // Seeking 1 from the start and then 1 from the current position lands on offset 2, so the read
    // gives "cd". The read after that gives "ef" and reaches 6, and the next read returns 0.
    ASSERT_TRUE(file.seek(1, sorrel::toolkit::posix::File::kFromStart));
    ASSERT_TRUE(file.seek(1, sorrel::toolkit::posix::File::kFromCurrent));
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_STREQ(two, "cd");
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_EQ(file.read(two, 2), 0u); // at the end

    std::int64_t size = 0;
    // getFileSize reports the byte count of a regular file only. It fails on a folder and on a
    // path that does not exist.
    EXPECT_TRUE(sorrel::toolkit::posix::File::getFileSize(path.c_str(), size));
    EXPECT_EQ(size, 6);
    EXPECT_FALSE(sorrel::toolkit::posix::File::getFileSize(folders.base().c_str(), size)); // a folder
    EXPECT_FALSE(sorrel::toolkit::posix::File::getFileSize((folders.base() + "/none").c_str(), size));
}

// createDirectories makes all three missing levels of a/b/c in one call. It succeeds again on the
// existing path with a trailing slash. It fails when a regular file sits in the path, on an empty
// path, and on a 5000-character name.
TEST(File, CreateDirectoriesMakesEveryParent)
{
    DataFolders folders;
    const std::string deep = folders.base() + "/a/b/c";
    EXPECT_TRUE(sorrel::toolkit::posix::File::createDirectories(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(sorrel::toolkit::posix::File::createDirectories((deep + "/").c_str())); // exists already
    sorrel::toolkit::posix::File file;
    // kWrite creates the empty file f, which later blocks the making of f/g.
    ASSERT_TRUE(file.open((deep + "/f").c_str(), sorrel::toolkit::posix::File::kWrite));
    file.close();
    EXPECT_FALSE(sorrel::toolkit::posix::File::createDirectories((deep + "/f/g").c_str())); // a file in the way
    EXPECT_FALSE(sorrel::toolkit::posix::File::createDirectories(""));
    EXPECT_FALSE(sorrel::toolkit::posix::File::createDirectories(std::string(5000, 'x').c_str()));
}

// With the last argument true, the result is the user data folder plus the subfolder and file
// name. With false, the result lies in a system data folder. Before any file exists it is
// base/nowhere/V/S. Once f.x exists under base/system/V/S, it is the path of that file.
TEST(SpecialFolder, FollowsTheXdgVariables)
{
    DataFolders folders;
    char text[512];
    ASSERT_TRUE(sorrel::toolkit::posix::getSpecialFolderPath(text, sizeof text, "V/S", "f.x", true));
    EXPECT_EQ(std::string(text), folders.base() + "/user/V/S/f.x");
    ASSERT_TRUE(sorrel::toolkit::posix::getSpecialFolderPath(text, sizeof text, "V/S", nullptr, false));
    EXPECT_EQ(std::string(text), folders.base() + "/nowhere/V/S");
    std::filesystem::create_directories(folders.base() + "/system/V/S");
    sorrel::toolkit::posix::File file;
    ASSERT_TRUE(file.open((folders.base() + "/system/V/S/f.x").c_str(), sorrel::toolkit::posix::File::kWrite));
    file.close();
    ASSERT_TRUE(sorrel::toolkit::posix::getSpecialFolderPath(text, sizeof text, "V/S", "f.x", false));
    EXPECT_EQ(std::string(text), folders.base() + "/system/V/S/f.x");

    const std::string expected = folders.base() + "/user/V/S";
    // expected.size() excludes the terminator, so a buffer of exactly that size is refused. One
    // more byte is enough, so the size must count the trailing null.
    EXPECT_FALSE(sorrel::toolkit::posix::getSpecialFolderPath(text, expected.size(), "V/S", nullptr, true));
    EXPECT_TRUE(sorrel::toolkit::posix::getSpecialFolderPath(text, expected.size() + 1, "V/S", nullptr, true));

    // Relative values do not count: the defaults apply.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    // Neither the relative entry nor the empty entry after the colon counts as a system folder.
    setenv("XDG_DATA_DIRS", "relative:", 1);
    // With XDG_DATA_HOME ignored, the user folder is built as HOME/.local/share.
    setenv("HOME", "/home/someone", 1);
    ASSERT_TRUE(sorrel::toolkit::posix::getSpecialFolderPath(text, sizeof text, "V", nullptr, true));
    EXPECT_EQ(std::string(text), "/home/someone/.local/share/V");
    // While XDG_DATA_DIRS holds only ignored entries, the system lookup fails rather than falling
    // back.
    EXPECT_FALSE(sorrel::toolkit::posix::getSpecialFolderPath(text, sizeof text, "V", nullptr, false));
    unsetenv("XDG_DATA_DIRS");
    // Once the variable is unset, the default system list applies, and the first path returned is
    // /usr/local/share/V.
    ASSERT_TRUE(sorrel::toolkit::posix::getSpecialFolderPath(text, sizeof text, "V", nullptr, false));
    EXPECT_EQ(std::string(text), "/usr/local/share/V");
}

} // namespace
