/*
 * Tests VstModule loading through loadError, which turns a HostError into its message. Every
 * failure message names the path it was given, followed by a reason, whether the file is missing,
 * is a folder, is not a library, or exports no entry point. Loading prefers the VSTPluginMain
 * export and falls back to main. It also accepts UTF-8 paths outside ASCII, and it resolves a bare
 * file name against the working folder.
 */
#include "host/HostError.h"
#include "host/VstModule.h"
#include "host/VstPlugin.h"
#include "system/Utf8Path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sorrel::host {
namespace {

using ::testing::HasSubstr;

// Builds and drops a module inside the try. The result is the HostError message, or an empty
// string when loading succeeded; any other exception leaves the function.
std::string loadError(const std::string& path)
{
    try {
        VstModule module(path);
    } catch (const HostError& error) {
        return error.what();
    }
    return "";
}

TEST(VstModule, MissingFileOrFolderIsNamedInTheError)
{
    EXPECT_EQ(loadError("/nonexistent/folder/Missing.so"),
              "cannot load plug-in '/nonexistent/folder/Missing.so': no such file");
    const std::string folder = std::filesystem::temp_directory_path().string();
    // The temp folder exists but is a directory, which gets a reason of its own rather than "no
    // such file".
    EXPECT_EQ(loadError(folder), "cannot load plug-in '" + folder + "': not a regular file");
    // Not UTF-8: missing on Linux, unreadable as a name on Windows; a HostError either way.
    EXPECT_THAT(loadError("Broken\xff.dll"), HasSubstr("cannot load plug-in 'Broken\xff.dll': "));
}

TEST(VstModule, FileThatIsNoLibraryIsRefusedWithTheLoaderReason)
{
    // Putting the process id in the file name keeps concurrent test runs from writing the same
    // file.
    const auto path = std::filesystem::temp_directory_path() / ("sorrel-not-a-library-" + std::to_string(getpid()) + ".so");
    std::ofstream(path) << "just text\n";
    const std::string message = loadError(path.string());
    // Removing the file before the checks means it is deleted even when an expectation then fails.
    std::filesystem::remove(path);
    const std::string prefix = "cannot load plug-in '" + path.string() + "': ";
    EXPECT_THAT(message, HasSubstr(prefix));
    // A message longer than the prefix shows that the loader's own text was appended after "': ".
    EXPECT_GT(message.size(), prefix.size()) << "the loader's reason is missing";
}

TEST(VstModule, LibraryWithoutEntryPointIsNoPlugin)
{
    // NO_ENTRY_PATH is the module built from NoEntry.cpp, whose only export is notAPlugin.
    EXPECT_THAT(loadError(NO_ENTRY_PATH), HasSubstr("exports neither VSTPluginMain nor main"));
}

TEST(VstModule, PrefersVstPluginMainAndFallsBackToMain)
{
    EXPECT_EQ(VstModule(FAKE_SYNTH_PATH).entryName(), "VSTPluginMain");
    EXPECT_EQ(VstModule(FAKE_SYNTH_MAIN_ONLY_PATH).entryName(), "main");
    VstPlugin plugin(FAKE_SYNTH_MAIN_ONLY_PATH);
    // A module that exports only main still yields a working plug-in, and its effect record
    // carries the fake synth's id.
    EXPECT_EQ(plugin.effect().uniqueID, fourCharCode("FkSy"));
}

TEST(VstModule, LoadsFromAPathOutsideAsciiGivenInUtf8)
{
    // Both the folder name and the file name hold characters outside ASCII, written in UTF-8 with
    // the process id appended.
    const std::string folder = std::filesystem::temp_directory_path().string() + "/sorrel-\u00e9t\u00e9-" +
                               std::to_string(getpid());
    const std::string copy = folder + "/synth \u00fc\u4e50.dll";
    std::filesystem::create_directory(system::utf8Path(folder));
    std::filesystem::copy_file(FAKE_SYNTH_PATH, system::utf8Path(copy));
    EXPECT_EQ(VstModule(copy).entryName(), "VSTPluginMain");
    // Cleanup runs only if nothing above threw.
    std::filesystem::remove_all(system::utf8Path(folder));
}

TEST(VstModule, BareFileNameLoadsFromTheWorkingFolderNotTheLibraryPath)
{
    const std::filesystem::path modulePath(FAKE_SYNTH_PATH);
    const auto previous = std::filesystem::current_path();
    // Switches to the module's folder so that the bare file name can be found only there; the
    // previous folder is restored afterwards.
    std::filesystem::current_path(modulePath.parent_path());
    EXPECT_NO_THROW(VstModule(modulePath.filename().string()));
    std::filesystem::current_path(previous);
}

} // namespace
} // namespace sorrel::host
