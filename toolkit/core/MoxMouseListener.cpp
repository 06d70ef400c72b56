/*
 * Splits one routed mouse event into a call of the handler named after its kind, passing the point
 * and modifiers from the arguments. Subclasses override only the handlers they need; the rest
 * return false, so the event stays unhandled.
 */
#include "toolkit/core/MoxMouseListener.h"

bool CMoxMouseListener::OnMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args)
{
    const int x = args.x;
    const int y = args.y;
    const MoxModifiers modifiers = args.modifiers;
    switch (args.event) {
    case MoxMouseEvent::LButtonDown:
        return OnLButtonDown(mouse, x, y, modifiers);
    case MoxMouseEvent::LButtonDblClk:
        return OnLButtonDblClk(mouse, x, y, modifiers);
    case MoxMouseEvent::LButtonUp:
        return OnLButtonUp(mouse, x, y, modifiers);
    case MoxMouseEvent::RButtonDown:
        return OnRButtonDown(mouse, x, y, modifiers);
    case MoxMouseEvent::RButtonDblClk:
        return OnRButtonDblClk(mouse, x, y, modifiers);
    case MoxMouseEvent::RButtonUp:
        return OnRButtonUp(mouse, x, y, modifiers);
    case MoxMouseEvent::MButtonDown:
        return OnMButtonDown(mouse, x, y, modifiers);
    case MoxMouseEvent::MButtonDblClk:
        return OnMButtonDblClk(mouse, x, y, modifiers);
    case MoxMouseEvent::MButtonUp:
        return OnMButtonUp(mouse, x, y, modifiers);
    case MoxMouseEvent::MouseMove:
        return OnMouseMove(mouse, x, y, modifiers);
    case MoxMouseEvent::MouseWheel:
        // Only the wheel handler gets the delta, after an argument always passed as 0.
        return OnMouseWheel(mouse, x, y, 0, args.wheelDelta, modifiers);
    }
    // Reached only for a value none of the listed enumerators match; the event counts as
    // unhandled.
    return false;
}
