/*
 * Implements the editor frame's lifetime, its handling of plug-in notices and its view switching.
 * Parameter changes only mark dirty_ and program changes only set pendingProgram_; the other
 * notices go straight to whichever layers exist. Each idle tick holds the idle lock, drains the
 * notices, then runs IdleWork. IdleWork applies dirty parameters, the parameter tip, the pending
 * program and any requested view, then the panel's and footer's idle work, then the overlays. Init
 * must run before the window opens, since it sizes dirty_ and acquires the shared images that the
 * destructor releases.
 */
#include "editor/frame/M4417VstEditor.h"

#include "toolkit/core/MouseRouter.h"
#include "editor/frame/M4417AboutLayer.h"
#include "editor/frame/M4417EditorShared.h"
#include "editor/frame/M4417FooterLayer.h"
#include "editor/frame/M4417ProgListLayer.h"
#include "editor/frame/M4417ToolTipLayer.h"
#include "editor/frame/M4417LayerBase.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/UiLock.h"

#include <algorithm>
#include <cstring>

namespace {

// Size of the zeroed buffers that the plug-in's parameter name, display, label and effect name are
// written into.
constexpr std::size_t kNameSize = 64;

} // namespace

CM4417VstEditor::CM4417VstEditor(CM4417Vst* plugin) : sorrel::toolkit::VstEditor(plugin), plugin_(plugin) {}

CM4417VstEditor::~CM4417VstEditor()
{
    // The UI thread stops before anything it uses goes; a window opened on this
    // thread (tests) closes too.
    close();
    closeWindow();
    // Release pairs with the Acquire in Init, so an editor whose Init never ran does not release.
    if (initialised_)
        CM4417EditorShared::release();
}

bool CM4417VstEditor::Init()
{
    // The result only reports image loading: the editor counts as initialised either way, so the
    // destructor still releases.
    const bool images = CM4417EditorShared::Acquire(GetImageTable());
    initialised_ = true;
    // One flag per parameter, all clear at first; OnParameterChanged ignores indices outside this
    // range.
    dirty_.assign(static_cast<std::size_t>(plugin_->getParameterCount()), 0);
    // -1 means no panel is shown, so the first createRootLayer builds the requested view.
    currentView_ = -1;
    requestedView_ = kViewMain;
    tipParameter_ = shownParameter_ = -1;
    listMode_ = previousListMode_ = -1;
    pendingProgram_ = -1;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
    return images;
}

const sorrel::toolkit::Bitmap* CM4417VstEditor::Image(int index) const { return CM4417EditorShared::Image(index, getScale()); }

bool CM4417VstEditor::createRootLayer()
{
    sorrel::toolkit::UiLock ui;
    if (!sorrel::toolkit::VstEditor::createRootLayer())
        return false;
    // A footer that cannot be made does not fail the window; every later use checks footer_ for
    // null.
    if (!CreateFooter())
        DestroyFooter();
    CreateToolTip();
    BuildControllerMenu();
    BuildContextMenu();
    BuildControlChangeMenu();
    // The idle clock restarts, so the first tick after opening does not count the time the window
    // was closed.
    elapsed_ = 0;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
    // This is the view last requested, which destroyLayers sets to the view shown when the window
    // closed, so reopening returns to it.
    SwitchView(requestedView_);
    return true;
}

void CM4417VstEditor::destroyLayers()
{
    sorrel::toolkit::UiLock ui;
    sorrel::toolkit::VstEditor::destroyLayers();
    // An open menu is cancelled before the menus are destroyed.
    if (openMenu_ != nullptr)
        openMenu_->cancel();
    controlChangeMenu_.destroy();
    contextMenu_.destroy();
    controllerMenu_.destroy();
    // CloseProgList takes the plug-in out of write mode and clears listWanted_, so a reopened
    // window starts without the list.
    CloseProgList();
    DestroyAbout();
    DestroyProgList();
    DestroyToolTip();
    DestroyFooter();
    DestroyPanel();
    // Remembers the shown view for the next createRootLayer; currentView_ -1 then marks that no
    // panel exists.
    if (currentView_ >= 0)
        requestedView_ = currentView_;
    currentView_ = -1;
    aboutWanted_ = false;
    tipVisible_ = false;
    elapsed_ = 0;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
}

void CM4417VstEditor::onIdle()
{
    // Held for the whole tick; onBeforePress takes the same lock, so its work and a tick never
    // interleave.
    std::lock_guard<sorrel::toolkit::posix::Semaphore> idle(CM4417EditorShared::IdleLock());
    // Notices are drained first, so the work below sees the plug-in's latest changes.
    plugin_->drainEditorNotices(*this);
    IdleWork();
    flushDirtyRects();
}

void CM4417VstEditor::onBeforePress()
{
    std::lock_guard<sorrel::toolkit::posix::Semaphore> idle(CM4417EditorShared::IdleLock());
    plugin_->drainEditorNotices(*this);
    // Pending parameter changes reach the controls before the press is handled, so the press acts
    // on current values.
    ApplyDirtyParameters();
}

void CM4417VstEditor::ApplyDirtyParameters()
{
    sorrel::toolkit::UiLock ui;
    if (panel_ == nullptr)
        return;
    // Only flagged parameters are pushed, each once per call however many changes arrived. For
    // example, three changes to parameter 5 between ticks give one SetControlFromParameter with
    // the value read now.
    for (std::size_t index = 0; index < dirty_.size(); ++index) {
        if (dirty_[index] == 0)
            continue;
        dirty_[index] = 0;
        const int parameter = static_cast<int>(index);
        panel_->SetControlFromParameter(parameter, ParameterValue(parameter), true);
    }
}

void CM4417VstEditor::IdleWork()
{
    sorrel::toolkit::UiLock ui;
    ApplyDirtyParameters();
    if (tipPending_)
        ComposeTip();
    const std::uint32_t now = sorrel::toolkit::getPlatform().getTickCount();
    // Unsigned subtraction keeps elapsed_ right across a wrap of the tick counter: going from
    // 4294967290 to 4 gives 10.
    elapsed_ = now - lastIdle_;
    lastIdle_ = now;
    // The request is cleared before it is applied, so the apply runs once per recorded change.
    if (pendingProgram_ >= 0) {
        const int program = pendingProgram_;
        pendingProgram_ = -1;
        ApplyProgramChange(program, pendingProgramFlag_);
    }
    // The view switch comes before the panel's idle, so a new panel gets its first RunIdle in the
    // same tick.
    if (requestedView_ != currentView_)
        SwitchView(requestedView_);
    if (panel_ != nullptr)
        panel_->RunIdle(static_cast<int>(elapsed_));
    if (footer_ != nullptr)
        footer_->RunIdle(static_cast<int>(elapsed_));
    OverlayIdle();
}

// Notifications.

void CM4417VstEditor::OnProgramChanged(int program, bool flag)
{
    // The change is only recorded; several changes between ticks collapse to the last one.
    pendingProgram_ = program;
    pendingProgramFlag_ = flag;
}

void CM4417VstEditor::OnProgramNameChanged(const char* name, bool redraw)
{
    if (panel_ != nullptr)
        panel_->OnProgramNameChanged(name, redraw);
    if (footer_ != nullptr)
        footer_->OnProgramNameChanged(name, redraw);
    if (progList_ != nullptr)
        progList_->OnProgramNameChanged(name, redraw);
}

// The value and flag are ignored, because ApplyDirtyParameters reads the value again from the
// plug-in.
void CM4417VstEditor::OnParameterChanged(int index, float, bool)
{
    if (index >= 0 && static_cast<std::size_t>(index) < dirty_.size())
        dirty_[static_cast<std::size_t>(index)] = 1;
}

void CM4417VstEditor::OnGlobalChanged(int index, float value, bool flag)
{
    if (panel_ != nullptr)
        panel_->SetControlFromGlobal(index, value, flag);
}

void CM4417VstEditor::OnControllerAssigned(int parameter, int controller)
{
    if (panel_ != nullptr)
        panel_->OnControllerAssigned(parameter, controller);
}

void CM4417VstEditor::OnModifiedChanged(bool)
{
    if (footer_ != nullptr)
        footer_->OnModifiedChanged();
    if (progList_ != nullptr)
        progList_->OnModifiedChanged();
}

void CM4417VstEditor::OnNoteOn(int key, int velocity)
{
    if (panel_ != nullptr)
        panel_->OnNoteOn(key, velocity);
}

void CM4417VstEditor::OnNoteOff(int key)
{
    if (panel_ != nullptr)
        panel_->OnNoteOff(key);
}

void CM4417VstEditor::OnControlChangeReceived(int controller, int value)
{
    if (panel_ != nullptr)
        panel_->OnControllerReceived(controller, value);
}

void CM4417VstEditor::OnAllNotesReset()
{
    if (panel_ != nullptr)
        panel_->OnAllNotesReset();
}

void CM4417VstEditor::OnProgramWritten(int)
{
    // The list reloads at its next idle, not now.
    if (progList_ != nullptr)
        progList_->RefreshLater(false);
}

void CM4417VstEditor::SuspendUpdates(bool suspended)
{
    // Only the panel is suspended: its RunIdle then skips both its refresh and its Idle, while the
    // other layers keep running.
    if (panel_ != nullptr)
        panel_->SetSuspended(suspended);
}

void CM4417VstEditor::RefreshAll(bool now)
{
    // The program list and the about box are null unless they are open.
    CM4417LayerBase* layers[] = {panel_, footer_, progList_, about_};
    for (CM4417LayerBase* layer : layers)
        if (layer != nullptr)
            layer->RefreshLater(now);
}

void CM4417VstEditor::OnChunkLoading()
{
    sorrel::toolkit::UiLock ui;
    // Key focus and mouse capture are dropped before a chunk replaces the state, so that no
    // control keeps editing or dragging a value that is about to change.
    getKeyFocus().releaseFocus(nullptr);
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get(); mouse != nullptr && mouse->getCapture() != nullptr)
        mouse->releaseCapture();
}

void CM4417VstEditor::OnProgramsReloaded()
{
    if (progList_ != nullptr) {
        // The current program number is read under the instance lock.
        progList_->OnProgramChanged(WithPlugin([](CM4417Vst& plugin) { return plugin.getProgram(); }), false);
        progList_->RefreshLater(false);
    }
    if (footer_ != nullptr)
        footer_->RefreshLater(false);
}

void CM4417VstEditor::ApplyProgramChange(int program, bool flag)
{
    // No control keeps key focus across the program change.
    getKeyFocus().releaseFocus(nullptr);
    if (panel_ != nullptr)
        panel_->OnProgramChanged(program, flag);
    if (footer_ != nullptr)
        footer_->OnProgramChanged(program, flag);
    if (progList_ != nullptr)
        progList_->OnProgramChanged(program, flag);
}

// Views.

bool CM4417VstEditor::SwitchView(int view)
{
    sorrel::toolkit::UiLock ui;
    // Asking for the shown view does nothing, but with no panel the same view number is built
    // again.
    if (panel_ != nullptr && view == currentView_)
        return true;
    // Without a root layer the request stays in requestedView_, so IdleWork tries again on later
    // ticks.
    if (getRootLayer() == nullptr)
        return false;
    // Any tip shown by the old panel is hidden.
    ShowParameterTip(nullptr, nullptr);
    CM4417LayerBase* layer = MakePanel(view);
    if (layer == nullptr) {
        showMessage("Illegal View", sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
        // On failure the request falls back to the shown view, so IdleWork stops retrying. With no
        // view shown, the request is kept.
        requestedView_ = currentView_ >= 0 ? currentView_ : requestedView_;
        return false;
    }
    if (!layer->create(0, 0, this, plugin_)) {
        delete layer;
        requestedView_ = currentView_ >= 0 ? currentView_ : requestedView_;
        return false;
    }
    // The new panel is made and shown before the old one goes. The old panel is suspended so that
    // it does no idle work while it closes.
    layer->show(false);
    CM4417LayerBase* old = panel_;
    panel_ = layer;
    currentView_ = view;
    requestedView_ = view;
    if (old != nullptr) {
        old->SetSuspended(true);
        old->close();
        delete old;
    }
    // The panel lies under every other layer (program list, footer, tool tip, about box).
    setLayerOrder(panel_, 1, false);
    RaiseOverlays();
    if (footer_ != nullptr)
        footer_->OnViewChanged(view);
    // Its controls load from the plug-in at its first RunIdle rather than here.
    panel_->RefreshLater(false);
    addDirtyRect(nullptr);
    return true;
}

void CM4417VstEditor::DestroyPanel()
{
    if (panel_ == nullptr)
        return;
    // The panel is suspended before it is closed, as in SwitchView.
    panel_->SetSuspended(true);
    panel_->close();
    delete panel_;
    panel_ = nullptr;
}

// Parameter tip.

void CM4417VstEditor::SetTipParameter(int parameter)
{
    tipParameter_ = parameter;
    tipPending_ = true;
}

void CM4417VstEditor::ShowParameterTip(const char* first, const char* second)
{
    // The tip is visible when either line is given; a missing line shows empty, and hiding the tip
    // forgets the shown parameter.
    tipVisible_ = first != nullptr || second != nullptr;
    tipLines_[0] = first != nullptr ? first : "";
    tipLines_[1] = second != nullptr ? second : "";
    if (!tipVisible_)
        shownParameter_ = -1;
    if (tipVisible_ && toolTip_ != nullptr) {
        // The width is the longer line's length in characters: "Cutoff" and "1200 Hz" give 7.
        toolTip_->SetWidth(static_cast<int>(std::max(tipLines_[0].size(), tipLines_[1].size())), false);
        toolTip_->SetLine(0, tipLines_[0].c_str(), true);
        toolTip_->SetLine(1, tipLines_[1].c_str(), true);
    }
}

void CM4417VstEditor::MoveParameterTip(int x, int y)
{
    // tipMoved_ stays set until OverlayIdle moves the tool tip, so several moves in one tick give
    // one setPosition.
    tipMoved_ = tipMoved_ || tipAt_ != sorrel::toolkit::Point{x, y};
    tipAt_ = {x, y};
}

void CM4417VstEditor::ComposeTip()
{
    // An index out of range, including -1 for no parameter, hides the tip.
    tipPending_ = false;
    const int index = tipParameter_;
    if (index < 0 || index >= plugin_->getParameterCount()) {
        ShowParameterTip(nullptr, nullptr);
        return;
    }
    char name[kNameSize] = {};
    char display[kNameSize] = {};
    char label[kNameSize] = {};
    // All three strings are read under one hold of the instance lock.
    WithPlugin([&](CM4417Vst& plugin) {
        plugin.getParameterName(index, name);
        plugin.getParameterDisplay(index, display);
        plugin.getParameterLabel(index, label);
        return 0;
    });
    // A hidden parameter's name starts with a zero byte.
    const std::string shownName = name[0] == '\0' ? std::string(name + 1) : std::string(name);
    std::string value = std::string(display) + label;
    // The value is padded on the left to the name's length: the name "Cutoff" with the value "12"
    // gives "    12".
    if (value.size() < shownName.size())
        value.insert(0, shownName.size() - value.size(), ' ');
    ShowParameterTip(shownName.c_str(), value.c_str());
    shownParameter_ = index;
}

// Program list.

void CM4417VstEditor::OpenProgList(int mode)
{
    previousListMode_ = listMode_;
    listWanted_ = true;
    listMode_ = mode;
    WithPlugin([mode](CM4417Vst& plugin) {
        // Mode 1 puts the plug-in in write mode; any other mode takes it out.
        plugin.setWriteMode(mode == 1);
        return 0;
    });
    // With the list open, mode 0 darkens the write button and other modes darken the list button.
    // Without the list, the current view's button darkens, with the view number used as the button
    // number. The list button is lit last in every case.
    if (progList_ != nullptr) {
        progList_->SetMode(mode, false);
        SetFooterButton(mode == 0 ? CM4417FooterLayer::kProgWrite : CM4417FooterLayer::kProgList, 0);
    } else if (currentView_ >= 0) {
        SetFooterButton(currentView_, 0);
    }
    SetFooterButton(CM4417FooterLayer::kProgList, 1);
}

void CM4417VstEditor::CloseProgList()
{
    WithPlugin([](CM4417Vst& plugin) {
        plugin.setWriteMode(false);
        return 0;
    });
    SetFooterButton(CM4417FooterLayer::kProgList, 0);
    // The view's footer button lights again, with the view number as the button number.
    if (currentView_ >= 0)
        SetFooterButton(currentView_, 1);
    listWanted_ = false;
    listMode_ = previousListMode_ = -1;
}

bool CM4417VstEditor::WriteProgram()
{
    // Writes to the program selected in the list. With no list open, or a negative selection, it
    // writes to the current program.
    const int chosen = progList_ != nullptr ? progList_->GetSelected() : -1;
    return WithPlugin([chosen](CM4417Vst& plugin) {
        return plugin.writeProgramAndSelect(chosen >= 0 ? chosen : plugin.getProgram());
    });
}

void CM4417VstEditor::showMessage(const char* text, int buttons, int icon)
{
    // The message box is titled with the plug-in's effect name.
    sorrel::toolkit::showMessage(text, EffectName().c_str(), getNativeWindow(), buttons, icon);
}

std::string CM4417VstEditor::EffectName()
{
    char name[kNameSize] = {};
    plugin_->getEffectName(name);
    return name;
}
