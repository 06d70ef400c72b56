// Chooses an existing file to read.
#pragma once

#include "toolkit/platform/FileDialog.h"

namespace sorrel::toolkit {

class OpenFileDialog : public FileDialog {
public:
    OpenFileDialog() : FileDialog(false) {}
};

} // namespace sorrel::toolkit
