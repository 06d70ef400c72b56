// The layers over the panel: footer, tool tip, program list and about box. Each
// exists only while the window is open; the list and the about box only while
// they are wanted.
#include "editor/frame/M4417VstEditor.h"

#include "editor/frame/M4417AboutLayer.h"
#include "editor/frame/M4417EditorShared.h"
#include "editor/frame/M4417FooterLayer.h"
#include "editor/frame/M4417ProgListLayer.h"
#include "editor/frame/M4417ToolTipLayer.h"
#include "editor/layout/FrameLayout.h"

#include <new>

namespace L = sorrel::layout;

namespace {

// A layer of the editor made, or deleted again and null when it cannot be.
template <typename Layer>
Layer* makeLayer(int x, int y, CM4417VstEditor* editor, CM4417Vst* plugin)
{
    // An allocation failure gives null rather than throwing, and a layer whose create fails is
    // deleted, so callers see either null or a created layer.
    Layer* layer = new (std::nothrow) Layer();
    if (layer != nullptr && !layer->create(x, y, editor, plugin)) {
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
    // The layer is suspended before close, so its RunIdle does nothing while it is torn down. The
    // pointer is nulled through the reference, which clears the editor's own member.
    layer->SetSuspended(true);
    layer->close();
    delete layer;
    layer = nullptr;
}

} // namespace

bool CM4417VstEditor::CreateFooter()
{
    footer_ = makeLayer<CM4417FooterLayer>(L::kFooterLayer.x, L::kFooterLayer.y, this, plugin_);
    if (footer_ == nullptr)
        return false;
    footer_->show(false);
    // Before the first switch currentView_ is -1, so the footer is told the requested view
    // instead.
    footer_->OnViewChanged(currentView_ >= 0 ? currentView_ : requestedView_);
    return true;
}

void CM4417VstEditor::DestroyFooter() { deleteLayer(footer_); }

bool CM4417VstEditor::CreateToolTip()
{
    M4417ToolTipStyle style;
    // The glyph image comes from the editor's image table at the window's scale.
    style.font = Image(L::tooltip::kFont);
    style.fill = L::tooltip::kFill;
    style.outline = L::tooltip::kOutline;
    style.glyphWidth = L::tooltip::kGlyphWidth;
    style.glyphHeight = L::tooltip::kGlyphHeight;
    style.margin = L::tooltip::kMargin;
    // Made as makeLayer does, but by hand, because this create takes a size and a style instead of
    // the plug-in.
    toolTip_ = new (std::nothrow) CM4417ToolTipLayer();
    if (toolTip_ != nullptr && !toolTip_->create(L::kToolTipLayer.x, L::kToolTipLayer.y, L::kToolTipLayer.width,
                                                 L::kToolTipLayer.height, this, style)) {
        delete toolTip_;
        toolTip_ = nullptr;
    }
    return toolTip_ != nullptr;
}

void CM4417VstEditor::DestroyToolTip() { deleteLayer(toolTip_); }

bool CM4417VstEditor::CreateProgList()
{
    progList_ = makeLayer<CM4417ProgListLayer>(0, 0, this, plugin_);
    if (progList_ == nullptr)
        return false;
    // The list opens in the wanted mode, or in browse mode when listMode_ is still -1.
    progList_->SetMode(listMode_ >= 0 ? listMode_ : CM4417ProgListLayer::kBrowse, true);
    progList_->show(false);
    // Raised at once so that the new list sits above the panel.
    RaiseOverlays();
    return true;
}

void CM4417VstEditor::DestroyProgList() { deleteLayer(progList_); }

bool CM4417VstEditor::CreateAbout()
{
    about_ = makeLayer<CM4417AboutLayer>(0, 0, this, plugin_);
    if (about_ == nullptr)
        return false;
    // The about box loads its content now, not at its first idle.
    about_->RefreshLater(true);
    about_->show(false);
    return true;
}

void CM4417VstEditor::DestroyAbout() { deleteLayer(about_); }

void CM4417VstEditor::RaiseOverlays()
{
    // Each layer is put at position 0 in turn, so the order of this array decides how the four are
    // stacked.
    sorrel::toolkit::Layer* order[] = {progList_, footer_, toolTip_, about_};
    for (sorrel::toolkit::Layer* layer : order)
        if (layer != nullptr)
            setLayerOrder(layer, 0, false);
}

void CM4417VstEditor::SetFooterButton(int button, int index)
{
    if (footer_ != nullptr)
        footer_->SetButtonIndex(button, index);
}

void CM4417VstEditor::OverlayIdle()
{
    // The tool tip's visibility follows tipVisible_. Its position is set only when it has moved,
    // and it ticks only while shown.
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
    // The list and the about box are made on the first tick they are wanted and destroyed on the
    // first tick they are not. The tick that makes one does not run its idle.
    if (listWanted_) {
        if (progList_ != nullptr)
            progList_->RunIdle(static_cast<int>(elapsed_));
        else
            CreateProgList();
    } else if (progList_ != nullptr) {
        DestroyProgList();
    }
    if (aboutWanted_) {
        if (about_ != nullptr)
            about_->RunIdle(static_cast<int>(elapsed_));
        else
            CreateAbout();
    } else if (about_ != nullptr) {
        DestroyAbout();
    }
}
