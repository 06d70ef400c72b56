// Receives mouse events. The routing calls OnMouseEvent with coordinates relative
// to the receiver's top-left corner, or OnScreenMouseEvent with screen
// coordinates; the first hands the event to the handler named after it. Every
// handler returns true when it handled the event, which ends the routing.
#pragma once

#include "toolkit/core/MoxMouseEvent.h"

class CMoxMouse;

class CMoxMouseListener {
public:
    virtual ~CMoxMouseListener() = default;

    virtual bool OnMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args);
    virtual bool OnScreenMouseEvent(CMoxMouse*, const MoxMouseArgs&) { return false; }

    virtual bool OnLButtonDown(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnLButtonDblClk(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnLButtonUp(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnRButtonDown(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnRButtonDblClk(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnRButtonUp(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnMButtonDown(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnMButtonDblClk(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnMButtonUp(CMoxMouse*, int, int, MoxModifiers) { return false; }
    virtual bool OnMouseMove(CMoxMouse*, int, int, MoxModifiers) { return false; }
    // reserved is always 0.
    virtual bool OnMouseWheel(CMoxMouse*, int, int, int, int, MoxModifiers) { return false; }

    // The capture was taken away from this listener or released.
    virtual void OnCaptureLost(CMoxMouse*) {}
};
