// A window of our own above everything (override-redirect), drawn by the
// toolkit with the LCD font: the base of popup menus and message boxes, which
// run modal on the UI thread until they finish or the loop quits.
#pragma once

#include "toolkit/graphics/MoxBmp.h"
#include "toolkit/graphics/MoxRect.h"
#include "toolkit/platform/MoxNativeEventSink.h"

#include <memory>
#include <string_view>

class CMoxOffscreenContext;
class CMoxX11Connection;
class CMoxX11Window;

class CMoxX11Overlay : public CMoxNativeEventSink {
public:
    static constexpr int kGlyphWidth = 6;
    static constexpr int kGlyphHeight = 9;

    ~CMoxX11Overlay() override;

protected:
    CMoxX11Overlay(CMoxX11Connection& connection, int scale);

    // Shows the window at a logical screen rectangle, moved inside the screen,
    // and runs until Finish or the loop quits; false when it cannot be shown.
    // With takeKeys the window holds the keyboard focus meanwhile.
    bool RunModal(CMoxRect place, bool grabPointer, bool takeKeys = false);
    void finish() { done_ = true; }
    // Takes the pointer for the window (again, after a nested overlay had it).
    void GrabPointer();
    void Repaint();
    virtual void Paint(CMoxOffscreenContext& context) = 0;
    void DrawLabel(CMoxOffscreenContext& context, int x, int y, std::string_view text) const;
    // The logical screen size.
    CMoxRect Screen() const;
    // A rectangle of that size over the middle of the owner, else of the screen.
    CMoxRect CentredOver(const CMoxX11Window* owner, int width, int height) const;
    const CMoxRect& Place() const { return place_; }

    CMoxX11Connection& connection_;
    int scale_;

private:
    std::unique_ptr<CMoxX11Window> window_;
    CMoxBmp font_;
    CMoxRect place_;
    bool done_ = false;
};
