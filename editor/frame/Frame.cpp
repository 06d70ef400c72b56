#include "editor/frame/Frame.h"

#include "toolkit/core/MouseRouter.h"
#include "editor/frame/AboutBox.h"
#include "editor/frame/SharedEditorState.h"
#include "editor/frame/Footer.h"
#include "editor/frame/ProgramList.h"
#include "editor/frame/ToolTip.h"
#include "editor/frame/EditorLayer.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/UiLock.h"

#include <algorithm>
#include <cstring>

namespace sorrel::editor {

namespace {

constexpr std::size_t kNameSize = 64;

} // namespace

Frame::Frame(plugin::VstFramework* plugin) : sorrel::toolkit::VstEditor(plugin), plugin_(plugin) {}

Frame::~Frame()
{
    // The UI thread stops before anything it uses goes; a window opened on this
    // thread (tests) closes too.
    close();
    closeWindow();
    if (initialised_)
        SharedEditorState::release();
}

bool Frame::init()
{
    const bool images = SharedEditorState::acquire(getImageTable());
    initialised_ = true;
    dirty_.assign(static_cast<std::size_t>(plugin_->getParameterCount()), 0);
    currentView_ = -1;
    requestedView_ = kViewMain;
    tipParameter_ = shownParameter_ = -1;
    listMode_ = previousListMode_ = -1;
    pendingProgram_ = -1;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
    return images;
}

const sorrel::toolkit::Bitmap* Frame::imageAt(int index) const { return SharedEditorState::imageAt(index, getScale()); }

bool Frame::createRootLayer()
{
    sorrel::toolkit::UiLock ui;
    if (!sorrel::toolkit::VstEditor::createRootLayer())
        return false;
    if (!createFooter())
        destroyFooter();
    createToolTip();
    buildControllerMenu();
    buildContextMenu();
    buildControlChangeMenu();
    elapsed_ = 0;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
    switchView(requestedView_);
    return true;
}

void Frame::destroyLayers()
{
    sorrel::toolkit::UiLock ui;
    sorrel::toolkit::VstEditor::destroyLayers();
    if (openMenu_ != nullptr)
        openMenu_->cancel();
    controlChangeMenu_.destroy();
    contextMenu_.destroy();
    controllerMenu_.destroy();
    closeProgList();
    destroyAbout();
    destroyProgList();
    destroyToolTip();
    destroyFooter();
    destroyPanel();
    if (currentView_ >= 0)
        requestedView_ = currentView_;
    currentView_ = -1;
    aboutWanted_ = false;
    tipVisible_ = false;
    elapsed_ = 0;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
}

void Frame::onIdle()
{
    std::lock_guard<sorrel::toolkit::posix::Semaphore> idle(SharedEditorState::idleLock());
    plugin_->drainEditorNotices(*this);
    idleWork();
    flushDirtyRects();
}

void Frame::onBeforePress()
{
    std::lock_guard<sorrel::toolkit::posix::Semaphore> idle(SharedEditorState::idleLock());
    plugin_->drainEditorNotices(*this);
    applyDirtyParameters();
}

void Frame::applyDirtyParameters()
{
    sorrel::toolkit::UiLock ui;
    if (panel_ == nullptr)
        return;
    for (std::size_t index = 0; index < dirty_.size(); ++index) {
        if (dirty_[index] == 0)
            continue;
        dirty_[index] = 0;
        const int parameter = static_cast<int>(index);
        panel_->setControlFromParameter(parameter, parameterValue(parameter), true);
    }
}

void Frame::idleWork()
{
    sorrel::toolkit::UiLock ui;
    applyDirtyParameters();
    if (tipPending_)
        composeTip();
    const std::uint32_t now = sorrel::toolkit::getPlatform().getTickCount();
    elapsed_ = now - lastIdle_;
    lastIdle_ = now;
    if (pendingProgram_ >= 0) {
        const int program = pendingProgram_;
        pendingProgram_ = -1;
        applyProgramChange(program, pendingProgramFlag_);
    }
    if (requestedView_ != currentView_)
        switchView(requestedView_);
    if (panel_ != nullptr)
        panel_->runIdle(static_cast<int>(elapsed_));
    if (footer_ != nullptr)
        footer_->runIdle(static_cast<int>(elapsed_));
    overlayIdle();
}

// Notifications.

void Frame::onProgramChanged(int program, bool flag)
{
    pendingProgram_ = program;
    pendingProgramFlag_ = flag;
}

void Frame::onProgramNameChanged(const char* name, bool redraw)
{
    if (panel_ != nullptr)
        panel_->onProgramNameChanged(name, redraw);
    if (footer_ != nullptr)
        footer_->onProgramNameChanged(name, redraw);
    if (progList_ != nullptr)
        progList_->onProgramNameChanged(name, redraw);
}

void Frame::onParameterChanged(int index, float, bool)
{
    if (index >= 0 && static_cast<std::size_t>(index) < dirty_.size())
        dirty_[static_cast<std::size_t>(index)] = 1;
}

void Frame::onGlobalChanged(int index, float value, bool flag)
{
    if (panel_ != nullptr)
        panel_->setControlFromGlobal(index, value, flag);
}

void Frame::onControllerAssigned(int parameter, int controller)
{
    if (panel_ != nullptr)
        panel_->onControllerAssigned(parameter, controller);
}

void Frame::onModifiedChanged(bool)
{
    if (footer_ != nullptr)
        footer_->onModifiedChanged();
    if (progList_ != nullptr)
        progList_->onModifiedChanged();
}

void Frame::onNoteOn(int key, int velocity)
{
    if (panel_ != nullptr)
        panel_->onNoteOn(key, velocity);
}

void Frame::onNoteOff(int key)
{
    if (panel_ != nullptr)
        panel_->onNoteOff(key);
}

void Frame::onControlChangeReceived(int controller, int value)
{
    if (panel_ != nullptr)
        panel_->onControllerReceived(controller, value);
}

void Frame::onAllNotesReset()
{
    if (panel_ != nullptr)
        panel_->onAllNotesReset();
}

void Frame::onProgramWritten(int)
{
    if (progList_ != nullptr)
        progList_->refreshLater(false);
}

void Frame::suspendUpdates(bool suspended)
{
    if (panel_ != nullptr)
        panel_->setSuspended(suspended);
}

void Frame::refreshAll(bool now)
{
    EditorLayer* layers[] = {panel_, footer_, progList_, about_};
    for (EditorLayer* layer : layers)
        if (layer != nullptr)
            layer->refreshLater(now);
}

void Frame::onChunkLoading()
{
    sorrel::toolkit::UiLock ui;
    getKeyFocus().releaseFocus(nullptr);
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get(); mouse != nullptr && mouse->getCapture() != nullptr)
        mouse->releaseCapture();
}

void Frame::onProgramsReloaded()
{
    if (progList_ != nullptr) {
        progList_->onProgramChanged(withPlugin([](plugin::VstFramework& plugin) { return plugin.getProgram(); }), false);
        progList_->refreshLater(false);
    }
    if (footer_ != nullptr)
        footer_->refreshLater(false);
}

void Frame::applyProgramChange(int program, bool flag)
{
    getKeyFocus().releaseFocus(nullptr);
    if (panel_ != nullptr)
        panel_->onProgramChanged(program, flag);
    if (footer_ != nullptr)
        footer_->onProgramChanged(program, flag);
    if (progList_ != nullptr)
        progList_->onProgramChanged(program, flag);
}

// Views.

bool Frame::switchView(int view)
{
    sorrel::toolkit::UiLock ui;
    if (panel_ != nullptr && view == currentView_)
        return true;
    if (getRootLayer() == nullptr)
        return false;
    showParameterTip(nullptr, nullptr);
    EditorLayer* layer = makePanel(view);
    if (layer == nullptr) {
        showMessage("Illegal View", sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
        requestedView_ = currentView_ >= 0 ? currentView_ : requestedView_;
        return false;
    }
    if (!layer->create(0, 0, this, plugin_)) {
        delete layer;
        requestedView_ = currentView_ >= 0 ? currentView_ : requestedView_;
        return false;
    }
    layer->show(false);
    EditorLayer* old = panel_;
    panel_ = layer;
    currentView_ = view;
    requestedView_ = view;
    if (old != nullptr) {
        old->setSuspended(true);
        old->close();
        delete old;
    }
    // The panel lies under every other layer (program list, footer, tool tip, about box).
    setLayerOrder(panel_, 1, false);
    raiseOverlays();
    if (footer_ != nullptr)
        footer_->onViewChanged(view);
    panel_->refreshLater(false);
    addDirtyRect(nullptr);
    return true;
}

void Frame::destroyPanel()
{
    if (panel_ == nullptr)
        return;
    panel_->setSuspended(true);
    panel_->close();
    delete panel_;
    panel_ = nullptr;
}

// Parameter tip.

void Frame::setTipParameter(int parameter)
{
    tipParameter_ = parameter;
    tipPending_ = true;
}

void Frame::showParameterTip(const char* first, const char* second)
{
    tipVisible_ = first != nullptr || second != nullptr;
    tipLines_[0] = first != nullptr ? first : "";
    tipLines_[1] = second != nullptr ? second : "";
    if (!tipVisible_)
        shownParameter_ = -1;
    if (tipVisible_ && toolTip_ != nullptr) {
        toolTip_->setWidth(static_cast<int>(std::max(tipLines_[0].size(), tipLines_[1].size())), false);
        toolTip_->setLine(0, tipLines_[0].c_str(), true);
        toolTip_->setLine(1, tipLines_[1].c_str(), true);
    }
}

void Frame::moveParameterTip(int x, int y)
{
    tipMoved_ = tipMoved_ || tipAt_ != sorrel::toolkit::Point{x, y};
    tipAt_ = {x, y};
}

void Frame::composeTip()
{
    tipPending_ = false;
    const int index = tipParameter_;
    if (index < 0 || index >= plugin_->getParameterCount()) {
        showParameterTip(nullptr, nullptr);
        return;
    }
    char name[kNameSize] = {};
    char display[kNameSize] = {};
    char label[kNameSize] = {};
    withPlugin([&](plugin::VstFramework& plugin) {
        plugin.getParameterName(index, name);
        plugin.getParameterDisplay(index, display);
        plugin.getParameterLabel(index, label);
        return 0;
    });
    // A hidden parameter's name starts with a zero byte.
    const std::string shownName = name[0] == '\0' ? std::string(name + 1) : std::string(name);
    std::string value = std::string(display) + label;
    if (value.size() < shownName.size())
        value.insert(0, shownName.size() - value.size(), ' ');
    showParameterTip(shownName.c_str(), value.c_str());
    shownParameter_ = index;
}

// Program list.

void Frame::openProgList(int mode)
{
    previousListMode_ = listMode_;
    listWanted_ = true;
    listMode_ = mode;
    withPlugin([mode](plugin::VstFramework& plugin) {
        plugin.setWriteMode(mode == 1);
        return 0;
    });
    if (progList_ != nullptr) {
        progList_->setMode(mode, false);
        setFooterButton(mode == 0 ? Footer::kProgWrite : Footer::kProgList, 0);
    } else if (currentView_ >= 0) {
        setFooterButton(currentView_, 0);
    }
    setFooterButton(Footer::kProgList, 1);
}

void Frame::closeProgList()
{
    withPlugin([](plugin::VstFramework& plugin) {
        plugin.setWriteMode(false);
        return 0;
    });
    setFooterButton(Footer::kProgList, 0);
    if (currentView_ >= 0)
        setFooterButton(currentView_, 1);
    listWanted_ = false;
    listMode_ = previousListMode_ = -1;
}

bool Frame::writeProgram()
{
    const int chosen = progList_ != nullptr ? progList_->getSelected() : -1;
    return withPlugin([chosen](plugin::VstFramework& plugin) {
        return plugin.writeProgramAndSelect(chosen >= 0 ? chosen : plugin.getProgram());
    });
}

void Frame::showMessage(const char* text, int buttons, int icon)
{
    sorrel::toolkit::showMessage(text, effectName().c_str(), getNativeWindow(), buttons, icon);
}

std::string Frame::effectName()
{
    char name[kNameSize] = {};
    plugin_->getEffectName(name);
    return name;
}

} // namespace sorrel::editor
