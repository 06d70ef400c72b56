/*
 * Builds what a file dialog lists for a folder. read scans the folder, keeps the subfolders and
 * the files that matches accepts, and lets the item filter remove entries. It then splits the rest
 * into folders and files, sorts them and puts ".." first. join turns a chosen name into the next
 * path.
 */
#include "toolkit/platform/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace sorrel::toolkit {

namespace {

// Matches without regard to case. '?' takes any one character, and '*' tries every remaining tail
// of the name: "*.fxp" against "Bank.FXP" succeeds once the tail is ".FXP".
bool wildcardMatch(const char* pattern, const char* name)
{
    for (; *pattern != '\0'; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char* rest = name;; ++rest) {
                if (wildcardMatch(pattern + 1, rest))
                    return true;
                if (*rest == '\0')
                    return false;
            }
        }
        if (*name == '\0' ||
            (*pattern != '?' && std::tolower(static_cast<unsigned char>(*pattern)) !=
                                    std::tolower(static_cast<unsigned char>(*name))))
            return false;
    }
    // The pattern is used up, so the match holds only if the name is used up too.
    return *name == '\0';
}

void sortByName(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
}

} // namespace

bool FolderListing::matches(const std::string& name, const std::string& patterns)
{
    // An empty pattern list accepts every name.
    std::stringstream list(patterns.empty() ? "*" : patterns);
    std::string pattern;
    while (std::getline(list, pattern, ';')) {
        // "*.*" means every file, with or without an extension.
        if (pattern == "*.*" || wildcardMatch(pattern.c_str(), name.c_str()))
            return true;
    }
    return false;
}

std::string FolderListing::join(const std::string& folder, const std::string& name)
{
    namespace fs = std::filesystem;
    if (!name.empty() && name.front() == '/')
        return fs::path(name).lexically_normal().string();
    // An empty folder counts as the root. "/a/b" with ".." normalizes to "/a/", and the trailing
    // slash is dropped below; the root keeps its single slash.
    std::string joined = (fs::path(folder.empty() ? "/" : folder) / name).lexically_normal().string();
    if (joined.size() > 1 && joined.back() == '/')
        joined.pop_back();
    return joined;
}

FolderListing FolderListing::read(const std::string& folder, const std::string& patterns,
                                          DialogItemFilter* filter)
{
    namespace fs = std::filesystem;
    std::vector<DialogItem> items;
    std::error_code error;
    // If the folder cannot be opened, error is set and the loop never runs. An error partway
    // through ends the loop with the entries read so far.
    for (fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        std::error_code kindError;
        const bool isFolder = entry->is_directory(kindError);
        // Folders are kept whatever the patterns say. An entry whose kind cannot be read counts as
        // neither folder nor file.
        if (isFolder || (entry->is_regular_file(kindError) && matches(name, patterns)))
            items.push_back({name, isFolder, true, false});
    }
    if (filter != nullptr)
        filter->filterItems(folder, items);
    FolderListing listing;
    for (const DialogItem& item : items)
        (item.folder ? listing.folders : listing.files).push_back(item.name);
    sortByName(listing.folders);
    sortByName(listing.files);
    // ".." is added after filtering and sorting, so it always leads and the filter never sees it.
    // Only the exact string "/" goes without it.
    if (folder != "/")
        listing.folders.insert(listing.folders.begin(), "..");
    return listing;
}

} // namespace sorrel::toolkit
