// A native window on the thread's X connection: a child of the host's window
// (or, for menus and message boxes, an override-redirect window on the root)
// whose surface is copied to the screen by Present. Its X events become the
// toolkit's events, in logical pixels; double clicks are made from two presses
// close in time and place, wheel buttons become +-120 deltas.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/NativeWindow.h"
#include "toolkit/platform/x11/Image.h"

#include "toolkit/platform/x11/X11Xlib.h"

#include <array>
#include <memory>

namespace sorrel::toolkit { class NativeEventSink; }

namespace sorrel::toolkit::x11 {

class Connection;

class NativeWindow : public toolkit::NativeWindow {
public:
    static constexpr int kDoubleClickMs = 400;
    static constexpr int kDoubleClickDistance = 4; // logical pixels either way

    enum class Kind { Child, Popup };

    // Null when the parent is gone or the screen cannot show our pixels.
    static std::unique_ptr<NativeWindow> create(Connection& connection, ::Window parent, Rect place,
                                                 Scale scale, NativeEventSink& sink, Kind kind);
    ~NativeWindow() override;

    NativeHandle getHandle() const override { return window_; }
    void map(bool visible) override;
    bool resize(int width, int height) override;
    Rect getClientRect() const override { return {0, 0, surface_.getWidth(), surface_.getHeight()}; }
    Point clientToScreen(Point point) const override;
    Point screenToClient(Point point) const override;
    Bitmap& getSurface() override { return surface_; }
    void present(const Rect& rect) override;
    void invalidate(const Rect* rect) override;
    void setCursor(Cursor cursor) override;
    bool grabPointer() override;
    void releasePointer() override;
    bool takeKeyboardFocus() override;
    void releaseKeyboardFocus() override;
    bool hasKeyboardFocus() const override { return focused_; }

    void handleEvent(XEvent& event);
    Scale getScale() const { return surface_.getScale(); }
    bool usesSharedMemory() const { return image_ && image_->usesSharedMemory(); }

private:
    NativeWindow(Connection& connection, Scale scale, NativeEventSink& sink);
    void send(NativeEvent event) const;
    void onButton(const XButtonEvent& event, bool press);
    void onKey(XKeyEvent& event, bool press);
    void onExpose(const XExposeEvent& event);
    // Screen origin of the window in device pixels, from the root position of a pointer event.
    void trackOrigin(int x, int y, int rootX, int rootY);
    void queryOrigin();

    Connection& connection_;
    ::Display* display_;
    NativeEventSink& sink_;
    ::Window window_ = 0;
    ::GC gc_ = nullptr;
    Bitmap surface_;
    std::unique_ptr<Image> image_;
    Point origin_; // device pixels
    Rect exposed_; // device pixels, gathered until the last Expose of a series
    std::array<::Cursor, 6> cursors_{};
    bool grabbed_ = false;
    bool focused_ = false;
    ::Window focusBefore_ = 0;
    // The last press, for double clicks.
    unsigned lastButton_ = 0;
    ::Time lastPressTime_ = 0;
    Point lastPress_;
    bool lastWasDouble_ = false;
    unsigned lastRepeatKey_ = 0; // the key pressed last and not released since
};

} // namespace sorrel::toolkit::x11
