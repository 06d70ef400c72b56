/*
 * Shared layer behaviour that hands work on: parameter tips go to the editor,
 * controller-assignment display and edit brackets go to the plug-in, and a whole-layer picture is
 * drawn into the offscreen context.
 */
#include "editor/frame/M4417BackLayer.h"

#include "editor/frame/M4417VstEditor.h"
#include "toolkit/graphics/OffscreenContext.h"

void CM4417BackLayer::ShowParameterTip(int parameter, bool) { editor_->SetTipParameter(parameter); }

void CM4417BackLayer::MoveParameterTip(int x, int y, bool) { editor_->MoveParameterTip(x, y); }

void CM4417BackLayer::ShowControllerAssignments() { plugin_->showControllerAssignments(true); }

void CM4417BackLayer::HideControllerAssignments() { plugin_->showControllerAssignments(false); }

void CM4417BackLayer::onBeginEdit(sorrel::toolkit::Control* control, std::int32_t)
{
    // ParameterOfControl gives a negative number for a control with no parameter; such a control
    // sends no beginEdit here and no endEdit below, so the host only sees matched pairs for real
    // parameters.
    if (const int parameter = ParameterOfControl(control); parameter >= 0)
        plugin_->beginEdit(parameter);
}

void CM4417BackLayer::onEndEdit(sorrel::toolkit::Control* control)
{
    if (const int parameter = ParameterOfControl(control); parameter >= 0)
        plugin_->endEdit(parameter);
}

void CM4417BackLayer::DrawPicture(int image)
{
    if (const sorrel::toolkit::Bitmap* picture = Image(image); picture != nullptr && getOffscreen() != nullptr)
        getOffscreen()->drawBitmap(0, 0, getWidth(), getHeight(), *picture, 0, 0);
    // The layer is redrawn even when the image or the offscreen context is missing.
    redrawLayer(false);
}
