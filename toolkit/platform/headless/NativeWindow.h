// A window in memory: its surface is a bitmap that tests read or write to PNG,
// events come from Inject, and every copy to the "screen" is counted.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/platform/NativeWindow.h"

#include <cstdint>
#include <optional>

namespace sorrel::toolkit { class NativeEventSink; }
namespace sorrel::toolkit { struct NativeEvent; }

namespace sorrel::toolkit::headless {

class Platform;

class NativeWindow : public toolkit::NativeWindow {
public:
    NativeWindow(Platform& platform, NativeHandle handle, NativeHandle parent, Scale scale,
                       NativeEventSink& sink);
    ~NativeWindow() override;

    NativeHandle getHandle() const override { return handle_; }
    void map(bool visible) override { mapped_ = visible; }
    bool resize(int width, int height) override;
    Rect getClientRect() const override { return {0, 0, surface_.getWidth(), surface_.getHeight()}; }
    Point clientToScreen(Point point) const override;
    Point screenToClient(Point point) const override;
    Bitmap& getSurface() override { return surface_; }
    void present(const Rect& rect) override;
    void invalidate(const Rect* rect) override;
    void setCursor(Cursor cursor) override { cursor_ = cursor; }
    bool grabPointer() override;
    void releasePointer() override { grabbed_ = false; }
    bool takeKeyboardFocus() override;
    void releaseKeyboardFocus() override;
    bool hasKeyboardFocus() const override { return focused_; }

    // Hands an event to the window's sink, as the system would.
    void inject(const NativeEvent& event);
    // Delivers the pending Expose event, if any, as the system's paint would.
    void deliverExpose();

    NativeHandle getParent() const { return parent_; }
    bool isMapped() const { return mapped_; }
    bool isGrabbed() const { return grabbed_; }
    Cursor getCursor() const { return cursor_; }
    const std::optional<Rect>& pendingExpose() const { return pendingExpose_; }
    void setScreenOrigin(Point origin) { origin_ = origin; }
    // Device pixels copied to the screen so far, and how many copies.
    std::int64_t presentedPixels() const { return presentedPixels_; }
    int presentCount() const { return presentCount_; }
    void resetPresentCounters() { presentedPixels_ = presentCount_ = 0; }
    // The surface as a PNG file at device resolution.
    bool writePng(const char* path) const;

private:
    Platform& platform_;
    NativeEventSink& sink_;
    NativeHandle handle_;
    NativeHandle parent_;
    Bitmap surface_;
    Point origin_{100, 50};
    bool mapped_ = false;
    bool grabbed_ = false;
    bool focused_ = false;
    Cursor cursor_ = Cursor::Arrow;
    std::optional<Rect> pendingExpose_;
    std::int64_t presentedPixels_ = 0;
    int presentCount_ = 0;
};

} // namespace sorrel::toolkit::headless
