// A native window showing a stack of bitmap layers. It routes the window's mouse
// events to the layer under the pointer (or the capture holder), its keys to the
// key router or, while a text field edits, to the key-focus holder, and turns
// dirty rectangles into composited pixels on screen.
#pragma once

#include "toolkit/core/MoxDragListener.h"
#include "toolkit/core/MoxKeyFocus.h"
#include "toolkit/core/MoxMouseListener.h"
#include "toolkit/graphics/MoxRect.h"
#include "toolkit/platform/MoxNativeEventSink.h"
#include "toolkit/platform/MoxNativeWindow.h"

#include <memory>
#include <vector>

class CMoxDrawContext;
class CMoxKeyFocusListener;
class CMoxWindowLayer;

class CMoxWindow : public CMoxMouseListener, public CMoxDragListener, public CMoxNativeEventSink {
public:
    CMoxWindow();
    ~CMoxWindow() override;
    CMoxWindow(const CMoxWindow&) = delete;
    CMoxWindow& operator=(const CMoxWindow&) = delete;

    // Creates the native child window of parent and the root layer; false, with
    // nothing left behind, when either fails.
    bool Open(MoxNativeHandle parent, int width, int height, int scale);
    // Destroys the layers and the native window.
    void Close();
    CMoxNativeWindow* GetNativeWindow() const { return native_.get(); }
    int GetScale() const { return scale_; }

    // Asks the platform to paint the rectangle (the whole window when null).
    virtual void InvalidateRect(const CMoxRect* rect);
    // Records a pending redraw area (the whole window when null).
    virtual void AddDirtyRect(const CMoxRect* rect);
    // Redraws every pending area now and forgets them.
    virtual void FlushDirtyRects();
    virtual CMoxRect GetClientRect() const;
    virtual bool SetClientSize(int width, int height);
    virtual bool CreateRootLayer();
    virtual void DestroyLayers();
    // Copies the composite of the rectangle onto the context.
    virtual void PaintRect(CMoxDrawContext& context, const CMoxRect& rect);
    virtual void DrawRootBitmap(CMoxDrawContext& context, const CMoxRect& rect);
    // Resizes the composite to the new client size and redraws it.
    virtual void OnSize(int width, int height);

    // The layer goes on top; false for null or a layer already in the stack.
    bool AddLayer(CMoxWindowLayer* layer, bool redraw);
    bool RemoveLayer(CMoxWindowLayer* layer, bool redraw);
    void RemoveAllLayers(bool redraw);
    // Order 0 moves the layer to the top, 1 to the bottom, others leave it; false,
    // logged, for a layer not in the stack.
    bool SetLayerOrder(CMoxWindowLayer* layer, int order, bool redraw);
    // The one path from changed pixels to the screen: without now the area is
    // recorded as dirty; with now the visible layers are composited into the root
    // layer over that area and the window is asked to paint it.
    void Redraw(const CMoxRect* rect, bool now);
    void RedrawAll(bool now) { Redraw(nullptr, now); }
    // takeKeyboard: the native window takes the keyboard too (a text field edits).
    bool SetKeyFocus(CMoxKeyFocusListener* listener, bool takeKeyboard = true);
    void ReleaseKeyFocus(CMoxKeyFocusListener* listener);
    CMoxPoint ScreenToClient(CMoxPoint point) const;
    CMoxPoint ClientToScreen(CMoxPoint point) const;

    // List mode keeps separate dirty rectangles instead of their union.
    void SetDirtyListMode(bool listMode) { listMode_ = listMode; }
    const CMoxRect& GetDirtyRect() const { return dirty_; }
    const std::vector<CMoxRect>& GetDirtyList() const { return dirtyList_; }
    CMoxKeyFocus& GetKeyFocus() { return keyFocus_; }
    const CMoxKeyFocus& GetKeyFocus() const { return keyFocus_; }
    CMoxWindowLayer* GetRootLayer() const { return rootLayer_.get(); }
    const std::vector<CMoxWindowLayer*>& GetLayers() const { return layers_; }

    // Hit-tests the visible layers from the top.
    bool OnMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args) override;
    bool OnScreenMouseEvent(CMoxMouse* mouse, const MoxMouseArgs& args) override;
    void OnNativeEvent(const MoxNativeEvent& event) override;

protected:
    // Whether the capture holder or the layers handled the event.
    bool RouteMouse(const MoxNativeEvent& event);

private:
    void RouteKey(const MoxNativeEvent& event);

    std::unique_ptr<CMoxNativeWindow> native_;
    int scale_ = 1;
    std::unique_ptr<CMoxWindowLayer> rootLayer_;
    std::vector<CMoxWindowLayer*> layers_;
    CMoxRect dirty_;
    std::vector<CMoxRect> dirtyList_;
    bool listMode_ = false;
    CMoxKeyFocus keyFocus_;
};
