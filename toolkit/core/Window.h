// A native window showing a stack of bitmap layers. It routes the window's mouse
// events to the layer under the pointer (or the capture holder), its keys to the
// key router or, while a text field edits, to the key-focus holder, and turns
// dirty rectangles into composited pixels on screen.
#pragma once

#include "toolkit/core/Redraw.h"
#include "toolkit/core/DragListener.h"
#include "toolkit/core/KeyFocus.h"
#include "toolkit/core/KnobModes.h"
#include "toolkit/core/MouseListener.h"
#include "toolkit/graphics/Rect.h"
#include "toolkit/graphics/Scale.h"
#include "toolkit/platform/NativeEventSink.h"
#include "toolkit/platform/NativeWindow.h"

#include <memory>
#include <vector>

namespace sorrel::toolkit {

class DrawContext;
class KeyFocusListener;
class Layer;

class Window : public MouseListener, public DragListener, public NativeEventSink {
public:
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the native child window of parent and the root layer; false, with
    // nothing left behind, when either fails.
    bool openWindow(NativeHandle parent, int width, int height, Scale scale);
    // Closes the window and opens it again in the same parent, at its size and
    // the new scale; false (and closed) when it cannot be made again.
    bool reopenWindow(Scale scale);
    // Destroys the layers and the native window.
    void closeWindow();
    NativeWindow* getNativeWindow() const { return native_.get(); }
    Scale getScale() const { return scale_; }

    // Asks the platform to paint the rectangle (the whole window when null).
    virtual void invalidateRect(const Rect* rect);
    // Records a pending redraw area (the whole window when null).
    virtual void addDirtyRect(const Rect* rect);
    // Redraws every pending area now and forgets them.
    virtual void flushDirtyRects();
    virtual Rect getClientRect() const;
    virtual bool setClientSize(int width, int height);
    virtual bool createRootLayer();
    virtual void destroyLayers();
    // Copies the composite of the rectangle onto the context.
    virtual void paintRect(DrawContext& context, const Rect& rect);
    virtual void drawRootBitmap(DrawContext& context, const Rect& rect);
    // Resizes the composite to the new client size and redraws it.
    virtual void onSize(int width, int height);

    // The layer goes on top; false for null or a layer already in the stack.
    bool addLayer(Layer* layer, Dirty redraw);
    bool removeLayer(Layer* layer, Dirty redraw);
    void removeAllLayers(Dirty redraw);
    // Order 0 moves the layer to the top, 1 to the bottom, others leave it; false,
    // logged, for a layer not in the stack.
    bool setLayerOrder(Layer* layer, int order, Dirty redraw);
    // The one path from changed pixels to the screen: without now the area is
    // recorded as dirty; with now the visible layers are composited into the root
    // layer over that area and the window is asked to paint it.
    void redraw(const Rect* rect, Paint now);
    void redrawAll(Paint now) { redraw(nullptr, now); }
    // takeKeyboard: the native window takes the keyboard too (a text field edits).
    bool setKeyFocus(KeyFocusListener* listener, bool takeKeyboard = true);
    void releaseKeyFocus(KeyFocusListener* listener);
    Point screenToClient(Point point) const;
    Point clientToScreen(Point point) const;

    // List mode keeps separate dirty rectangles instead of their union.
    void setDirtyListMode(bool listMode) { listMode_ = listMode; }
    const Rect& getDirtyRect() const { return dirty_; }
    const std::vector<Rect>& getDirtyList() const { return dirtyList_; }
    KeyFocus& getKeyFocus() { return keyFocus_; }
    const KeyFocus& getKeyFocus() const { return keyFocus_; }
    KnobModes& knobModes() { return knobModes_; }
    const KnobModes& knobModes() const { return knobModes_; }
    Layer* getRootLayer() const { return rootLayer_.get(); }
    const std::vector<Layer*>& getLayers() const { return layers_; }

    // Hit-tests the visible layers from the top.
    bool onMouseEvent(MouseRouter* mouse, const MouseArgs& args) override;
    bool onScreenMouseEvent(MouseRouter* mouse, const MouseArgs& args) override;
    void onNativeEvent(const NativeEvent& event) override;

protected:
    // Whether the capture holder or the layers handled the event.
    bool routeMouse(const NativeEvent& event);

private:
    void routeKey(const NativeEvent& event);
    void endEditOutside(Point screen);

    std::unique_ptr<NativeWindow> native_;
    Scale scale_;
    NativeHandle parent_ = 0;
    std::unique_ptr<Layer> rootLayer_;
    std::vector<Layer*> layers_;
    Rect dirty_;
    std::vector<Rect> dirtyList_;
    bool listMode_ = false;
    KeyFocus keyFocus_;
    KnobModes knobModes_;
};

} // namespace sorrel::toolkit
