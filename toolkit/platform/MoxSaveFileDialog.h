// Chooses a file to write, proposing a name and confirming a replacement.
#pragma once

#include "toolkit/platform/MoxFileDialog.h"

class CMoxSaveFileDialog : public CMoxFileDialog {
public:
    CMoxSaveFileDialog() : CMoxFileDialog(true) {}
    void SetFileName(const char* text) override { fileName_ = text != nullptr ? text : ""; }
};
