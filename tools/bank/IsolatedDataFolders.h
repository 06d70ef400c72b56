// Points the per-user and all-users data folders at an empty temporary folder while it
// lives, so that a bank is built from the factory state and never from the default bank
// or controller map of the person running the tool.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sorrel::bank {

class IsolatedDataFolders {
public:
    IsolatedDataFolders(); // throws BankError when no temporary folder can be made
    ~IsolatedDataFolders();
    IsolatedDataFolders(const IsolatedDataFolders&) = delete;
    IsolatedDataFolders& operator=(const IsolatedDataFolders&) = delete;

private:
    std::string root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

} // namespace sorrel::bank
