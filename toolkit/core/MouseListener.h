// Receives mouse events. The routing calls onMouseEvent with coordinates relative
// to the receiver's top-left corner, or onScreenMouseEvent with screen
// coordinates; the first hands the event to the handler named after it. Every
// handler returns true when it handled the event, which ends the routing.
#pragma once

#include "toolkit/core/MouseEvent.h"

namespace sorrel::toolkit {

class MouseRouter;

class MouseListener {
public:
    virtual ~MouseListener() = default;

    virtual bool onMouseEvent(MouseRouter* mouse, const MouseArgs& args);
    virtual bool onScreenMouseEvent(MouseRouter*, const MouseArgs&) { return false; }

    virtual bool onLButtonDown(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onLButtonDblClk(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onLButtonUp(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onRButtonDown(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onRButtonDblClk(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onRButtonUp(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onMButtonDown(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onMButtonDblClk(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onMButtonUp(MouseRouter*, int, int, Modifiers) { return false; }
    virtual bool onMouseMove(MouseRouter*, int, int, Modifiers) { return false; }
    // reserved is always 0.
    virtual bool onMouseWheel(MouseRouter*, int, int, int, int, Modifiers) { return false; }

    // The capture was taken away from this listener or released.
    virtual void onCaptureLost(MouseRouter*) {}
};

} // namespace sorrel::toolkit
