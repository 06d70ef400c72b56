// What the toolkit's own file dialog lists of a folder: its subfolders and the
// files that match the dialog's patterns, both as the dialog's item filter
// lets them through, sorted by name. Hidden entries (a leading dot) are left out.
#pragma once

#include "toolkit/platform/FileDialogTypes.h"

#include <string>
#include <vector>

namespace sorrel::toolkit {

class FolderListing {
public:
    // Reads folder; ".." leads the folders unless folder is the root. An
    // unreadable folder lists nothing but "..".
    static FolderListing read(const std::string& folder, const std::string& patterns,
                                  DialogItemFilter* filter);
    // Whether name matches one of the patterns ("*.fxb;*.fxp", "*", "*.*"; '*' and '?' wildcards).
    static bool matches(const std::string& name, const std::string& patterns);
    // folder joined with name; name when it is absolute. ".." goes up one level.
    static std::string join(const std::string& folder, const std::string& name);

    std::vector<std::string> folders;
    std::vector<std::string> files;
};

} // namespace sorrel::toolkit
