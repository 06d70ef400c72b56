/*
 * Owns the editor's panel and overlay layers and decides which of them exist. A view change is
 * only requested; idle performs it, along with the per-tick work of every layer. idle also makes
 * or deletes the program list and the about box according to listWanted_ and aboutWanted_.
 * switchView makes the new panel before deleting the old one and holds a UiLock for the whole
 * exchange. Opening and closing the program list also switch the plug-in's write mode and light
 * the matching footer buttons.
 */
#include "editor/frame/FrameViews.h"

#include "editor/frame/AboutBox.h"
#include "editor/frame/EditorLayer.h"
#include "editor/frame/Footer.h"
#include "editor/frame/Frame.h"
#include "editor/frame/ProgramList.h"
#include "editor/frame/ToolTip.h"
#include "editor/layout/FrameLayout.h"
#include "toolkit/platform/MessageBox.h"
#include "toolkit/platform/UiLock.h"

#include <new>

namespace sorrel::editor {

namespace L = sorrel::layout;

namespace {

// A layer of the editor made, or deleted again and null when it cannot be.
template <typename Layer>
Layer* makeLayer(int x, int y, Frame& frame)
{
    // Allocation does not throw; a layer whose create fails is deleted, and the caller gets null.
    Layer* layer = new (std::nothrow) Layer();
    if (layer != nullptr && !layer->create(x, y, &frame)) {
        delete layer;
        layer = nullptr;
    }
    return layer;
}

template <typename Layer>
void deleteLayer(Layer*& layer)
{
    if (layer == nullptr)
        return;
    layer->setSuspended(true);
    layer->close();
    delete layer;
    layer = nullptr;
}

} // namespace

void FrameViews::createOverlays()
{
    createFooter();
    createToolTip();
}

void FrameViews::destroyLayers()
{
    // closeProgList runs first so the write mode is off and the footer buttons are reset while the
    // footer still exists.
    closeProgList();
    deleteLayer(about_);
    deleteLayer(progList_);
    deleteLayer(toolTip_);
    deleteLayer(footer_);
    deleteLayer(panel_);
    // A currentView_ of -1 means no panel is shown, and then the pending request is kept as it is.
    if (currentView_ >= 0)
        requestedView_ = currentView_;
    currentView_ = -1;
    aboutWanted_ = false;
}

void FrameViews::idle(int elapsedMs)
{
    // After the window opens, currentView_ is -1, so the first tick makes the panel. A failed
    // switch with no current view leaves the request in place, so it is tried again on every tick.
    if (requestedView_ != currentView_)
        switchView(requestedView_);
    if (panel_ != nullptr)
        panel_->runIdle(elapsedMs);
    if (footer_ != nullptr)
        footer_->runIdle(elapsedMs);
    if (toolTip_ != nullptr)
        frame_.tip().showOn(*toolTip_, elapsedMs);
    if (listWanted_) {
        if (progList_ != nullptr)
            progList_->runIdle(elapsedMs);
        else
            createProgList();
    } else if (progList_ != nullptr) {
        deleteLayer(progList_);
    }
    if (aboutWanted_) {
        if (about_ != nullptr)
            about_->runIdle(elapsedMs);
        else
            createAbout();
    } else if (about_ != nullptr) {
        deleteLayer(about_);
    }
}

bool FrameViews::switchView(int view)
{
    // The lock is held until the function returns, covering the whole panel exchange.
    sorrel::toolkit::UiLock ui;
    // Asking for the view already shown does nothing once a panel exists.
    if (panel_ != nullptr && view == currentView_)
        return true;
    if (frame_.getRootLayer() == nullptr)
        return false;
    // The tool tip is cleared before the panel changes.
    frame_.tip().show(nullptr, nullptr);
    EditorLayer* layer = frame_.makePanel(view);
    if (layer == nullptr) {
        frame_.showMessage("Illegal View", sorrel::toolkit::kOk, sorrel::toolkit::kNoIcon);
        // On failure the request falls back to the view still shown, so idle stops retrying.
        requestedView_ = currentView_ >= 0 ? currentView_ : requestedView_;
        return false;
    }
    // The old panel is still in place here, so any failure leaves the window as it was.
    if (!layer->create(0, 0, &frame_)) {
        delete layer;
        requestedView_ = currentView_ >= 0 ? currentView_ : requestedView_;
        return false;
    }
    layer->show(toolkit::Paint::Later);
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
    frame_.setLayerOrder(panel_, 1, toolkit::Dirty::Leave);
    raiseOverlays();
    if (footer_ != nullptr)
        footer_->onViewChanged(view);
    panel_->refreshLater(toolkit::Paint::Later);
    frame_.addDirtyRect(nullptr);
    return true;
}

void FrameViews::openProgList(int mode)
{
    // The previous list mode is saved before the new mode replaces it.
    previousListMode_ = listMode_;
    listWanted_ = true;
    listMode_ = mode;
    // Only mode 1 turns write mode on; every other mode turns it off.
    frame_.port().setWriteMode(mode == 1 ? plugin::WriteMode::On : plugin::WriteMode::Off);
    if (progList_ != nullptr) {
        // An open list only changes mode. With no list yet, the current view's button goes dark
        // and the next idle tick makes the list.
        progList_->setMode(mode, false);
        setFooterButton(mode == 0 ? Footer::kProgWrite : Footer::kProgList, 0);
    } else if (currentView_ >= 0) {
        setFooterButton(currentView_, 0);
    }
    // Index 1 lights the list button, index 0 darkens it.
    setFooterButton(Footer::kProgList, 1);
}

void FrameViews::closeProgList()
{
    frame_.port().setWriteMode(plugin::WriteMode::Off);
    setFooterButton(Footer::kProgList, 0);
    if (currentView_ >= 0)
        setFooterButton(currentView_, 1);
    listWanted_ = false;
    // Both modes return to -1, so the next list opens in browse mode unless a mode is given.
    listMode_ = previousListMode_ = -1;
}

bool FrameViews::writeProgram()
{
    // With no list, or no entry selected, the current program is written instead.
    const int chosen = progList_ != nullptr ? progList_->getSelected() : -1;
    return chosen >= 0 ? frame_.port().writeProgram(chosen) : frame_.port().writeCurrentProgram();
}

void FrameViews::createFooter()
{
    footer_ = makeLayer<Footer>(L::kFooterLayer.x, L::kFooterLayer.y, frame_);
    if (footer_ == nullptr)
        return;
    footer_->show(toolkit::Paint::Later);
    footer_->onViewChanged(currentView_ >= 0 ? currentView_ : requestedView_);
}

void FrameViews::createToolTip()
{
    ToolTipStyle style;
    style.font = frame_.imageAt(L::tooltip::kFont);
    style.fill = L::tooltip::kFill;
    style.outline = L::tooltip::kOutline;
    style.glyphWidth = L::tooltip::kGlyphWidth;
    style.glyphHeight = L::tooltip::kGlyphHeight;
    style.margin = L::tooltip::kMargin;
    toolTip_ = new (std::nothrow) ToolTip();
    if (toolTip_ != nullptr && !toolTip_->create(L::kToolTipLayer.x, L::kToolTipLayer.y, L::kToolTipLayer.width,
                                                 L::kToolTipLayer.height, &frame_, style)) {
        delete toolTip_;
        toolTip_ = nullptr;
    }
}

void FrameViews::createProgList()
{
    progList_ = makeLayer<ProgramList>(0, 0, frame_);
    if (progList_ == nullptr)
        return;
    progList_->setMode(listMode_ >= 0 ? listMode_ : ProgramList::kBrowse, true);
    progList_->show(toolkit::Paint::Later);
    raiseOverlays();
}

void FrameViews::createAbout()
{
    about_ = makeLayer<AboutBox>(0, 0, frame_);
    if (about_ == nullptr)
        return;
    // The about box is refreshed at once but shown at the next paint.
    about_->refreshLater(toolkit::Paint::Now);
    about_->show(toolkit::Paint::Later);
}

void FrameViews::raiseOverlays()
{
    sorrel::toolkit::Layer* order[] = {progList_, footer_, toolTip_, about_};
    for (sorrel::toolkit::Layer* layer : order)
        if (layer != nullptr)
            frame_.setLayerOrder(layer, 0, toolkit::Dirty::Leave);
}

void FrameViews::setFooterButton(int button, int index)
{
    if (footer_ != nullptr)
        footer_->setButtonIndex(button, index);
}

} // namespace sorrel::editor
