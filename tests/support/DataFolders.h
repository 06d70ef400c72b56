// Points the per-user and all-users data folders at a fresh temporary folder for the
// life of the object, so that default files are neither read from nor written to
// the real ones; the previous settings come back afterwards. On Linux the folders
// follow the XDG variables; on Windows the shell's folder settings in the registry,
// which every process of the prefix shares (so the tests that use them run one at a time).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace sorrel::test {

#ifdef _WIN32
// One value of the shell's "User Shell Folders" key, replaced until destruction.
class ShellFolderSetting {
public:
    ShellFolderSetting(HKEY root, const wchar_t* name, const std::string& folder) : root(root), name(name)
    {
        wchar_t value[1024];
        DWORD size = sizeof value;
        if (RegGetValueW(root, kKey, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr, value,
                         &size) == ERROR_SUCCESS)
            saved = value;
        write(std::filesystem::path(folder).wstring());
    }
    ~ShellFolderSetting()
    {
        if (saved)
            write(*saved);
        else
            RegDeleteKeyValueW(root, kKey, name);
    }
    ShellFolderSetting(const ShellFolderSetting&) = delete;
    ShellFolderSetting& operator=(const ShellFolderSetting&) = delete;

private:
    static constexpr const wchar_t* kKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    void write(const std::wstring& value)
    {
        const auto bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
        EXPECT_EQ(RegSetKeyValueW(root, kKey, name, REG_EXPAND_SZ, value.c_str(), bytes), ERROR_SUCCESS);
    }

    HKEY root;
    const wchar_t* name;
    std::optional<std::wstring> saved;
};
#endif

class DataFolders {
public:
    DataFolders() : root(makeRoot())
    {
#ifdef _WIN32
        // The shell answers only for folders that exist, as the real ones always do.
        std::filesystem::create_directory(root + "\\user");
        std::filesystem::create_directory(root + "\\system");
        settings.emplace_back(std::make_unique<ShellFolderSetting>(HKEY_CURRENT_USER, L"AppData", root + "\\user"));
        settings.emplace_back(
            std::make_unique<ShellFolderSetting>(HKEY_LOCAL_MACHINE, L"Common AppData", root + "\\system"));
#else
        remember("XDG_DATA_HOME");
        remember("XDG_DATA_DIRS");
        remember("HOME"); // only restored: tests of the fallback change it
        setenv("XDG_DATA_HOME", (root + "/user").c_str(), 1);
        setenv("XDG_DATA_DIRS", (root + "/nowhere:" + root + "/system").c_str(), 1);
#endif
    }
    ~DataFolders()
    {
#ifndef _WIN32
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
#endif
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    DataFolders(const DataFolders&) = delete;
    DataFolders& operator=(const DataFolders&) = delete;

    // The application folders below each base, and files in them, as the system writes paths.
    std::string userFolder() const { return join(root, "user", "VELTA", "Sorrel"); }
    std::string systemFolder() const { return join(root, "system", "VELTA", "Sorrel"); }
    std::string userFile(const char* name) const { return join(userFolder(), name); }
    std::string systemFile(const char* name) const { return join(systemFolder(), name); }
    const std::string& base() const { return root; }

    // Every regular file below the temporary folder.
    std::vector<std::string> files() const
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                found.push_back(entry.path().string());
        return found;
    }

    template <typename... Parts>
    static std::string join(std::string path, const Parts&... parts)
    {
#ifdef _WIN32
        const char separator = '\\';
#else
        const char separator = '/';
#endif
        ((path += separator, path += parts), ...);
        return path;
    }

private:
    // A new folder of our own in the test temporary folder (ASCII, as TempDir is).
    static std::string makeRoot()
    {
        std::string base = ::testing::TempDir();
        if (!base.empty() && (base.back() == '/' || base.back() == '\\'))
            base.pop_back();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = join(base, "sorrel-data-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error))
                return candidate;
        }
        ADD_FAILURE() << "no temporary data folder in " << base;
        return join(base, "sorrel-data-unmade");
    }

#ifdef _WIN32
    std::vector<std::unique_ptr<ShellFolderSetting>> settings;
#else
    void remember(const char* name)
    {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
#endif
    std::string root;
};

} // namespace sorrel::test
