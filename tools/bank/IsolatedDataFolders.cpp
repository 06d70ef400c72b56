/*
 * Creates a unique temporary folder and points XDG_DATA_HOME and XDG_DATA_DIRS at it, saving each
 * earlier value first. On destruction it restores each saved value, or unsets it if it was unset,
 * and deletes the folder with everything in it.
 */
#include "tools/bank/IsolatedDataFolders.h"

#include "tools/bank/BankError.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace sorrel::bank {

IsolatedDataFolders::IsolatedDataFolders()
{
    std::error_code error;
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the new folder's path.
    std::string pattern = (std::filesystem::temp_directory_path(error) / "sorrel-bank-XXXXXX").string();
    if (error || mkdtemp(pattern.data()) == nullptr)
        throw BankError("cannot make a temporary folder: " + pattern);
    root = pattern;
    for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
        const char* value = std::getenv(name);
        saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        setenv(name, root.c_str(), 1);
    }
}

IsolatedDataFolders::~IsolatedDataFolders()
{
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::error_code ignored;
    // Errors are ignored so the destructor never throws.
    std::filesystem::remove_all(root, ignored);
}

} // namespace sorrel::bank
