/*
 * Implements the editor window and, as an instrument listener, the one receiver of the
 * instrument's notices. Notices are drained from the port under the shared idle lock, both at each
 * idle tick and before a press. Parameter changes only set a byte in dirty_, and program changes
 * only set pendingProgram_; idleWork later turns these into control updates on the panel, footer
 * and program list. Other notices go straight to whichever layers exist. A zoom change that the
 * host accepts is kept in rescaleTo_ and carried out by reopening the window at the next tick.
 */
#include "editor/frame/Frame.h"

#include "toolkit/core/MouseRouter.h"
#include "editor/frame/AboutBox.h"
#include "editor/frame/SharedEditorState.h"
#include "editor/frame/Footer.h"
#include "editor/frame/ProgramList.h"
#include "editor/frame/EditorLayer.h"
#include "plugin/records/GlobalSettings.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/Platform.h"
#include "toolkit/platform/UiLock.h"
#include "system/Semaphore.h"

#include <mutex>
#include <string>
#include <utility>

namespace sorrel::editor {

Frame::Frame(plugin::EditorPort& port) : port_(port) {}

Frame::~Frame()
{
    // The UI thread stops before anything it uses goes; a window opened on this
    // thread (tests) closes too.
    detach();
    // The window is closed only after detach has stopped the UI thread.
    closeWindow();
    // This release pairs with the acquire in init. initialised_ is set even when an image failed
    // to load, so the release happens in either case.
    if (initialised_)
        SharedEditorState::release();
}

bool Frame::init()
{
    const bool images = SharedEditorState::acquire(getImageTable());
    initialised_ = true;
    // One zero byte per parameter; notices for indices outside this range are dropped.
    dirty_.assign(static_cast<std::size_t>(port_.parameterCount()), 0);
    // Starting the clock at init makes the first elapsed time run from here.
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
    return images;
}

// Images come from the shared state at the window's current scale.
const sorrel::toolkit::Bitmap* Frame::imageAt(int index) const { return SharedEditorState::imageAt(index, getScale()); }

bool Frame::createRootLayer()
{
    sorrel::toolkit::UiLock ui;
    if (!sorrel::toolkit::HostedWindow::createRootLayer())
        return false;
    // Lamps far apart change in the same tick: each is drawn alone, not the span between them.
    setDirtyListMode(true);
    // Overlays and menus are made only after the base root layer exists. The knob mode follows the
    // stored global setting, and timing is reset so the first tick does not count the time the
    // window was closed.
    views_.createOverlays();
    menus_.build();
    followKnobModeSetting(port_.globalValue(sorrel::kGlobalKnobMode));
    elapsed_ = 0;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
    // The window opens on whichever view was last requested.
    views_.switchView(views_.getRequestedView());
    return true;
}

void Frame::destroyLayers()
{
    sorrel::toolkit::UiLock ui;
    // The base layers go first, then the menus and the views' layers; the tip is hidden together
    // with the window. The clock is reset in the same way as createRootLayer.
    sorrel::toolkit::HostedWindow::destroyLayers();
    menus_.destroy();
    views_.destroyLayers();
    tip_.hideWithWindow();
    elapsed_ = 0;
    lastIdle_ = sorrel::toolkit::getPlatform().getTickCount();
}

std::optional<sorrel::toolkit::Scale> Frame::userScale() const
{
    // A negative choice means the user never chose a zoom, which gives nullopt.
    const int zoom = sorrel::choiceOfSetting(port_.globalValue(sorrel::kGlobalZoom), sorrel::kZooms);
    return zoom >= 0 ? std::optional(sorrel::toolkit::Scale::fromIndex(zoom)) : std::nullopt;
}

bool Frame::zoomTo(sorrel::toolkit::Scale scale)
{
    const float before = port_.globalValue(sorrel::kGlobalZoom);
    // The new setting is stored first, and before keeps the old value so it can be restored if the
    // host refuses.
    port_.setGlobal(sorrel::kGlobalZoom, sorrel::choiceSetting(scale.index(), sorrel::kZooms));
    const sorrel::toolkit::Scale chosen = chooseScale();
    // SORREL_SCALE holds the scale, or it is the one shown.
    if (chosen == getScale())
        return true;
    // The host is asked for the editor's rectangle in device pixels at the chosen scale.
    const sorrel::toolkit::Rect& rect = editorRect();
    if (!port_.resizeEditor(chosen.deviceSize(rect.width()), chosen.deviceSize(rect.height()))) {
        port_.setGlobal(sorrel::kGlobalZoom, before);
        const std::string text =
            "The host did not resize the editor: it stays at " + std::to_string(getScale().percent()) + " %.";
        showMessage(text.c_str(), sorrel::toolkit::kOk, sorrel::toolkit::kIconInformation);
        return false;
    }
    // The window is rebuilt in onIdle rather than here, outside the event that called zoomTo.
    rescaleTo_ = chosen;
    return true;
}

void Frame::onIdle()
{
    // Outside any event of the window, which goes with it.
    if (const std::optional<sorrel::toolkit::Scale> scale = std::exchange(rescaleTo_, std::nullopt))
        reopenWindow(*scale);
    // std::exchange above clears rescaleTo_ as it is read, so each request reopens the window
    // once. Under the idle lock, the notices are drained into this frame's listener methods, the
    // recorded changes are applied, and the dirty rectangles are flushed.
    std::lock_guard<sorrel::system::Semaphore> idle(SharedEditorState::idleLock());
    port_.drainNotices(*this);
    idleWork();
    flushDirtyRects();
}

void Frame::onBeforePress()
{
    // Before a press, notices are drained and dirty parameters applied so that the pressed control
    // starts from the instrument's current values.
    std::lock_guard<sorrel::system::Semaphore> idle(SharedEditorState::idleLock());
    port_.drainNotices(*this);
    applyDirtyParameters();
}

void Frame::applyDirtyParameters()
{
    sorrel::toolkit::UiLock ui;
    EditorLayer* panel = views_.getPanel();
    // With no panel, the flags stay set and are applied once a panel exists.
    if (panel == nullptr)
        return;
    for (std::size_t index = 0; index < dirty_.size(); ++index) {
        if (dirty_[index] == 0)
            continue;
        // The flag is cleared first; Dirty::Mark leaves the repaint to the next flush.
        dirty_[index] = 0;
        const int parameter = static_cast<int>(index);
        panel->setControlFromParameter(parameter, parameterValue(parameter), toolkit::Dirty::Mark);
    }
}

void Frame::idleWork()
{
    sorrel::toolkit::UiLock ui;
    applyDirtyParameters();
    tip_.composePending();
    const std::uint32_t now = sorrel::toolkit::getPlatform().getTickCount();
    // Unsigned 32-bit subtraction stays right across a wrap of the tick count: now 10 after a last
    // tick of 0xFFFFFFF6 gives 20.
    elapsed_ = now - lastIdle_;
    lastIdle_ = now;
    // Several program notices drained in one tick leave only the last. It is cleared before being
    // applied.
    if (pendingProgram_ >= 0) {
        const int program = pendingProgram_;
        pendingProgram_ = -1;
        applyProgramChange(program);
    }
    views_.idle(static_cast<int>(elapsed_));
}

// Notifications.

void Frame::onProgramChanged(int program) { pendingProgram_ = program; }

// The new name goes to each of the panel, footer and program list that exists.
void Frame::onProgramNameChanged(const char* name)
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onProgramNameChanged(name);
    if (views_.getFooter() != nullptr)
        views_.getFooter()->onProgramNameChanged(name);
    if (views_.getProgList() != nullptr)
        views_.getProgList()->onProgramNameChanged(name);
}

void Frame::onParameterChanged(int index, float)
{
    // Negative or too-large indices are ignored, as is every index before init sizes dirty_.
    if (index >= 0 && static_cast<std::size_t>(index) < dirty_.size())
        dirty_[static_cast<std::size_t>(index)] = 1;
}

void Frame::followKnobModeSetting(float setting)
{
    if (const int mode = sorrel::choiceOfSetting(setting, sorrel::kKnobModes); mode >= 0)
        knobModes().setUserMode(static_cast<sorrel::toolkit::KnobMode>(mode));
}

void Frame::onGlobalChanged(int index, float value)
{
    // The knob-mode global also changes the frame's own knob mode before the panel sees the value.
    if (index == sorrel::kGlobalKnobMode)
        followKnobModeSetting(value);
    if (views_.getPanel() != nullptr)
        views_.getPanel()->setControlFromGlobal(index, value);
}

void Frame::onControllerAssigned(int parameter, int controller)
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onControllerAssigned(parameter, controller);
}

void Frame::onEditedChanged(plugin::Edited)
{
    if (views_.getFooter() != nullptr)
        views_.getFooter()->onModifiedChanged();
    if (views_.getProgList() != nullptr)
        views_.getProgList()->onModifiedChanged();
}

void Frame::onNoteOn(int key, int velocity)
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onNoteOn(key, velocity);
}

void Frame::onNoteOff(int key)
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onNoteOff(key);
}

void Frame::onControlChangeReceived(int controller, int value)
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onControllerReceived(controller, value);
}

void Frame::onAllNotesReset()
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onAllNotesReset();
}

void Frame::onProgramWritten(int)
{
    if (views_.getProgList() != nullptr)
        views_.getProgList()->refreshLater(toolkit::Paint::Later);
}

void Frame::onUpdatesSuspended(plugin::Updates updates)
{
    if (views_.getPanel() != nullptr)
        views_.getPanel()->setSuspended(updates == plugin::Updates::Suspended);
}

void Frame::onRefreshAll(plugin::Redraw redraw)
{
    // Missing layers are skipped; Redraw::Now paints at once, and anything else paints later.
    EditorLayer* layers[] = {views_.getPanel(), views_.getFooter(), views_.getProgList(), views_.getAbout()};
    for (EditorLayer* layer : layers)
        if (layer != nullptr)
            layer->refreshLater(redraw == plugin::Redraw::Now ? toolkit::Paint::Now : toolkit::Paint::Later);
}

void Frame::onChunkLoading()
{
    sorrel::toolkit::UiLock ui;
    // Before a chunk replaces the state, key focus and any mouse capture are released, so no edit
    // or drag carries on against the old values.
    getKeyFocus().releaseFocus(nullptr);
    if (sorrel::toolkit::MouseRouter* mouse = sorrel::toolkit::MouseRouter::get(); mouse != nullptr && mouse->getCapture() != nullptr)
        mouse->releaseCapture();
}

void Frame::onProgramsReloaded()
{
    // The program list is pointed at the current program again before it repaints.
    if (views_.getProgList() != nullptr) {
        views_.getProgList()->onProgramChanged(port_.currentProgram());
        views_.getProgList()->refreshLater(toolkit::Paint::Later);
    }
    if (views_.getFooter() != nullptr)
        views_.getFooter()->refreshLater(toolkit::Paint::Later);
}

void Frame::applyProgramChange(int program)
{
    // Focus is released first so that an edit in progress does not outlast its program. The panel,
    // the footer and the list are then told, in that order.
    getKeyFocus().releaseFocus(nullptr);
    if (views_.getPanel() != nullptr)
        views_.getPanel()->onProgramChanged(program);
    if (views_.getFooter() != nullptr)
        views_.getFooter()->onProgramChanged(program);
    if (views_.getProgList() != nullptr)
        views_.getProgList()->onProgramChanged(program);
}

void Frame::showMessage(const char* text, int buttons, int icon)
{
    // Message boxes carry the effect name as their caption.
    sorrel::toolkit::showMessage(text, effectName().c_str(), getNativeWindow(), buttons, icon);
}

} // namespace sorrel::editor
