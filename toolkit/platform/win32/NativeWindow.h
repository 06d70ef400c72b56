// A child window of the host's window on Win32: its window procedure turns the
// system's messages into the toolkit's events (mouse in logical pixels, keys as
// virtual-key codes, WM_CHAR as characters), and its surface goes to the screen
// with SetDIBitsToDevice. It lives on the thread that created it, the host's.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/NativeEvent.h"
#include "toolkit/platform/NativeWindow.h"

#include <memory>
#include <optional>

#include <windows.h>

namespace sorrel::toolkit {
class NativeEventSink;
}

namespace sorrel::toolkit::win32 {

class NativeWindow final : public toolkit::NativeWindow {
public:
    // Null when the window class or the window cannot be made.
    static std::unique_ptr<NativeWindow> create(HWND parent, int width, int height, Scale scale,
                                                NativeEventSink& sink);
    ~NativeWindow() override;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;

    NativeHandle getHandle() const override { return reinterpret_cast<NativeHandle>(window_); }
    HWND getWindow() const { return window_; }
    Scale getScale() const { return surface_.getScale(); }
    void map(bool visible) override;
    bool resize(int width, int height) override;
    Rect getClientRect() const override;
    Point clientToScreen(Point point) const override;
    Point screenToClient(Point point) const override;
    Bitmap& getSurface() override { return surface_; }
    void present(const Rect& rect) override;
    void invalidate(const Rect* rect) override;
    void startTicks(int periodMs) override;
    void setCursor(Cursor cursor) override;
    bool grabPointer() override;
    void releasePointer() override;
    bool takeKeyboardFocus() override;
    void releaseKeyboardFocus() override;
    bool hasKeyboardFocus() const override;

private:
    NativeWindow(Scale scale, NativeEventSink& sink);
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The answer to a message taken; none passes it on to the system.
    std::optional<LRESULT> handle(UINT message, WPARAM wParam, LPARAM lParam);
    void onMouse(EventKind kind, MouseButton button, WPARAM wParam, LPARAM lParam);
    void send(const NativeEvent& event) const;

    NativeEventSink& sink_;
    Bitmap surface_;
    HWND window_ = nullptr;
    HCURSOR cursor_ = nullptr;
    HWND focusBefore_ = nullptr;
    bool trackingLeave_ = false;
};

} // namespace sorrel::toolkit::win32
