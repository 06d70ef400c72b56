// Chooses a file to write, proposing a name and confirming a replacement.
#pragma once

#include "toolkit/platform/FileDialog.h"

namespace sorrel::toolkit {

class SaveFileDialog : public FileDialog {
public:
    SaveFileDialog() : FileDialog(true) {}
    void setFileName(const char* text) override { fileName_ = text != nullptr ? text : ""; }
};

} // namespace sorrel::toolkit
