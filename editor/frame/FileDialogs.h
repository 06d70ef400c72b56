// The six file dialogs of banks, programs and controller maps, and what their
// chosen files do: loads are checked by the plug-in's loader before anything
// changes, and failed loads and saves say so.
#pragma once

#include "toolkit/platform/FileDialogListener.h"

#include <cstdint>

namespace sorrel::editor {

class Frame;

class FileDialogs : public sorrel::toolkit::FileDialogListener {
public:
    enum FileKind { kLoadBank, kLoadProgram, kSaveBank, kSaveProgram, kLoadControllerMap, kSaveControllerMap };

    explicit FileDialogs(Frame& frame) : frame_(frame) {}
    FileDialogs(const FileDialogs&) = delete;
    FileDialogs& operator=(const FileDialogs&) = delete;

    // False when the dialog could not be shown.
    bool loadBankDialog() { return runFileDialog(kLoadBank); }
    bool loadProgramDialog() { return runFileDialog(kLoadProgram); }
    bool saveBankDialog() { return runFileDialog(kSaveBank); }
    bool saveProgramDialog() { return runFileDialog(kSaveProgram); }
    bool loadControllerMapDialog() { return runFileDialog(kLoadControllerMap); }
    bool saveControllerMapDialog() { return runFileDialog(kSaveControllerMap); }
    void onFileChosen(sorrel::toolkit::FileDialog* dialog, int result, std::intptr_t kind) override;
    bool filterItem(sorrel::toolkit::FileDialog*, const char* path, bool folder, std::intptr_t kind) override
    {
        return checkFile(path, folder, static_cast<int>(kind));
    }
    // Whether an open dialog may accept the file: the plug-in's loader checks it
    // without applying it.
    bool checkFile(const char* path, bool skip, int kind);
    // The message of a failed load or save of the kind.
    void showFailure(int kind);

private:
    bool runFileDialog(int kind);
    void loadChosenFile(const char* path, int kind);
    void saveChosenFile(const char* path, int kind);

    Frame& frame_;
};

} // namespace sorrel::editor
