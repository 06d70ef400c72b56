// A rectangle of a window with pixels of its own (an offscreen context) and the
// controls drawn on it. Visible layers are composited bottom to top and
// hit-tested top to bottom; within a layer the control added first wins.
#pragma once

#include "toolkit/core/MoxDragListener.h"
#include "toolkit/core/MoxKeyFocusListener.h"
#include "toolkit/core/MoxKeyListener.h"
#include "toolkit/core/MoxMouseListener.h"
#include "toolkit/graphics/MoxRect.h"

#include <memory>
#include <vector>

class CMoxControl;
class CMoxOffscreenContext;
class CMoxWindow;

class CMoxWindowLayer : public CMoxMouseListener,
                        public CMoxKeyListener,
                        public CMoxDragListener,
                        public CMoxKeyFocusListener {
public:
    CMoxWindowLayer();
    ~CMoxWindowLayer() override;
    CMoxWindowLayer(const CMoxWindowLayer&) = delete;
    CMoxWindowLayer& operator=(const CMoxWindowLayer&) = delete;

    // Makes the pixels of width x height at the window's scale and joins the
    // window's stack on top (hidden); false when the pixels cannot be made.
    virtual bool create(int x, int y, int width, int height, CMoxWindow* window);
    // Gives up focus and capture, removes the controls and leaves the window;
    // false when not created or CanClose refuses.
    virtual bool Close();
    virtual bool SetSize(int width, int height, bool redraw);
    virtual bool SetPosition(int x, int y, bool now);
    virtual bool Show(bool now);
    virtual bool Hide(bool now);
    virtual bool AddControl(CMoxControl* control, bool redraw);
    virtual bool RemoveControl(CMoxControl* control);
    virtual void RemoveAllControls();
    virtual void InvalidateLayer();
    // A rectangle in layer coordinates.
    virtual void InvalidateLayerRect(const CMoxRect& rect);
    virtual bool OnCreate() { return true; }
    virtual bool CanClose() { return true; }
    // The window let the layer go.
    virtual void OnDetach();
    virtual void OnSizing(int&, int&, bool) {}
    virtual void OnSizeChanged(int, int) {}
    virtual void OnMoving(int&, int&, bool) {}
    virtual void OnMoved(int, int) {}
    // Offers the event (layer coordinates) to the controls under it, then to the
    // layer's own handler; the controls are skipped while the layer holds the
    // capture.
    virtual bool DispatchToControls(CMoxMouse* mouse, const MoxMouseArgs& args);
    bool OnScreenMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args) override;

    // Rectangles in layer coordinates, through the window's Redraw.
    void Redraw(const CMoxRect& rect, bool now);
    void RedrawArea(int x, int y, int width, int height, bool now) { Redraw(CMoxRect::FromSize(x, y, width, height), now); }
    void RedrawLayer(bool now) { RedrawArea(0, 0, rect_.Width(), rect_.Height(), now); }
    // Screen to layer coordinates; false when not created.
    bool ScreenToLayer(CMoxPoint& point) const;
    bool SetControlKeyFocus(CMoxKeyFocusListener* listener, bool takeKeyboard);
    void ReleaseControlKeyFocus(CMoxKeyFocusListener* listener);
    // Whether the listener holds the window's keyboard focus.
    bool HasKeyFocus(const CMoxKeyFocusListener* listener) const;

    int GetOffscreenWidth() const;
    int GetOffscreenHeight() const;
    CMoxOffscreenContext* GetOffscreen() const { return offscreen_.get(); }
    CMoxWindow* GetWindow() const { return window_; }
    const CMoxRect& GetRect() const { return rect_; }
    bool IsCreated() const { return created_; }
    bool IsVisible() const { return visible_; }
    const std::vector<CMoxControl*>& GetControls() const { return controls_; }

private:
    friend class CMoxWindow;

    bool created_ = false;
    CMoxRect rect_;
    CMoxWindow* window_ = nullptr;
    std::unique_ptr<CMoxOffscreenContext> offscreen_;
    bool visible_ = false;
    std::vector<CMoxControl*> controls_;
};
