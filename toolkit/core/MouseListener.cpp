/*
 * Turns one routed mouse event into a call of the handler for its kind, taking the point and
 * modifiers out of the arguments. A subclass overrides only the handlers it needs; the others keep
 * answering false, which leaves the event unhandled.
 */
#include "toolkit/core/MouseListener.h"

namespace sorrel::toolkit {

bool MouseListener::onMouseEvent(MouseRouter* mouse, const MouseArgs& args)
{
    const int x = args.x;
    const int y = args.y;
    const Modifiers modifiers = args.modifiers;
    switch (args.event) {
    case MouseEvent::LButtonDown:
        return onLButtonDown(mouse, x, y, modifiers);
    case MouseEvent::LButtonDblClk:
        return onLButtonDblClk(mouse, x, y, modifiers);
    case MouseEvent::LButtonUp:
        return onLButtonUp(mouse, x, y, modifiers);
    case MouseEvent::RButtonDown:
        return onRButtonDown(mouse, x, y, modifiers);
    case MouseEvent::RButtonDblClk:
        return onRButtonDblClk(mouse, x, y, modifiers);
    case MouseEvent::RButtonUp:
        return onRButtonUp(mouse, x, y, modifiers);
    case MouseEvent::MButtonDown:
        return onMButtonDown(mouse, x, y, modifiers);
    case MouseEvent::MButtonDblClk:
        return onMButtonDblClk(mouse, x, y, modifiers);
    case MouseEvent::MButtonUp:
        return onMButtonUp(mouse, x, y, modifiers);
    case MouseEvent::MouseMove:
        return onMouseMove(mouse, x, y, modifiers);
    case MouseEvent::MouseWheel:
        // Only this case passes wheelDelta on, placed after an argument fixed at 0; the other
        // handlers never see the delta.
        return onMouseWheel(mouse, x, y, 0, args.wheelDelta, modifiers);
    }
    // Reached only for a value outside the listed enumerators, and it counts as unhandled.
    return false;
}

} // namespace sorrel::toolkit
