// The layers over the panel: footer, tool tip, program list and about box. Each
// exists only while the window is open; the list and the about box only while
// they are wanted.
#include "editor/frame/Frame.h"

#include "editor/frame/AboutBox.h"
#include "editor/frame/SharedEditorState.h"
#include "editor/frame/Footer.h"
#include "editor/frame/ProgramList.h"
#include "editor/frame/ToolTip.h"
#include "editor/layout/FrameLayout.h"

#include <new>

namespace sorrel::editor {

namespace L = sorrel::layout;

namespace {

// A layer of the editor made, or deleted again and null when it cannot be.
template <typename Layer>
Layer* makeLayer(int x, int y, Frame* editor, plugin::VstFramework* plugin)
{
    // The layer is allocated without throwing, so an out-of-memory allocation gives null. A layer
    // whose create fails is deleted here, so the caller only ever gets a working layer or null.
    Layer* layer = new (std::nothrow) Layer();
    if (layer != nullptr && !layer->create(x, y, editor, plugin)) {
        delete layer;
        layer = nullptr;
    }
    return layer;
}

// The pointer is taken by reference and nulled after deletion, because the idle code decides
// whether a layer exists by testing that member. A null layer is left alone.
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

bool Frame::createFooter()
{
    footer_ = makeLayer<Footer>(L::kFooterLayer.x, L::kFooterLayer.y, this, plugin_);
    if (footer_ == nullptr)
        return false;
    footer_->show(false);
    // Before the first view switch, currentView_ is -1, so the footer starts on the requested view
    // instead.
    footer_->onViewChanged(currentView_ >= 0 ? currentView_ : requestedView_);
    return true;
}

void Frame::destroyFooter() { deleteLayer(footer_); }

bool Frame::createToolTip()
{
    ToolTipStyle style;
    style.font = imageAt(L::tooltip::kFont);
    style.fill = L::tooltip::kFill;
    style.outline = L::tooltip::kOutline;
    style.glyphWidth = L::tooltip::kGlyphWidth;
    style.glyphHeight = L::tooltip::kGlyphHeight;
    style.margin = L::tooltip::kMargin;
    // The tool tip is built here rather than through makeLayer because its create also needs a
    // size and the style filled in above.
    toolTip_ = new (std::nothrow) ToolTip();
    if (toolTip_ != nullptr && !toolTip_->create(L::kToolTipLayer.x, L::kToolTipLayer.y, L::kToolTipLayer.width,
                                                 L::kToolTipLayer.height, this, style)) {
        delete toolTip_;
        toolTip_ = nullptr;
    }
    return toolTip_ != nullptr;
}

void Frame::destroyToolTip() { deleteLayer(toolTip_); }

bool Frame::createProgList()
{
    progList_ = makeLayer<ProgramList>(0, 0, this, plugin_);
    if (progList_ == nullptr)
        return false;
    // A list mode of -1 means no mode has been chosen yet, so the list opens for browsing.
    progList_->setMode(listMode_ >= 0 ? listMode_ : ProgramList::kBrowse, true);
    progList_->show(false);
    // The new list has only just been added, so the overlay order is set again.
    raiseOverlays();
    return true;
}

void Frame::destroyProgList() { deleteLayer(progList_); }

bool Frame::createAbout()
{
    about_ = makeLayer<AboutBox>(0, 0, this, plugin_);
    if (about_ == nullptr)
        return false;
    about_->refreshLater(true);
    about_->show(false);
    return true;
}

void Frame::destroyAbout() { deleteLayer(about_); }

void Frame::raiseOverlays()
{
    // Each overlay that exists is moved to order position 0 in turn, in this array's order;
    // overlays that are null are skipped.
    sorrel::toolkit::Layer* order[] = {progList_, footer_, toolTip_, about_};
    for (sorrel::toolkit::Layer* layer : order)
        if (layer != nullptr)
            setLayerOrder(layer, 0, false);
}

void Frame::setFooterButton(int button, int index)
{
    if (footer_ != nullptr)
        footer_->setButtonIndex(button, index);
}

// The tool tip follows tipVisible_ and moves only when tipMoved_ is set. The list and the about
// box are made on the first tick after they are wanted and deleted on the first tick after they
// are not. If making one fails, its pointer stays null and the next tick tries again.
void Frame::overlayIdle()
{
    if (toolTip_ != nullptr) {
        if (tipVisible_) {
            if (!toolTip_->isVisible())
                toolTip_->show(false);
            if (tipMoved_) {
                tipMoved_ = false;
                toolTip_->setPosition(tipAt_.x, tipAt_.y, false);
            }
            toolTip_->tick(static_cast<int>(elapsed_));
        } else if (toolTip_->isVisible()) {
            toolTip_->hide(false);
        }
    }
    if (listWanted_) {
        if (progList_ != nullptr)
            progList_->runIdle(static_cast<int>(elapsed_));
        else
            createProgList();
    } else if (progList_ != nullptr) {
        destroyProgList();
    }
    if (aboutWanted_) {
        if (about_ != nullptr)
            about_->runIdle(static_cast<int>(elapsed_));
        else
            createAbout();
    } else if (about_ != nullptr) {
        destroyAbout();
    }
}

} // namespace sorrel::editor
