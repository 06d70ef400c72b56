// A window of our own above everything (override-redirect), drawn by the
// toolkit with the LCD font: the base of popup menus and message boxes, which
// run modal on the UI thread until they finish or the loop quits.
#pragma once

#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Rect.h"
#include "toolkit/platform/NativeEventSink.h"

#include <memory>
#include <string_view>

namespace sorrel::toolkit { class OffscreenContext; }

namespace sorrel::toolkit::x11 {

class Connection;
class NativeWindow;

class Overlay : public NativeEventSink {
public:
    static constexpr int kGlyphWidth = 6;
    static constexpr int kGlyphHeight = 9;

    ~Overlay() override;

protected:
    Overlay(Connection& connection, Scale scale);

    // Shows the window at a logical screen rectangle, moved inside the screen,
    // and runs until Finish or the loop quits; false when it cannot be shown.
    // With takeKeys the window holds the keyboard focus meanwhile.
    bool runModal(Rect place, bool grabsPointer, bool takeKeys = false);
    void finish() { done_ = true; }
    // Takes the pointer for the window (again, after a nested overlay had it).
    void grabPointer();
    void repaint();
    virtual void paint(OffscreenContext& context) = 0;
    void drawLabel(OffscreenContext& context, int x, int y, std::string_view text) const;
    // The logical screen size.
    Rect screen() const;
    // Where the pointer is, in logical screen pixels.
    Point pointer() const;
    // A rectangle of that size over the middle of the owner, else of the screen.
    Rect centredOver(const NativeWindow* owner, int width, int height) const;
    const Rect& place() const { return place_; }

    Connection& connection_;
    Scale scale_;

private:
    std::unique_ptr<NativeWindow> window_;
    Bitmap font_;
    Rect place_;
    bool done_ = false;
};

} // namespace sorrel::toolkit::x11
