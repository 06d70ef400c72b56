// The editor frame: the editor the host opens, with the window's stack of layers (panel, program list, footer,
// tool tip, about box), the views, the menus, the program clipboard and the file
// dialogs, and the one place through which the plug-in tells the user interface
// what changed. The plug-in's notices arrive on the editor's UI thread (drained at
// its tick); parameter changes and program changes are only recorded there and
// carried out by the idle work. Calls into the plug-in that read its state take
// the instance lock for their length, as the host's calls do.
#pragma once

#include "plugin/framework/M4417Vst.h"
#include "plugin/framework/M4417VstListener.h"
#include "toolkit/platform/FileDialogListener.h"
#include "toolkit/platform/PopupMenu.h"
#include "toolkit/platform/posix/Semaphore.h"
#include "toolkit/vst/VstEditor.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

class CM4417AboutLayer;
class CM4417FooterLayer;
class CM4417LayerBase;
class CM4417ProgListLayer;
class CM4417ToolTipLayer;
namespace sorrel::toolkit { class Bitmap; }

class CM4417VstEditor : public sorrel::toolkit::VstEditor, public CM4417VstListener, public sorrel::toolkit::FileDialogListener {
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

    explicit CM4417VstEditor(CM4417Vst* plugin);
    ~CM4417VstEditor() override;

    // Called once right after construction; false when an image failed to load
    // (the editor still works).
    virtual bool Init();
    CM4417Vst* GetPlugin() const { return plugin_; }

    // The idle tick of the UI thread.
    void onIdle() override;
    void onBeforePress() override;

    // Window
    bool createRootLayer() override;
    void destroyLayers() override;

    // CM4417VstListener
    void OnProgramChanged(int program, bool flag) override;
    void OnProgramNameChanged(const char* name, bool redraw) override;
    void OnParameterChanged(int index, float value, bool flag) override;
    void OnGlobalChanged(int index, float value, bool flag) override;
    void OnControllerAssigned(int parameter, int controller) override;
    void OnModifiedChanged(bool edited) override;
    void OnNoteOn(int key, int velocity) override;
    void OnNoteOff(int key) override;
    void OnControlChangeReceived(int controller, int value) override;
    void onAllSoundOff() override { OnAllNotesReset(); }
    void OnAllNotesReset() override;
    void OnProgramWritten(int program) override;
    void SuspendUpdates(bool suspended) override;
    void RefreshAll(bool now) override;
    void OnChunkLoading() override;
    void OnProgramsReloaded() override;

    // Views.
    virtual bool SwitchView(int view);
    void RequestView(int view) { requestedView_ = view; }
    int GetCurrentView() const { return currentView_; }
    int GetRequestedView() const { return requestedView_; }
    CM4417LayerBase* GetPanel() const { return panel_; }
    CM4417FooterLayer* GetFooter() const { return footer_; }
    CM4417ToolTipLayer* GetToolTip() const { return toolTip_; }
    CM4417ProgListLayer* GetProgList() const { return progList_; }
    CM4417AboutLayer* GetAbout() const { return about_; }

    // Parameter tip: the panels name the parameter under the mouse or being changed.
    void SetTipParameter(int parameter);
    void ShowParameterTip(const char* first, const char* second);
    void MoveParameterTip(int x, int y);
    int GetShownParameter() const { return shownParameter_; }
    const std::string& TipLine(int line) const { return tipLines_[line & 1]; }
    bool IsTipVisible() const { return tipVisible_; }
    sorrel::toolkit::Point TipPosition() const { return tipAt_; }

    // Program list (the write switch opens it in mode 1).
    void OpenProgList(int mode);
    void CloseProgList();
    int GetListMode() const { return listMode_; }
    int GetPreviousListMode() const { return previousListMode_; }
    bool IsListWanted() const { return listWanted_; }
    bool IsAboutWanted() const { return aboutWanted_; }
    // The about box goes at the next tick.
    void CloseAbout() { aboutWanted_ = false; }
    bool WriteProgram();

    // Menus.
    void ShowContextMenu(int x, int y);
    sorrel::toolkit::PopupMenu* GetControllerMenu() { return &controllerMenu_; }
    sorrel::toolkit::PopupMenu* GetContextMenu() { return &contextMenu_; }
    sorrel::toolkit::PopupMenu* GetControlChangeMenu() { return &controlChangeMenu_; }
    // The control change menu with the assigned controller marked (-1: "None") and
    // its second item offering to learn or to cancel learning.
    sorrel::toolkit::PopupMenu* PrepareControlChangeMenu(int controller, bool learning);
    void SetOpenMenu(sorrel::toolkit::PopupMenu* menu) { openMenu_ = menu; }
    void ClearOpenMenu() { openMenu_ = nullptr; }
    bool ConfirmThenSave(const char* question, bool controllerMap);

    // Clipboard.
    void RegisterProgramClipboardFormat(const char* name);
    bool CopyProgram();
    bool PasteProgram();

    // File dialogs; false when the dialog could not be shown.
    bool LoadBankDialog() { return runFileDialog(kLoadBank); }
    bool LoadProgramDialog() { return runFileDialog(kLoadProgram); }
    bool SaveBankDialog() { return runFileDialog(kSaveBank); }
    bool SaveProgramDialog() { return runFileDialog(kSaveProgram); }
    bool LoadControllerMapDialog() { return runFileDialog(kLoadControllerMap); }
    bool SaveControllerMapDialog() { return runFileDialog(kSaveControllerMap); }
    void onFileChosen(sorrel::toolkit::FileDialog* dialog, int result, std::intptr_t kind) override;
    bool filterItem(sorrel::toolkit::FileDialog*, const char* path, bool folder, std::intptr_t kind) override
    {
        return CheckFile(path, folder, static_cast<int>(kind));
    }
    // Whether an open dialog may accept the file: the plug-in's loader checks it
    // without applying it.
    bool CheckFile(const char* path, bool skip, int kind);

    virtual int GetImageCount() const = 0;
    virtual std::span<const char* const> GetImageTable() const = 0;
    const sorrel::toolkit::Bitmap* Image(int index) const;

    // Reads of the plug-in's state under its instance lock.
    template <typename Read>
    auto WithPlugin(Read read)
    {
        std::lock_guard<sorrel::toolkit::posix::Semaphore> guard(plugin_->instanceLock());
        return read(*plugin_);
    }
    float ParameterValue(int index)
    {
        return WithPlugin([index](CM4417Vst& plugin) { return plugin.getParameter(index); });
    }
    float GlobalValue(int index)
    {
        return WithPlugin([index](CM4417Vst& plugin) { return plugin.getGlobalSetting(index); });
    }
    bool isDirty(int index) const { return dirty_[static_cast<std::size_t>(index)] != 0; }

protected:
    // The new panel for a view; null for a view this editor does not have.
    virtual CM4417LayerBase* MakePanel(int view) = 0;
    // The work of one tick, with the shared idle lock held.
    void IdleWork();
    void ApplyDirtyParameters();
    void ApplyProgramChange(int program, bool flag);
    void DestroyPanel();
    // The footer, tool tip, program list and about box (M4417VstEditorLayers.cpp).
    bool CreateFooter();
    void DestroyFooter();
    bool CreateToolTip();
    void DestroyToolTip();
    bool CreateProgList();
    void DestroyProgList();
    bool CreateAbout();
    void DestroyAbout();
    // Program list, footer, tool tip and about box above the panel, in that order.
    void RaiseOverlays();
    // Steps 7 to 9 of the tick: the tool tip, the program list and the about box.
    void OverlayIdle();
    // A button of the footer lit or dark, when there is a footer.
    void SetFooterButton(int button, int index);
    void showMessage(const char* text, int buttons, int icon);
    std::string EffectName();

private:
    void BuildControllerMenu();
    void BuildContextMenu();
    void BuildControlChangeMenu();
    void ComposeTip();
    bool runFileDialog(int kind);
    void LoadChosenFile(const char* path, int kind);
    void SaveChosenFile(const char* path, int kind);

    CM4417Vst* plugin_;
    std::vector<std::uint8_t> dirty_;
    int currentView_ = -1;
    int requestedView_ = kViewMain;
    CM4417LayerBase* panel_ = nullptr;
    CM4417FooterLayer* footer_ = nullptr;
    CM4417ToolTipLayer* toolTip_ = nullptr;
    CM4417ProgListLayer* progList_ = nullptr;
    CM4417AboutLayer* about_ = nullptr;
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
