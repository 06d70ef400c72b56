// The data folders on Linux follow the XDG variables.
#include "system/File.h"
#include "system/SpecialFolder.h"
#include "tests/support/DataFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using sorrel::system::File;
using sorrel::test::DataFolders;

namespace {

TEST(SpecialFolder, FollowsTheXdgVariables)
{
    // The expected paths below are rooted at folders.base(): user for the per-user folder, and
    // nowhere before system in the shared list.
    DataFolders folders;
    char text[512];
    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V/S", "f.x", true));
    EXPECT_EQ(std::string(text), folders.base() + "/user/V/S/f.x");
    // With no file name, the shared lookup gives the first listed folder, nowhere, whether or not
    // it exists.
    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V/S", nullptr, false));
    EXPECT_EQ(std::string(text), folders.base() + "/nowhere/V/S");
    std::filesystem::create_directories(folders.base() + "/system/V/S");
    File file;
    ASSERT_TRUE(file.open((folders.base() + "/system/V/S/f.x").c_str(), File::kWrite));
    file.close();
    // Given a file name, the shared lookup skips nowhere and picks system, the folder that holds
    // f.x.
    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V/S", "f.x", false));
    EXPECT_EQ(std::string(text), folders.base() + "/system/V/S/f.x");

    const std::string expected = folders.base() + "/user/V/S";
    // expected.size() leaves no byte for the terminating zero, so the call fails; one byte more
    // fits.
    EXPECT_FALSE(sorrel::system::getSpecialFolderPath(text, expected.size(), "V/S", nullptr, true));
    EXPECT_TRUE(sorrel::system::getSpecialFolderPath(text, expected.size() + 1, "V/S", nullptr, true));

    // Relative values do not count: the defaults apply.
    setenv("XDG_DATA_HOME", "relative/share", 1);
    // The trailing colon leaves an empty entry. With only a relative entry and an empty one, the
    // test expects no shared folder at all.
    setenv("XDG_DATA_DIRS", "relative:", 1);
    setenv("HOME", "/home/someone", 1);
    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V", nullptr, true));
    EXPECT_EQ(std::string(text), "/home/someone/.local/share/V");
    EXPECT_FALSE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V", nullptr, false));
    // With the variable unset, the lookup falls back to a default list whose first folder is
    // /usr/local/share.
    unsetenv("XDG_DATA_DIRS");
    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V", nullptr, false));
    EXPECT_EQ(std::string(text), "/usr/local/share/V");
}

} // namespace
