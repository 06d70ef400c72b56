/*
 * Connects a panel to the editor and the plug-in port: a parameter number goes to the editor's
 * shared tip, the start and end of an edit on a control become host gestures, and controller
 * assignments are shown or hidden through the port.
 */
#include "editor/frame/Panel.h"

#include "editor/frame/Frame.h"
#include "toolkit/graphics/OffscreenContext.h"

namespace sorrel::editor {

void Panel::showParameterTip(int parameter) { editor_->tip().setParameter(parameter); }

void Panel::moveParameterTip(int x, int y) { editor_->tip().move(x, y); }

void Panel::showControllerAssignments() { port().showAssignments(plugin::Visibility::Shown); }

void Panel::hideControllerAssignments() { port().showAssignments(plugin::Visibility::Hidden); }

// A control that parameterOfControl maps to -1 begins no gesture, so only controls tied to a
// parameter reach the host.
void Panel::onBeginEdit(sorrel::toolkit::Control* control, std::int32_t)
{
    if (const int parameter = parameterOfControl(control); parameter >= 0)
        port().beginGesture(parameter);
}

void Panel::onEndEdit(sorrel::toolkit::Control* control)
{
    if (const int parameter = parameterOfControl(control); parameter >= 0)
        port().endGesture(parameter);
}

void Panel::drawPicture(int image)
{
    // The layer redraw below is requested even when the image or the offscreen is missing.
    if (const sorrel::toolkit::Bitmap* picture = imageAt(image); picture != nullptr && getOffscreen() != nullptr)
        getOffscreen()->drawBitmap(0, 0, getWidth(), getHeight(), *picture, 0, 0);
    redrawLayer(toolkit::Paint::Later);
}

} // namespace sorrel::editor
