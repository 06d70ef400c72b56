/*
 * Keeps the UI thread's mouse state: which listener holds the capture, in which window the pointer
 * is grabbed, and where the last recorded event happened. setCapture and releaseCapture move the
 * native pointer grab together with the holder, while notifyCaptureLost only drops the holder.
 * setCursor acts on the capture window, else on the last window under the pointer, and
 * forgetWindow clears a closing window from both.
 */
#include "toolkit/core/MouseRouter.h"

#include "toolkit/core/MouseListener.h"
#include "toolkit/core/Window.h"
#include "toolkit/platform/NativeWindow.h"

#include <array>

namespace sorrel::toolkit {

namespace {

// The cursor of each index of the toolkit's table.
constexpr std::array<Cursor, MouseRouter::kCursorCount> kCursors = {
    Cursor::Arrow, Cursor::Arrow, Cursor::Arrow,    Cursor::Arrow, Cursor::TextBeam, Cursor::Cross,
    Cursor::Arrow, Cursor::Wait,  Cursor::Arrow,    Cursor::Arrow, Cursor::Hand,     Cursor::Wait,
    Cursor::Wait,  Cursor::Wait,  Cursor::Wait,     Cursor::Move,  Cursor::Move,     Cursor::Move,
};

} // namespace

void MouseRouter::setCapture(MouseListener* listener, Window* window)
{
    // The new window grabs before the old one releases. Capturing again in the same window grabs
    // again without releasing.
    if (window != nullptr && window->getNativeWindow() != nullptr)
        window->getNativeWindow()->grabPointer();
    if (captureWindow_ != nullptr && captureWindow_ != window && captureWindow_->getNativeWindow() != nullptr)
        captureWindow_->getNativeWindow()->releasePointer();
    MouseListener* previous = captured_;
    captured_ = listener;
    captureWindow_ = window;
    // The old holder is told only after the fields name the new holder, so it sees the new state.
    // Capturing again for the same listener tells no one.
    if (previous != nullptr && previous != listener)
        previous->onCaptureLost(this);
}

void MouseRouter::releaseCapture()
{
    if (captureWindow_ != nullptr && captureWindow_->getNativeWindow() != nullptr)
        captureWindow_->getNativeWindow()->releasePointer();
    captureWindow_ = nullptr;
    notifyCaptureLost();
}

void MouseRouter::notifyCaptureLost()
{
    MouseListener* holder = captured_;
    // Cleared before the call, so a holder that takes the capture again from onCaptureLost keeps
    // it and is not told twice.
    captured_ = nullptr;
    if (holder != nullptr)
        holder->onCaptureLost(this);
}

void MouseRouter::setCursor(int index)
{
    if (index < 0 || index >= kCursorCount)
        return;
    // While a capture is held, the cursor goes to the capture window, even when the pointer is
    // over another one.
    Window* window = captureWindow_ != nullptr ? captureWindow_ : lastWindow_;
    if (window != nullptr && window->getNativeWindow() != nullptr)
        window->getNativeWindow()->setCursor(kCursors[static_cast<std::size_t>(index)]);
}

void MouseRouter::record(Window* window, Point screen, Point client, Modifiers modifiers)
{
    lastWindow_ = window;
    lastScreen_ = screen;
    lastClient_ = client;
    lastModifiers_ = modifiers;
}

void MouseRouter::leaveWindow(Window* window)
{
    if (lastWindow_ == window)
        lastWindow_ = nullptr;
}

void MouseRouter::forgetWindow(Window* window)
{
    if (captureWindow_ == window)
        captureWindow_ = nullptr;
    leaveWindow(window);
}

} // namespace sorrel::toolkit
