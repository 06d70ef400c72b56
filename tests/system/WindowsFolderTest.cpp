// The data folders on Windows: the application data folders, joined with backslashes.
#include "system/SpecialFolder.h"
#include "system/win32/WideText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SpecialFolder, IsTheApplicationDataFolderWithBackslashes)
{
    // APPDATA is the per-user folder that the first answer must begin with. It is read wide, then
    // narrowed to the same UTF-8 form the function returns.
    const wchar_t* roaming = _wgetenv(L"APPDATA");
    ASSERT_NE(roaming, nullptr);
    const std::string perUser = sorrel::system::win32::narrowed(roaming);
    char text[512];
    // Slashes in the sub path come out as backslashes, and the file name follows the folders.
    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V/S", "f.x", true));
    EXPECT_EQ(std::string(text), perUser + "\\V\\S\\f.x");

    ASSERT_TRUE(sorrel::system::getSpecialFolderPath(text, sizeof text, "V/S", nullptr, false));
    const std::string allUsers = text;
    EXPECT_EQ(allUsers.substr(allUsers.size() - 4), "\\V\\S");
    // The shared folder (false) must not begin with the per-user path.
    EXPECT_NE(allUsers.rfind(perUser, 0), 0u);

    // perUser + "\V\S" is perUser.size() + 4 characters, so the terminating zero needs one byte
    // more: size + 4 fails and size + 5 fits.
    EXPECT_FALSE(sorrel::system::getSpecialFolderPath(text, perUser.size() + 4, "V/S", nullptr, true));
    EXPECT_TRUE(sorrel::system::getSpecialFolderPath(text, perUser.size() + 5, "V/S", nullptr, true));
}

TEST(WideText, RoundTripsAndRefusesBrokenText)
{
    const char* text = "Kl\u00e4nge \u2603 \U0001F3B9";
    EXPECT_EQ(sorrel::system::win32::narrowed(sorrel::system::win32::widened(text).c_str()), text);
    // 11 UTF-16 units: six letters, a space, the snowman, a space, and two units for U+1F3B9.
    EXPECT_EQ(sorrel::system::win32::widened(text).size(), 11u); // the keyboard is a surrogate pair
    // Bytes that aren't valid UTF-8 give an empty wide string, not a partial one.
    EXPECT_TRUE(sorrel::system::win32::widened("\xff\xfe").empty());
}

} // namespace
