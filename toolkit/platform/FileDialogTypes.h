// What an open or save dialog asks of the platform and what it answers.
#pragma once

#include <string>
#include <vector>


// An entry of the folder a dialog shows.

namespace sorrel::toolkit {

class NativeWindow;

struct DialogItem {
    std::string name;
    bool folder = false;
    bool fileSystem = true; // false for entries that are no file or folder on disk
    bool stream = false;    // a folder that is also a file (an archive shown as a folder)
};

// Decides which entries of a folder a dialog lists.
class DialogItemFilter {
public:
    virtual ~DialogItemFilter() = default;
    // Removes the entries of folder that must not be shown.
    virtual void filterItems(const std::string& folder, std::vector<DialogItem>& items) = 0;
};

struct FileDialogRequest {
    bool save = false;
    std::string title;
    std::vector<std::string> filters; // description, pattern, description, pattern ...
    int filterIndex = 0;              // the selected pair, 0-based
    std::string fileName;             // proposed name or path
    bool mustExist = false;           // open: only existing files
    bool overwritePrompt = false;     // save: confirm replacing a file
    DialogItemFilter* itemFilter = nullptr;
};

// What a dialog says, and stays open, when the item filter refuses the name a user typed.
inline const char* refusedNameText(bool save) { return save ? "This name cannot be used." : "This file cannot be opened."; }

struct FileDialogAnswer {
    enum Result { Chosen, Cancelled, Failed };
    Result result = Cancelled;
    std::string path;
    int filterIndex = 0;
    std::string error; // for Failed
};

} // namespace sorrel::toolkit
