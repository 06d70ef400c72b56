// A window in memory: its surface is a bitmap that tests read or write to PNG,
// events come from Inject, and every copy to the "screen" is counted.
#pragma once

#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/platform/MoxNativeWindow.h"

#include <cstdint>
#include <optional>

class CMoxHeadlessPlatform;
class CMoxNativeEventSink;
struct MoxNativeEvent;

class CMoxHeadlessWindow : public CMoxNativeWindow {
public:
    CMoxHeadlessWindow(CMoxHeadlessPlatform& platform, MoxNativeHandle handle, MoxNativeHandle parent, int scale,
                       CMoxNativeEventSink& sink);
    ~CMoxHeadlessWindow() override;

    MoxNativeHandle GetHandle() const override { return handle_; }
    void Map(bool visible) override { mapped_ = visible; }
    bool Resize(int width, int height) override;
    CMoxRect GetClientRect() const override { return {0, 0, surface_.GetWidth(), surface_.GetHeight()}; }
    CMoxPoint ClientToScreen(CMoxPoint point) const override;
    CMoxPoint ScreenToClient(CMoxPoint point) const override;
    CMoxBmp& GetSurface() override { return surface_; }
    void Present(const CMoxRect& rect) override;
    void Invalidate(const CMoxRect* rect) override;
    void SetCursor(MoxCursor cursor) override { cursor_ = cursor; }
    bool GrabPointer() override;
    void ReleasePointer() override { grabbed_ = false; }
    bool TakeKeyboardFocus() override;
    void ReleaseKeyboardFocus() override;
    bool HasKeyboardFocus() const override { return focused_; }

    // Hands an event to the window's sink, as the system would.
    void Inject(const MoxNativeEvent& event);
    // Delivers the pending Expose event, if any, as the system's paint would.
    void DeliverExpose();

    MoxNativeHandle GetParent() const { return parent_; }
    bool IsMapped() const { return mapped_; }
    bool IsGrabbed() const { return grabbed_; }
    MoxCursor GetCursor() const { return cursor_; }
    const std::optional<CMoxRect>& PendingExpose() const { return pendingExpose_; }
    void SetScreenOrigin(CMoxPoint origin) { origin_ = origin; }
    // Device pixels copied to the screen so far, and how many copies.
    std::int64_t PresentedPixels() const { return presentedPixels_; }
    int PresentCount() const { return presentCount_; }
    void ResetPresentCounters() { presentedPixels_ = presentCount_ = 0; }
    // The surface as a PNG file at device resolution.
    bool WritePng(const char* path) const;

private:
    CMoxHeadlessPlatform& platform_;
    CMoxNativeEventSink& sink_;
    MoxNativeHandle handle_;
    MoxNativeHandle parent_;
    CMoxBmp surface_;
    CMoxPoint origin_{100, 50};
    bool mapped_ = false;
    bool grabbed_ = false;
    bool focused_ = false;
    MoxCursor cursor_ = MoxCursor::Arrow;
    std::optional<CMoxRect> pendingExpose_;
    std::int64_t presentedPixels_ = 0;
    int presentCount_ = 0;
};
