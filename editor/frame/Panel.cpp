#include "editor/frame/Panel.h"

#include "editor/frame/Frame.h"
#include "toolkit/graphics/OffscreenContext.h"

namespace sorrel::editor {

void Panel::showParameterTip(int parameter, bool) { editor_->tip().setParameter(parameter); }

void Panel::moveParameterTip(int x, int y, bool) { editor_->tip().move(x, y); }

void Panel::showControllerAssignments() { plugin_->showControllerAssignments(true); }

void Panel::hideControllerAssignments() { plugin_->showControllerAssignments(false); }

void Panel::onBeginEdit(sorrel::toolkit::Control* control, std::int32_t)
{
    if (const int parameter = parameterOfControl(control); parameter >= 0)
        plugin_->beginEdit(parameter);
}

void Panel::onEndEdit(sorrel::toolkit::Control* control)
{
    if (const int parameter = parameterOfControl(control); parameter >= 0)
        plugin_->endEdit(parameter);
}

void Panel::drawPicture(int image)
{
    if (const sorrel::toolkit::Bitmap* picture = imageAt(image); picture != nullptr && getOffscreen() != nullptr)
        getOffscreen()->drawBitmap(0, 0, getWidth(), getHeight(), *picture, 0, 0);
    redrawLayer(false);
}

} // namespace sorrel::editor
