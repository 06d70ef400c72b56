/*
 * Builds this instrument's editor frame on top of Frame. init runs the base setup, registers the
 * clipboard format and sizes the editor from the window layout. makePanel maps a view number to a
 * newly allocated panel, and tempo changes go to whichever panel is showing.
 */
#include "editor/frame/InstrumentFrame.h"

#include "editor/layout/FrameLayout.h"
#include "editor/layout/ImageTable.h"
#include "editor/panels/EditPanel.h"
#include "editor/panels/MainPanel.h"
#include "editor/panels/InstrumentGlobalPanel.h"

#include <new>

namespace sorrel::editor {

InstrumentFrame::InstrumentFrame(plugin::EditorPort& port) : Frame(port) {}

InstrumentFrame::~InstrumentFrame() = default;

bool InstrumentFrame::init()
{
    // The base result is kept and returned at the end, so a failed base setup is still reported
    // while the format and the editor rect are set anyway.
    const bool images = Frame::init();
    clipboard().registerFormat(kClipboardFormat);
    setEditorRect(sorrel::toolkit::Rect::fromSize(sorrel::layout::kWindow.x, sorrel::layout::kWindow.y,
                                     sorrel::layout::kWindow.width, sorrel::layout::kWindow.height));
    return images;
}

void InstrumentFrame::onTempoChanged(float tempo)
{
    if (EditorLayer* panel = views().getPanel(); panel != nullptr)
        panel->onTempoChanged(tempo);
}

int InstrumentFrame::getImageCount() const { return sorrel::layout::kImageCount; }

std::span<const char* const> InstrumentFrame::getImageTable() const { return sorrel::layout::kImageNames; }

EditorLayer* InstrumentFrame::makePanel(int view)
{
    // The nothrow new means a failed allocation gives nullptr, just as an unknown view number
    // does, so callers must handle a null panel in either case.
    switch (view) {
    case FrameViews::kViewMain:
        return new (std::nothrow) MainPanel();
    case FrameViews::kViewEdit:
        return new (std::nothrow) EditPanel();
    case FrameViews::kViewGlobal:
        return new (std::nothrow) InstrumentGlobalPanel();
    default:
        return nullptr;
    }
}

} // namespace sorrel::editor
