// A native window on the thread's X connection: a child of the host's window
// (or, for menus and message boxes, an override-redirect window on the root)
// whose surface is copied to the screen by Present. Its X events become the
// toolkit's events, in logical pixels; double clicks are made from two presses
// close in time and place, wheel buttons become +-120 deltas.
#pragma once

#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/platform/MoxNativeEvent.h"
#include "toolkit/platform/MoxNativeWindow.h"
#include "toolkit/platform/x11/MoxX11Image.h"

#include "toolkit/platform/x11/MoxX11Xlib.h"

#include <array>
#include <memory>

class CMoxNativeEventSink;
class CMoxX11Connection;

class CMoxX11Window : public CMoxNativeWindow {
public:
    static constexpr int kDoubleClickMs = 400;
    static constexpr int kDoubleClickDistance = 4; // logical pixels either way

    enum class Kind { Child, Popup };

    // Null when the parent is gone or the screen cannot show our pixels.
    static std::unique_ptr<CMoxX11Window> create(CMoxX11Connection& connection, Window parent, CMoxRect place,
                                                 int scale, CMoxNativeEventSink& sink, Kind kind);
    ~CMoxX11Window() override;

    MoxNativeHandle GetHandle() const override { return window_; }
    void Map(bool visible) override;
    bool Resize(int width, int height) override;
    CMoxRect GetClientRect() const override { return {0, 0, surface_.GetWidth(), surface_.GetHeight()}; }
    CMoxPoint ClientToScreen(CMoxPoint point) const override;
    CMoxPoint ScreenToClient(CMoxPoint point) const override;
    CMoxBmp& GetSurface() override { return surface_; }
    void Present(const CMoxRect& rect) override;
    void Invalidate(const CMoxRect* rect) override;
    void SetCursor(MoxCursor cursor) override;
    bool GrabPointer() override;
    void ReleasePointer() override;
    bool TakeKeyboardFocus() override;
    void ReleaseKeyboardFocus() override;
    bool HasKeyboardFocus() const override { return focused_; }

    void HandleEvent(XEvent& event);
    int GetScale() const { return surface_.GetScale(); }
    bool UsesSharedMemory() const { return image_ && image_->UsesSharedMemory(); }

private:
    CMoxX11Window(CMoxX11Connection& connection, int scale, CMoxNativeEventSink& sink);
    void Send(MoxNativeEvent event) const;
    void OnButton(const XButtonEvent& event, bool press);
    void OnKey(XKeyEvent& event, bool press);
    void OnExpose(const XExposeEvent& event);
    // Screen origin of the window in device pixels, from the root position of a pointer event.
    void TrackOrigin(int x, int y, int rootX, int rootY);
    void QueryOrigin();

    CMoxX11Connection& connection_;
    Display* display_;
    CMoxNativeEventSink& sink_;
    Window window_ = 0;
    GC gc_ = nullptr;
    CMoxBmp surface_;
    std::unique_ptr<CMoxX11Image> image_;
    CMoxPoint origin_; // device pixels
    CMoxRect exposed_; // device pixels, gathered until the last Expose of a series
    std::array<Cursor, 6> cursors_{};
    bool grabbed_ = false;
    bool focused_ = false;
    Window focusBefore_ = 0;
    // The last press, for double clicks.
    unsigned lastButton_ = 0;
    Time lastPressTime_ = 0;
    CMoxPoint lastPress_;
    bool lastWasDouble_ = false;
    unsigned lastRepeatKey_ = 0; // the key pressed last and not released since
};
