// The editor frame: the editor the host opens, with the window's stack of layers (panel, program list, footer,
// tool tip, about box), the views, the menus, the program clipboard and the file
// dialogs, and the one place through which the plug-in tells the user interface
// what changed. The plug-in's notices arrive on the editor's UI thread (drained at
// its tick); parameter changes and program changes are only recorded there and
// carried out by the idle work. Calls into the plug-in that read its state take
// the instance lock for their length, as the host's calls do.
#pragma once

#include "plugin/framework/VstFramework.h"
#include "plugin/framework/InstrumentListener.h"
#include "toolkit/platform/FileDialogListener.h"
#include "toolkit/platform/PopupMenu.h"
#include "toolkit/platform/posix/Semaphore.h"
#include "toolkit/vst/VstEditor.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace sorrel::toolkit { class Bitmap; }

namespace sorrel::editor {

class AboutBox;
class Footer;
class EditorLayer;
class ProgramList;
class ToolTip;

class Frame : public sorrel::toolkit::VstEditor, public plugin::InstrumentListener, public sorrel::toolkit::FileDialogListener {
public:
    enum View { kViewMain = 0, kViewEdit = 1, kViewGlobal = 2 };
    // The kinds of the six file dialogs.
    enum FileKind { kLoadBank, kLoadProgram, kSaveBank, kSaveProgram, kLoadControllerMap, kSaveControllerMap };
    // Context menu commands (item number + 1).
    enum ContextCommand {
        kCopyProgram = 1,
        kPasteProgram,
        kLoadControllerMapItem,
        kSaveControllerMapItem,
        kToggleAssignments,
        kMakeDefaultBank = 7,
        kMakeDefaultControllerMap,
        kAbout = 10,
    };
    static constexpr int kControllerNone = 511;
    static constexpr int kFirstController = 256;
    static constexpr int kLearn = 512;

    explicit Frame(plugin::VstFramework* plugin);
    ~Frame() override;

    // Called once right after construction; false when an image failed to load
    // (the editor still works).
    virtual bool init();
    plugin::VstFramework* getPlugin() const { return plugin_; }

    // The idle tick of the UI thread.
    void onIdle() override;
    void onBeforePress() override;

    // Window
    bool createRootLayer() override;
    void destroyLayers() override;

    // InstrumentListener
    void onProgramChanged(int program, bool flag) override;
    void onProgramNameChanged(const char* name, bool redraw) override;
    void onParameterChanged(int index, float value, bool flag) override;
    void onGlobalChanged(int index, float value, bool flag) override;
    void onControllerAssigned(int parameter, int controller) override;
    void onModifiedChanged(bool edited) override;
    void onNoteOn(int key, int velocity) override;
    void onNoteOff(int key) override;
    void onControlChangeReceived(int controller, int value) override;
    void onAllSoundOff() override { onAllNotesReset(); }
    void onAllNotesReset() override;
    void onProgramWritten(int program) override;
    void suspendUpdates(bool suspended) override;
    void refreshAll(bool now) override;
    void onChunkLoading() override;
    void onProgramsReloaded() override;

    // Views.
    virtual bool switchView(int view);
    void requestView(int view) { requestedView_ = view; }
    int getCurrentView() const { return currentView_; }
    int getRequestedView() const { return requestedView_; }
    EditorLayer* getPanel() const { return panel_; }
    Footer* getFooter() const { return footer_; }
    ToolTip* getToolTip() const { return toolTip_; }
    ProgramList* getProgList() const { return progList_; }
    AboutBox* getAbout() const { return about_; }

    // Parameter tip: the panels name the parameter under the mouse or being changed.
    void setTipParameter(int parameter);
    void showParameterTip(const char* first, const char* second);
    void moveParameterTip(int x, int y);
    int getShownParameter() const { return shownParameter_; }
    const std::string& tipLine(int line) const { return tipLines_[line & 1]; }
    bool isTipVisible() const { return tipVisible_; }
    sorrel::toolkit::Point tipPosition() const { return tipAt_; }

    // Program list (the write switch opens it in mode 1).
    void openProgList(int mode);
    void closeProgList();
    int getListMode() const { return listMode_; }
    int getPreviousListMode() const { return previousListMode_; }
    bool isListWanted() const { return listWanted_; }
    bool isAboutWanted() const { return aboutWanted_; }
    // The about box goes at the next tick.
    void closeAbout() { aboutWanted_ = false; }
    bool writeProgram();

    // Menus.
    void showContextMenu(int x, int y);
    sorrel::toolkit::PopupMenu* getControllerMenu() { return &controllerMenu_; }
    sorrel::toolkit::PopupMenu* getContextMenu() { return &contextMenu_; }
    sorrel::toolkit::PopupMenu* getControlChangeMenu() { return &controlChangeMenu_; }
    // The control change menu with the assigned controller marked (-1: "None") and
    // its second item offering to learn or to cancel learning.
    sorrel::toolkit::PopupMenu* prepareControlChangeMenu(int controller, bool learning);
    void setOpenMenu(sorrel::toolkit::PopupMenu* menu) { openMenu_ = menu; }
    void clearOpenMenu() { openMenu_ = nullptr; }
    bool confirmThenSave(const char* question, bool controllerMap);

    // Clipboard.
    void registerProgramClipboardFormat(const char* name);
    bool copyProgram();
    bool pasteProgram();

    // File dialogs; false when the dialog could not be shown.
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

    virtual int getImageCount() const = 0;
    virtual std::span<const char* const> getImageTable() const = 0;
    const sorrel::toolkit::Bitmap* imageAt(int index) const;

    // Reads of the plug-in's state under its instance lock.
    template <typename Read>
    auto withPlugin(Read read)
    {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(plugin_->instanceLock());
        return read(*plugin_);
    }
    float parameterValue(int index)
    {
        return withPlugin([index](plugin::VstFramework& plugin) { return plugin.getParameter(index); });
    }
    float globalValue(int index)
    {
        return withPlugin([index](plugin::VstFramework& plugin) { return plugin.getGlobalSetting(index); });
    }
    bool isDirty(int index) const { return dirty_[static_cast<std::size_t>(index)] != 0; }

protected:
    // The new panel for a view; null for a view this editor does not have.
    virtual EditorLayer* makePanel(int view) = 0;
    // The work of one tick, with the shared idle lock held.
    void idleWork();
    void applyDirtyParameters();
    void applyProgramChange(int program, bool flag);
    void destroyPanel();
    // The footer, tool tip, program list and about box (FrameLayers.cpp).
    bool createFooter();
    void destroyFooter();
    bool createToolTip();
    void destroyToolTip();
    bool createProgList();
    void destroyProgList();
    bool createAbout();
    void destroyAbout();
    // Program list, footer, tool tip and about box above the panel, in that order.
    void raiseOverlays();
    // Steps 7 to 9 of the tick: the tool tip, the program list and the about box.
    void overlayIdle();
    // A button of the footer lit or dark, when there is a footer.
    void setFooterButton(int button, int index);
    void showMessage(const char* text, int buttons, int icon);
    std::string effectName();

private:
    void buildControllerMenu();
    void buildContextMenu();
    void buildControlChangeMenu();
    void composeTip();
    bool runFileDialog(int kind);
    void loadChosenFile(const char* path, int kind);
    void saveChosenFile(const char* path, int kind);

    plugin::VstFramework* plugin_;
    std::vector<std::uint8_t> dirty_;
    int currentView_ = -1;
    int requestedView_ = kViewMain;
    EditorLayer* panel_ = nullptr;
    Footer* footer_ = nullptr;
    ToolTip* toolTip_ = nullptr;
    ProgramList* progList_ = nullptr;
    AboutBox* about_ = nullptr;
    // Parameter tip.
    bool tipVisible_ = false;
    bool tipMoved_ = false;
    sorrel::toolkit::Point tipAt_;
    int shownParameter_ = -1;
    bool tipPending_ = false;
    int tipParameter_ = -1;
    std::string tipLines_[2];
    // Program list and about box.
    bool listWanted_ = false;
    int listMode_ = -1;
    int previousListMode_ = -1;
    bool aboutWanted_ = false;
    // Idle timing.
    std::uint32_t elapsed_ = 0;
    std::uint32_t lastIdle_ = 0;
    sorrel::toolkit::PopupMenu controllerMenu_;
    sorrel::toolkit::PopupMenu contextMenu_;
    sorrel::toolkit::PopupMenu controlChangeMenu_;
    sorrel::toolkit::PopupMenu* openMenu_ = nullptr;
    unsigned clipboardFormat_ = 0;
    int pendingProgram_ = -1;
    bool pendingProgramFlag_ = false;
    bool initialised_ = false;
};

} // namespace sorrel::editor
