/*
 * Specialises the base editor for this instrument: Init runs the base setup, registers the program
 * clipboard format, fixes the window rectangle from the layout and hands the plug-in a pointer
 * back to the editor. The image table and its count come from the layout, and MakePanel builds one
 * of three panel layers for a view.
 */
#include "editor/frame/SorlVstEditor.h"

#include "plugin/instrument/SorlVst.h"
#include "editor/layout/FrameLayout.h"
#include "editor/layout/ImageTable.h"
#include "editor/panels/SorlBackLayerEdit.h"
#include "editor/panels/SorlBackLayerMain.h"
#include "editor/panels/SorlGlobalLayer.h"

#include <new>

CSorlVstEditor::CSorlVstEditor(CSorlVst* plugin) : CM4417VstEditor(plugin), sorl_(plugin) {}

CSorlVstEditor::~CSorlVstEditor() = default;

bool CSorlVstEditor::Init()
{
    // Init returns the base's result, and the steps after it run even when that result is false.
    const bool images = CM4417VstEditor::Init();
    RegisterProgramClipboardFormat(kClipboardFormat);
    setEditorRect(sorrel::toolkit::Rect::fromSize(sorrel::layout::kWindow.x, sorrel::layout::kWindow.y,
                                     sorrel::layout::kWindow.width, sorrel::layout::kWindow.height));
    sorl_->setEditor(this);
    return images;
}

void CSorlVstEditor::OnTempoChanged(float tempo)
{
    if (GetPanel() != nullptr)
        GetPanel()->OnTempoChanged(tempo);
}

int CSorlVstEditor::GetImageCount() const { return sorrel::layout::kImageCount; }

std::span<const char* const> CSorlVstEditor::GetImageTable() const { return sorrel::layout::kImageNames; }

CM4417LayerBase* CSorlVstEditor::MakePanel(int view)
{
    switch (view) {
    case kViewMain:
        return new (std::nothrow) CSorlBackLayerMain();
    case kViewEdit:
        return new (std::nothrow) CSorlBackLayerEdit();
    case kViewGlobal:
        return new (std::nothrow) CSorlGlobalLayer();
    // Unknown views give null, as does a failed allocation through nothrow new.
    default:
        return nullptr;
    }
}
