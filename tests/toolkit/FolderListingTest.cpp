// The X11 file browser's folder listing: name patterns, joined paths, unreadable folders.
#include "toolkit/platform/FolderListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FolderListing, PatternsAndPaths)
{
    const struct {
        const char* name;
        const char* patterns;
        bool matches;
    } patterns[] = {
        {"Bank.FXB", "*.fxb", true},       {"bank.fxp", "*.fxb;*.fxp", true}, {"bank.fxb.txt", "*.fxb", false},
        {"README", "*.*", true},           {"README", "", true},              {"a1.fxb", "a?.fxb", true},
        {"a12.fxb", "a?.fxb", false},      {"x.fxb", "*.fxp", false},
    };
    for (const auto& each : patterns)
        EXPECT_EQ(sorrel::toolkit::FolderListing::matches(each.name, each.patterns), each.matches) << each.name << " " << each.patterns;
    // join appends a relative name. ".." climbs one level but never above "/". An absolute second
    // path replaces the first.
    EXPECT_EQ(sorrel::toolkit::FolderListing::join("/home/user", "banks/a.fxb"), "/home/user/banks/a.fxb");
    EXPECT_EQ(sorrel::toolkit::FolderListing::join("/home/user", ".."), "/home");
    EXPECT_EQ(sorrel::toolkit::FolderListing::join("/", ".."), "/");
    EXPECT_EQ(sorrel::toolkit::FolderListing::join("/home/user", "/tmp/b.fxb"), "/tmp/b.fxb");
    // An unreadable folder lists only the way up.
    const sorrel::toolkit::FolderListing missing = sorrel::toolkit::FolderListing::read("/nonexistent/folder", "*", nullptr);
    EXPECT_EQ(missing.folders, std::vector<std::string>{".."});
    EXPECT_TRUE(missing.files.empty());
}

} // namespace
