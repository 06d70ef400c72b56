// Chooses an existing file to read.
#pragma once

#include "toolkit/platform/MoxFileDialog.h"

class CMoxOpenFileDialog : public CMoxFileDialog {
public:
    CMoxOpenFileDialog() : CMoxFileDialog(false) {}
};
