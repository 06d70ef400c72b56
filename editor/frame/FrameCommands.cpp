// The editor's commands: the three menus, the program clipboard and the file dialogs.
#include "editor/frame/Frame.h"

#include "editor/frame/Panel.h"
#include "toolkit/platform/Clipboard.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/OpenFileDialog.h"
#include "toolkit/platform/SaveFileDialog.h"
#include "toolkit/platform/posix/File.h"
#include "plugin/records/ControllerNames.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace sorrel::editor {

namespace {

// Controllers 0 to 95 are offered in columns of 32. Breaks before 32 and 64 give three columns.
constexpr int kMappedControllers = 96;
constexpr int kColumnLength = 32;
// Buffer for the chosen file's path.
constexpr std::size_t kPathSize = 1024;

// Per dialog kind: open or save, title and filter endings, pattern.
struct DialogText {
    bool save;
    const char* titleEnding;
    const char* filterEnding;
    const char* pattern;
};
// Indexed by dialog kind, as kFailures is. The open entries use the pattern *.*, so any file can
// be picked, and loadChosenFile checks its contents instead.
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

// The three kinds that read a file; every other kind saves.
bool isLoad(int kind)
{
    return kind == Frame::kLoadBank || kind == Frame::kLoadProgram ||
           kind == Frame::kLoadControllerMap;
}

bool isProgram(int kind) { return kind == Frame::kLoadProgram || kind == Frame::kSaveProgram; }

} // namespace

// Menus.

void Frame::buildControllerMenu()
{
    // The menu is rebuilt from scratch. Position 0 is "None", position controller + 1 is that
    // controller, and ids run from kFirstController.
    controllerMenu_.destroy();
    controllerMenu_.create();
    controllerMenu_.insertItem(-1, kControllerNone, "None", 0);
    for (int controller = 0; controller < kMappedControllers; ++controller) {
        const int flags = controller > 0 && controller % kColumnLength == 0 ? sorrel::toolkit::PopupMenu::kColumnBreak : 0;
        controllerMenu_.insertItem(-1, kFirstController + controller, sorrel::longControllerName(controller), flags);
    }
}

void Frame::buildContextMenu()
{
    const std::string name = effectName();
    // Commands are numbered from 1 in list order, separators included. Copy is 1, the separators
    // take 6 and 9, and About is 10, so an item's position is its command minus one.
    const std::string items[] = {
        "Copy " + name + " Program",
        "Paste " + name + " Program",
        "Load Controller Map...",
        "Save Controller Map...",
        "Show Controller Assign",
        "-",
        "Make Current Bank default",
        "Make Current Controller Map Default",
        "-",
        "About " + name,
    };
    contextMenu_.destroy();
    contextMenu_.create();
    int command = 1;
    for (const std::string& text : items) {
        contextMenu_.insertItem(-1, command++, text.c_str(), text == "-" ? sorrel::toolkit::PopupMenu::kSeparator : 0);
    }
}

void Frame::buildControlChangeMenu()
{
    controlChangeMenu_.destroy();
    controlChangeMenu_.create();
    controlChangeMenu_.insertSubmenu(-1, "Control Change", controllerMenu_);
    controlChangeMenu_.insertItem(-1, kLearn, "Learn", 0);
}

sorrel::toolkit::PopupMenu* Frame::prepareControlChangeMenu(int controller, bool learning)
{
    // Controller 7 checks item 8. Any controller out of range, such as -1, checks "None" at item
    // 0.
    const int marked = controller >= 0 && controller < kMappedControllers ? controller + 1 : 0;
    for (int item = 0; item < controllerMenu_.getItemCount(); ++item)
        controllerMenu_.checkItem(item, item == marked);
    // The submenu is a copy of the controller menu's items, so it is made again.
    buildControlChangeMenu();
    // Position 1 is the Learn item, after the submenu at position 0.
    controlChangeMenu_.setItemText(1, learning ? "Cancel Learn Controller" : "Learn");
    return &controlChangeMenu_;
}

void Frame::showContextMenu(int x, int y)
{
    const bool shown = plugin_->controllerAssignmentsShown();
    sorrel::toolkit::Clipboard clipboard;
    // Paste is enabled only when the format is registered, the clipboard opens, and it holds that
    // format. The clipboard is closed either way.
    const bool pasteable = clipboardFormat_ != 0 && clipboard.open(getNativeWindow()) &&
                           clipboard.isFormatAvailable(clipboardFormat_);
    clipboard.close();
    contextMenu_.enableItem(kPasteProgram - 1, pasteable);
    // The item reads "Hide" whenever there is no panel or the assignments are shown.
    contextMenu_.setItemText(kToggleAssignments - 1,
                             panel_ == nullptr || shown ? "Hide Controller Assign" : "Show Controller Assign");
    // The menu counts as open only while its modal show runs.
    openMenu_ = &contextMenu_;
    // Adding one turns the chosen position into a command id; nothing chosen falls to the default
    // case.
    const int chosen = contextMenu_.show(x, y, getNativeWindow()) + 1;
    openMenu_ = nullptr;
    switch (chosen) {
    case kCopyProgram:
        copyProgram();
        break;
    case kPasteProgram:
        pasteProgram();
        break;
    case kLoadControllerMapItem:
        loadControllerMapDialog();
        break;
    case kSaveControllerMapItem:
        saveControllerMapDialog();
        break;
    case kToggleAssignments:
        // The toggle acts only when the panel is a Panel.
        if (auto* back = dynamic_cast<Panel*>(panel_)) {
            if (shown)
                back->hideControllerAssignments();
            else
                back->showControllerAssignments();
        }
        break;
    case kMakeDefaultBank:
        confirmThenSave("Are you sure to overwrite the default bank?", false);
        break;
    case kMakeDefaultControllerMap:
        confirmThenSave("Are you sure to overwrite the default controller map?", true);
        break;
    case kAbout:
        // About only sets a flag here.
        aboutWanted_ = true;
        break;
    default:
        break;
    }
}

bool Frame::confirmThenSave(const char* question, bool controllerMap)
{
    // The save goes ahead only when the answer is 1; otherwise nothing is saved and false is
    // returned.
    if (sorrel::toolkit::showMessage(question, effectName().c_str(), getNativeWindow(), sorrel::toolkit::kYesNo, sorrel::toolkit::kIconInformation) != 1)
        return false;
    const bool saved = controllerMap ? plugin_->saveDefaultControllerMap() : plugin_->saveDefaultBank();
    // A failure is reported with the failure text for the matching save kind.
    if (!saved)
        showMessage(kFailures[controllerMap ? kSaveControllerMap : kSaveBank], sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
    return saved;
}

// Clipboard.

void Frame::registerProgramClipboardFormat(const char* name)
{
    clipboardFormat_ = sorrel::toolkit::Clipboard::registerFormat(name);
}

bool Frame::copyProgram()
{
    std::vector<std::uint8_t> chunk;
    // The chunk is copied out while inside the withPlugin call. A null pointer or a size of zero
    // or less leaves it empty, and copying then fails.
    withPlugin([&chunk](plugin::VstFramework& plugin) {
        void* data = nullptr;
        const VstInt32 size = plugin.buildChunk(&data, true);
        if (data != nullptr && size > 0)
            chunk.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
        return 0;
    });
    sorrel::toolkit::Clipboard clipboard;
    if (chunk.empty() || clipboardFormat_ == 0 || !clipboard.open(getNativeWindow()))
        return false;
    // The clipboard must be emptied before setData is tried.
    const bool copied = clipboard.empty() && clipboard.setData(clipboardFormat_, chunk.data(), chunk.size());
    clipboard.close();
    return copied;
}

bool Frame::pasteProgram()
{
    // The buffer is sized to the plug-in's own program chunk, and the clipboard data is read into
    // that many bytes.
    const VstInt32 size = withPlugin([](plugin::VstFramework& plugin) { return plugin.getChunkSize(true); });
    sorrel::toolkit::Clipboard clipboard;
    if (size <= 0 || clipboardFormat_ == 0 || !clipboard.open(getNativeWindow()))
        return false;
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(size));
    const bool read = clipboard.getData(clipboardFormat_, chunk.data(), chunk.size());
    clipboard.close();
    // The plug-in checks the record and refuses what is not one of its programs.
    if (!read || plugin_->setChunk(chunk.data(), size, true) == 0)
        return false;
    // The display is updated only after the plug-in has accepted the chunk.
    plugin_->updateDisplay();
    return true;
}

// File dialogs.

bool Frame::runFileDialog(int kind)
{
    const DialogText& text = kDialogs[kind];
    std::unique_ptr<sorrel::toolkit::FileDialog> dialog;
    if (text.save)
        dialog = std::make_unique<sorrel::toolkit::SaveFileDialog>();
    else
        dialog = std::make_unique<sorrel::toolkit::OpenFileDialog>();
    const std::string name = effectName();
    dialog->prepare(getNativeWindow(), this, kind);
    // The title is cut to 63 characters. For example, "Load a " plus the name plus " bank file."
    // is kept whole when the name is short.
    dialog->setTitle(((text.save ? "Save a " : "Load a ") + name + text.titleEnding).substr(0, 63).c_str());
    dialog->addFilter((name + text.filterEnding).c_str(), text.pattern);
    if (text.save) {
        char suggested[256] = {};
        // A program save gets the plug-in's suggested name. A bank or map save gets the remembered
        // path, or "Untitled Bank" or "Untitled Controller Map" when none is kept.
        if (kind == kSaveProgram) {
            withPlugin([&suggested](plugin::VstFramework& plugin) {
                plugin.suggestFileName(suggested, sizeof suggested, true);
                return 0;
            });
        } else {
            const std::string& kept =
                kind == kSaveBank ? plugin_->rememberedBankPath() : plugin_->rememberedControllerMapPath();
            std::snprintf(suggested, sizeof suggested, "%s",
                          !kept.empty() ? kept.c_str() : kind == kSaveBank ? "Untitled Bank" : "Untitled Controller Map");
        }
        dialog->setFileName(suggested);
    }
    // The listener deletes the dialog once it is done.
    return dialog.release()->getOneFile();
}

void Frame::onFileChosen(sorrel::toolkit::FileDialog* dialog, int result, std::intptr_t kind)
{
    char path[kPathSize] = {};
    // Only a result of 1, a kind from kLoadBank to kSaveControllerMap, and a name that getFileName
    // delivers go any further; everything else returns silently.
    if (result != 1 || dialog == nullptr || kind < kLoadBank || kind > kSaveControllerMap ||
        !dialog->getFileName(path, sizeof path))
        return;
    if (isLoad(static_cast<int>(kind)))
        loadChosenFile(path, static_cast<int>(kind));
    else
        saveChosenFile(path, static_cast<int>(kind));
}

void Frame::loadChosenFile(const char* path, int kind)
{
    sorrel::toolkit::posix::File file;
    // A file that cannot be opened ends the load silently, with no message.
    if (!file.open(path, sorrel::toolkit::posix::File::kBinaryRead))
        return;
    // A file the dialog could not filter out is checked here before anything changes.
    bool loaded = checkFile(path, false, kind);
    // After the trial read passes, the real read (last argument false) takes place on the handle
    // opened above.
    if (loaded && kind == kLoadControllerMap)
        loaded = plugin_->readControllerMap(file, false);
    else if (loaded)
        loaded = plugin_->readStateFile(file, isProgram(kind), false);
    file.close();
    if (!loaded) {
        showMessage(kFailures[kind], sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
        return;
    }
    // A loaded controller map repaints every layer; a bank or program updates the plug-in's
    // display.
    if (kind == kLoadControllerMap)
        refreshAll(false);
    else
        plugin_->updateDisplay();
}

// Failed saves say so: a bank the user believes written must not be lost quietly.
void Frame::saveChosenFile(const char* path, int kind)
{
    // Both saves pass true as their last argument; the result only decides whether the failure
    // text is shown.
    const bool saved = kind == kSaveControllerMap ? plugin_->saveControllerMap(path, true)
                                                  : plugin_->saveStateFile(path, isProgram(kind), true);
    if (!saved)
        showMessage(kFailures[kind], sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
}

bool Frame::checkFile(const char* path, bool skip, int kind)
{
    // When checking is skipped or the kind is a save, the file counts as valid.
    if (skip || !isLoad(kind))
        return true;
    sorrel::toolkit::posix::File file;
    if (path == nullptr || !file.open(path, sorrel::toolkit::posix::File::kBinaryRead))
        return false;
    // A trial read (last argument true) runs on a handle of its own, and only its result is kept.
    const bool valid = kind == kLoadControllerMap ? plugin_->readControllerMap(file, true)
                                                  : plugin_->readStateFile(file, isProgram(kind), true);
    file.close();
    return valid;
}

} // namespace sorrel::editor
