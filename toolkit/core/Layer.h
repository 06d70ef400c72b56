// A rectangle of a window with pixels of its own (an offscreen context) and the
// controls drawn on it. Visible layers are composited bottom to top and
// hit-tested top to bottom; within a layer the control added first wins.
#pragma once

#include "toolkit/core/Redraw.h"
#include "toolkit/core/DragListener.h"
#include "toolkit/core/KeyFocusListener.h"
#include "toolkit/core/KeyListener.h"
#include "toolkit/core/MouseListener.h"
#include "toolkit/graphics/Rect.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sorrel::toolkit {

class Control;
class OffscreenContext;
class Window;

class Layer : public MouseListener,
                        public KeyListener,
                        public DragListener,
                        public KeyFocusListener {
public:
    Layer();
    ~Layer() override;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Makes the pixels of width x height at the window's scale and joins the
    // window's stack on top (hidden); false when the pixels cannot be made.
    virtual bool create(int x, int y, int width, int height, Window* window);
    // Gives up focus and capture, removes the controls and leaves the window;
    // false when not created or canClose refuses.
    virtual bool close();
    virtual bool setSize(int width, int height, Dirty redraw);
    virtual bool setPosition(int x, int y, Paint now);
    virtual bool show(Paint now);
    virtual bool hide(Paint now);
    virtual bool addControl(Control* control, Dirty redraw);
    virtual bool removeControl(Control* control);
    virtual void removeAllControls();
    virtual void invalidateLayer();
    // A rectangle in layer coordinates.
    virtual void invalidateLayerRect(const Rect& rect);
    virtual bool onCreate() { return true; }
    virtual bool canClose() { return true; }
    // The window let the layer go.
    virtual void onDetach();
    virtual void onSizing(int&, int&, Dirty) {}
    virtual void onSizeChanged(int, int) {}
    virtual void onMoving(int&, int&, Paint) {}
    virtual void onMoved(int, int) {}
    // Offers the event (layer coordinates) to the controls under it, then to the
    // layer's own handler; the controls are skipped while the layer holds the
    // capture.
    virtual bool dispatchToControls(MouseRouter* mouse, const MouseArgs& args);
    bool onScreenMouseEvent(MouseRouter* mouse, const MouseArgs& args) override;

    // Rectangles in layer coordinates, through the window's Redraw.
    void redraw(const Rect& rect, Paint now);
    void redrawArea(int x, int y, int width, int height, Paint now) { redraw(Rect::fromSize(x, y, width, height), now); }
    void redrawLayer(Paint now) { redrawArea(0, 0, rect_.width(), rect_.height(), now); }
    // Screen to layer coordinates; false when not created.
    bool screenToLayer(Point& point) const;
    bool setControlKeyFocus(KeyFocusListener* listener, bool takeKeyboard);
    void releaseControlKeyFocus(KeyFocusListener* listener);
    // Whether the listener holds the window's keyboard focus.
    bool hasKeyFocus(const KeyFocusListener* listener) const;

    int getOffscreenWidth() const;
    int getOffscreenHeight() const;
    OffscreenContext* getOffscreen() const { return offscreen_.get(); }
    Window* getWindow() const { return window_; }
    const Rect& getRect() const { return rect_; }
    bool isCreated() const { return created_; }
    bool isVisible() const { return visible_; }
    const std::vector<Control*>& getControls() const { return controls_; }
    // Draws the controls that were marked since, walking them only when some control was.
    void updateChangedControls();

private:
    friend class Window;

    bool created_ = false;
    Rect rect_;
    Window* window_ = nullptr;
    std::unique_ptr<OffscreenContext> offscreen_;
    bool visible_ = false;
    std::vector<Control*> controls_;
    std::uint64_t markingsSeen_ = ~std::uint64_t{0};
};

} // namespace sorrel::toolkit
