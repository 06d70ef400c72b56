// A native child window that shows the toolkit's pixels: created by the platform
// inside a parent window, it reports its events to a sink and shows its surface,
// a bitmap of device pixels that draw contexts write and Present copies to the
// screen. Destroying the object destroys the window.
#pragma once

#include "toolkit/graphics/Point.h"
#include "toolkit/graphics/Rect.h"
#include "toolkit/graphics/Scale.h"

#include <cstdint>


// Native window id: an X11 window, a Win32 HWND, or the number of a headless window.

namespace sorrel::toolkit {

class Bitmap;

using NativeHandle = std::uintptr_t;

enum class Cursor { Arrow, TextBeam, Cross, Wait, Hand, Move };

class NativeWindow {
public:
    virtual ~NativeWindow() = default;

    virtual NativeHandle getHandle() const = 0;
    virtual void map(bool visible) = 0;
    virtual bool resize(int width, int height) = 0;
    // (0, 0, width, height) in logical pixels.
    virtual Rect getClientRect() const = 0;
    virtual Point clientToScreen(Point point) const = 0;
    virtual Point screenToClient(Point point) const = 0;

    // The pixels the window shows, at the window's scale.
    virtual Bitmap& getSurface() = 0;
    // Copies a logical rectangle of the surface to the screen.
    virtual void present(const Rect& rect) = 0;
    // Asks for an Expose event of the rectangle (the whole window when null).
    virtual void invalidate(const Rect* rect) = 0;

    // Sends a Tick event every period from now on, where the window keeps its own
    // timer (see Platform::windowsLiveOnCallerThread); elsewhere the event loop ticks.
    virtual void startTicks(int periodMs) { (void)periodMs; }

    virtual void setCursor(Cursor cursor) = 0;
    // Pointer grab: every pointer event goes to this window until released.
    virtual bool grabPointer() = 0;
    virtual void releasePointer() = 0;
    // Keyboard input focus, taken only while a text field edits.
    virtual bool takeKeyboardFocus() = 0;
    virtual void releaseKeyboardFocus() = 0;
    virtual bool hasKeyboardFocus() const = 0;
};

} // namespace sorrel::toolkit
