/*
 * Runs the bank, program and controller-map file dialogs and acts on the chosen file.
 * runFileDialog builds the title, filter and suggested name from the kind's row of kDialogs and
 * hands the dialog to this object as listener; the dialog calls filterItem while browsing and
 * onFileChosen at the end, which sends the path to loadChosenFile or saveChosenFile. Loads run the
 * plug-in's reader once to check only and then to apply, so a rejected file changes nothing. Any
 * failed load or save shows the kind's message from kFailures.
 */
#include "editor/frame/FileDialogs.h"

#include "editor/frame/Frame.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/OpenFileDialog.h"
#include "toolkit/platform/SaveFileDialog.h"
#include "system/File.h"

#include <cstdio>
#include <memory>
#include <string>

namespace sorrel::editor {

namespace {

constexpr std::size_t kPathSize = 1024;

// Per dialog kind: open or save, title and filter endings, pattern.
struct DialogText {
    bool save;
    const char* titleEnding;
    const char* filterEnding;
    const char* pattern;
};
// Rows follow FileKind order and are indexed by kind; load dialogs list every file with "*.*" and
// leave the choice to checkFile.
constexpr DialogText kDialogs[] = {
    {false, " bank file.", " Bank (*.fxb)", "*.*"},
    {false, " program file.", " Program (*.fxp)", "*.*"},
    {true, " bank file.", " Bank (*.fxb)", "*.fxb"},
    {true, " program file.", " Program (*.fxp)", "*.fxp"},
    {false, " controller map.", " Controller Map (*.cmap)", "*.*"},
    {true, " controller map.", " Controller Map (*.cmap)", "*.cmap"},
};

// The messages of failed loads and saves, per dialog kind.
constexpr const char* kFailures[] = {
    "Failed to load a bank file.",       "Failed to load a program file.", "Failed to save a bank file.",
    "Failed to save a program file.",    "Failed to load a controller file.",
    "Failed to save a controller file.",
};

bool isLoad(int kind)
{
    return kind == FileDialogs::kLoadBank || kind == FileDialogs::kLoadProgram ||
           kind == FileDialogs::kLoadControllerMap;
}

// Only program kinds read program state; controller-map kinds never reach this, as they use the
// map reader.
plugin::StateKind stateKind(int kind)
{
    return kind == FileDialogs::kLoadProgram || kind == FileDialogs::kSaveProgram ? plugin::StateKind::Program
                                                                                   : plugin::StateKind::Bank;
}

} // namespace

bool FileDialogs::runFileDialog(int kind)
{
    const DialogText& text = kDialogs[kind];
    std::unique_ptr<sorrel::toolkit::FileDialog> dialog;
    if (text.save)
        dialog = std::make_unique<sorrel::toolkit::SaveFileDialog>();
    else
        dialog = std::make_unique<sorrel::toolkit::OpenFileDialog>();
    const std::string name = frame_.effectName();
    dialog->prepare(frame_.getNativeWindow(), this, kind);
    // The title is cut to 63 characters.
    dialog->setTitle(((text.save ? "Save a " : "Load a ") + name + text.titleEnding).substr(0, 63).c_str());
    dialog->addFilter((name + text.filterEnding).c_str(), text.pattern);
    if (text.save) {
        char suggested[256] = {};
        // Saving a program suggests the port's name; banks and maps suggest the remembered path,
        // or an untitled name when none is kept.
        if (kind == kSaveProgram) {
            std::snprintf(suggested, sizeof suggested, "%s", frame_.port().suggestedProgramFileName().c_str());
        } else {
            const std::string kept =
                kind == kSaveBank ? frame_.port().rememberedBankPath() : frame_.port().rememberedControllerMapPath();
            // snprintf cuts the suggestion to 255 characters.
            std::snprintf(suggested, sizeof suggested, "%s",
                          !kept.empty() ? kept.c_str() : kind == kSaveBank ? "Untitled Bank" : "Untitled Controller Map");
        }
        dialog->setFileName(suggested);
    }
    // The listener deletes the dialog once it is done.
    return dialog.release()->getOneFile();
}

void FileDialogs::onFileChosen(sorrel::toolkit::FileDialog* dialog, int result, std::intptr_t kind)
{
    char path[kPathSize] = {};
    // Only result 1 with a kind in the enum's range and a readable name goes on; anything else
    // does nothing.
    if (result != 1 || dialog == nullptr || kind < kLoadBank || kind > kSaveControllerMap ||
        !dialog->getFileName(path, sizeof path))
        return;
    if (isLoad(static_cast<int>(kind)))
        loadChosenFile(path, static_cast<int>(kind));
    else
        saveChosenFile(path, static_cast<int>(kind));
}

void FileDialogs::loadChosenFile(const char* path, int kind)
{
    sorrel::system::File file;
    if (!file.open(path, sorrel::system::File::kBinaryRead))
        return;
    plugin::EditorPort& port = frame_.port();
    // A file the dialog could not filter out is checked here before anything changes.
    bool loaded = checkFile(path, false, kind);
    if (loaded && kind == kLoadControllerMap)
        loaded = port.readControllerMap(file, plugin::ReadMode::Apply);
    else if (loaded)
        loaded = port.readStateFile(file, stateKind(kind), plugin::ReadMode::Apply);
    file.close();
    // The file is closed first; a failed check or apply shows the message and leaves the plug-in
    // as it was.
    if (!loaded) {
        showFailure(kind);
        return;
    }
    // A new map refreshes every layer later, while a program or bank load asks the host to update
    // its display.
    if (kind == kLoadControllerMap)
        frame_.onRefreshAll(plugin::Redraw::Later);
    else
        port.updateHostDisplay();
}

// Failed saves say so: a bank the user believes written must not be lost quietly.
void FileDialogs::saveChosenFile(const char* path, int kind)
{
    plugin::EditorPort& port = frame_.port();
    // The save kinds write straight from the path and never go through checkFile.
    const bool saved = kind == kSaveControllerMap ? port.saveControllerMap(path) : port.saveStateFile(path, stateKind(kind));
    if (!saved)
        showFailure(kind);
}

bool FileDialogs::checkFile(const char* path, bool skip, int kind)
{
    // filterItem passes the folder flag as skip, so folders always stay listed; save kinds accept
    // any name.
    if (skip || !isLoad(kind))
        return true;
    sorrel::system::File file;
    // A null path or a file that will not open is refused.
    if (path == nullptr || !file.open(path, sorrel::system::File::kBinaryRead))
        return false;
    plugin::EditorPort& port = frame_.port();
    const bool valid = kind == kLoadControllerMap ? port.readControllerMap(file, plugin::ReadMode::CheckOnly)
                                                  : port.readStateFile(file, stateKind(kind), plugin::ReadMode::CheckOnly);
    file.close();
    return valid;
}

void FileDialogs::showFailure(int kind)
{
    // A message with only an OK button and no icon.
    frame_.showMessage(kFailures[kind], sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
}

} // namespace sorrel::editor
