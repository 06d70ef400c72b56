// Hears what an open or save dialog did.
#pragma once

#include <cstdint>

class CMoxFileDialog;

class CMoxFileDialogListener {
public:
    virtual ~CMoxFileDialogListener() = default;
    // result 1: the user confirmed a file.
    virtual void OnFileChosen(CMoxFileDialog*, int, std::intptr_t) {}
    // The dialog has closed. By default the listener detaches and deletes it, so a
    // dialog handed to a listener must come from new.
    virtual void OnDialogDone(CMoxFileDialog* dialog, std::intptr_t userValue);
    // Whether the dialog may list (and accept) a folder or file.
    virtual bool FilterItem(CMoxFileDialog*, const char*, bool, std::intptr_t) { return true; }
};
