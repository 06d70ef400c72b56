// Files, folder creation and the XDG data folders.
#include "tests/support/DataFolders.h"
#include "toolkit/platform/posix/MoxFile.h"
#include "toolkit/platform/posix/MoxSpecialFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using sorrel::test::DataFolders;

namespace {

TEST(MoxFile, ModesReadWriteSeekAndTell)
{
    DataFolders folders;
    const std::string path = folders.base() + "/file.bin";
    CMoxFile file;
    EXPECT_FALSE(file.IsOpen());
    // Close on a file that was never opened reports failure, and reads and writes on it move no
    // bytes.
    EXPECT_FALSE(file.Close());
    char byte = 0;
    EXPECT_EQ(file.read(&byte, 1), 0u);
    EXPECT_EQ(file.write("x", 1), 0u);
    EXPECT_FALSE(file.Open(path.c_str(), CMoxFile::kBinaryRead)); // missing
    // kBinary alone gives no read or write direction, so the test expects the open to fail.
    EXPECT_FALSE(file.Open(path.c_str(), CMoxFile::kBinary));     // no direction

    // The write mode creates the missing file, and after six bytes Tell reports offset 6.
    ASSERT_TRUE(file.Open(path.c_str(), CMoxFile::kBinaryWrite));
    EXPECT_EQ(file.write("abcdef", 6), 6u);
    std::int64_t position = -1;
    ASSERT_TRUE(file.Tell(position));
    EXPECT_EQ(position, 6);
    ASSERT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(path.c_str(), CMoxFile::kBinary | CMoxFile::kReadWrite));
    // Two bytes back from the end of the six-byte file is offset 4, so the read gives "ef".
    ASSERT_TRUE(file.Seek(-2, CMoxFile::kFromEnd));
    char two[3] = {};
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_STREQ(two, "ef");
    // Seeking 1 from the start and then 1 from the current position lands on offset 2, which gives
    // "cd".
    ASSERT_TRUE(file.Seek(1, CMoxFile::kFromStart));
    ASSERT_TRUE(file.Seek(1, CMoxFile::kFromCurrent));
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_STREQ(two, "cd");
    // This read takes the last two bytes and leaves the position at the end, so the next read
    // moves nothing.
    EXPECT_EQ(file.read(two, 2), 2u);
    EXPECT_EQ(file.read(two, 2), 0u); // at the end

    std::int64_t size = 0;
    EXPECT_TRUE(CMoxFile::GetFileSize(path.c_str(), size));
    EXPECT_EQ(size, 6);
    // GetFileSize refuses a folder as well as a path that does not exist.
    EXPECT_FALSE(CMoxFile::GetFileSize(folders.base().c_str(), size)); // a folder
    EXPECT_FALSE(CMoxFile::GetFileSize((folders.base() + "/none").c_str(), size));
}

TEST(MoxFile, CreateDirectoriesMakesEveryParent)
{
    DataFolders folders;
    const std::string deep = folders.base() + "/a/b/c";
    EXPECT_TRUE(CMoxFile::CreateDirectories(deep.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    // Asking again for a folder that exists, even with a trailing slash, still succeeds.
    EXPECT_TRUE(CMoxFile::CreateDirectories((deep + "/").c_str())); // exists already
    CMoxFile file;
    ASSERT_TRUE(file.Open((deep + "/f").c_str(), CMoxFile::kWrite));
    file.Close();
    // The path runs through the regular file f, so no folder can be made there.
    EXPECT_FALSE(CMoxFile::CreateDirectories((deep + "/f/g").c_str())); // a file in the way
    EXPECT_FALSE(CMoxFile::CreateDirectories(""));
    // The test expects an empty path and a path of 5000 characters to fail.
    EXPECT_FALSE(CMoxFile::CreateDirectories(std::string(5000, 'x').c_str()));
}

TEST(MoxSpecialFolder, FollowsTheXdgVariables)
{
    DataFolders folders;
    char text[512];
    // With the last argument true, the path is built under the user data folder that the test's
    // environment puts at base()/user, with the file name appended.
    ASSERT_TRUE(GetSpecialFolderPath(text, sizeof text, "V/S", "f.x", true));
    EXPECT_EQ(std::string(text), folders.base() + "/user/V/S/f.x");
    // With false and no file to look for, the result is base()/nowhere; once f.x exists under
    // base()/system, the lookup below returns that path instead.
    ASSERT_TRUE(GetSpecialFolderPath(text, sizeof text, "V/S", nullptr, false));
    EXPECT_EQ(std::string(text), folders.base() + "/nowhere/V/S");
    std::filesystem::create_directories(folders.base() + "/system/V/S");
    CMoxFile file;
    ASSERT_TRUE(file.Open((folders.base() + "/system/V/S/f.x").c_str(), CMoxFile::kWrite));
    file.Close();
    ASSERT_TRUE(GetSpecialFolderPath(text, sizeof text, "V/S", "f.x", false));
    EXPECT_EQ(std::string(text), folders.base() + "/system/V/S/f.x");

    const std::string expected = folders.base() + "/user/V/S";
    // The size has to include the terminating NUL, so exactly the path's length is one byte too
    // short and one more is enough.
    EXPECT_FALSE(GetSpecialFolderPath(text, expected.size(), "V/S", nullptr, true));
    EXPECT_TRUE(GetSpecialFolderPath(text, expected.size() + 1, "V/S", nullptr, true));

    // Relative values do not count: the defaults apply.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    setenv("XDG_DATA_DIRS", "relative:", 1);
    setenv("HOME", "/home/someone", 1);
    ASSERT_TRUE(GetSpecialFolderPath(text, sizeof text, "V", nullptr, true));
    EXPECT_EQ(std::string(text), "/home/someone/.local/share/V");
    // XDG_DATA_DIRS is set but holds only a relative entry and an empty one, and the test expects
    // no system folder at all; once it is unset, the default list yields /usr/local/share first.
    EXPECT_FALSE(GetSpecialFolderPath(text, sizeof text, "V", nullptr, false));
    unsetenv("XDG_DATA_DIRS");
    ASSERT_TRUE(GetSpecialFolderPath(text, sizeof text, "V", nullptr, false));
    EXPECT_EQ(std::string(text), "/usr/local/share/V");
}

} // namespace
