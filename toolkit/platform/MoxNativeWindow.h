// A native child window that shows the toolkit's pixels: created by the platform
// inside a parent window, it reports its events to a sink and shows its surface,
// a bitmap of device pixels that draw contexts write and Present copies to the
// screen. Destroying the object destroys the window.
#pragma once

#include "toolkit/graphics/MoxPoint.h"
#include "toolkit/graphics/MoxRect.h"

#include <cstdint>

class CMoxBmp;

// Native window id: an X11 window, or the number of a headless window.
using MoxNativeHandle = std::uintptr_t;

enum class MoxCursor { Arrow, TextBeam, Cross, Wait, Hand, Move };

class CMoxNativeWindow {
public:
    virtual ~CMoxNativeWindow() = default;

    virtual MoxNativeHandle GetHandle() const = 0;
    virtual void Map(bool visible) = 0;
    virtual bool Resize(int width, int height) = 0;
    // (0, 0, width, height) in logical pixels.
    virtual CMoxRect GetClientRect() const = 0;
    virtual CMoxPoint ClientToScreen(CMoxPoint point) const = 0;
    virtual CMoxPoint ScreenToClient(CMoxPoint point) const = 0;

    // The pixels the window shows, at the window's scale.
    virtual CMoxBmp& GetSurface() = 0;
    // Copies a logical rectangle of the surface to the screen.
    virtual void Present(const CMoxRect& rect) = 0;
    // Asks for an Expose event of the rectangle (the whole window when null).
    virtual void Invalidate(const CMoxRect* rect) = 0;

    virtual void SetCursor(MoxCursor cursor) = 0;
    // Pointer grab: every pointer event goes to this window until released.
    virtual bool GrabPointer() = 0;
    virtual void ReleasePointer() = 0;
    // Keyboard input focus, taken only while a text field edits.
    virtual bool TakeKeyboardFocus() = 0;
    virtual void ReleaseKeyboardFocus() = 0;
    virtual bool HasKeyboardFocus() const = 0;
};
