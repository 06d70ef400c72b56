// Hears what an open or save dialog did.
#pragma once

#include <cstdint>

namespace sorrel::toolkit {

class FileDialog;

class FileDialogListener {
public:
    virtual ~FileDialogListener() = default;
    // result 1: the user confirmed a file.
    virtual void onFileChosen(FileDialog*, int, std::intptr_t) {}
    // The dialog has closed. By default the listener detaches and deletes it, so a
    // dialog handed to a listener must come from new.
    virtual void onDialogDone(FileDialog* dialog, std::intptr_t userValue);
    // Whether the dialog may list (and accept) a folder or file.
    virtual bool filterItem(FileDialog*, const char*, bool, std::intptr_t) { return true; }
};

} // namespace sorrel::toolkit
