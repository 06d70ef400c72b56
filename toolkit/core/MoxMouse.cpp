/*
 * Holds the UI thread's mouse state: the capture holder and its grabbing window, and the window,
 * points and modifiers of the last recorded event. SetCapture and ReleaseCapture move the native
 * grab along with the holder, while NotifyCaptureLost only forgets the holder. SetCursor picks the
 * capture window first, else the last window under the pointer, and ForgetWindow drops a closing
 * window from both pointers.
 */
#include "toolkit/core/MoxMouse.h"

#include "toolkit/core/MoxMouseListener.h"
#include "toolkit/core/MoxWindow.h"
#include "toolkit/platform/MoxNativeWindow.h"

#include <array>

namespace {

// The cursor of each index of the toolkit's table.
constexpr std::array<MoxCursor, CMoxMouse::kCursorCount> kCursors = {
    MoxCursor::Arrow, MoxCursor::Arrow, MoxCursor::Arrow,    MoxCursor::Arrow, MoxCursor::TextBeam, MoxCursor::Cross,
    MoxCursor::Arrow, MoxCursor::Wait,  MoxCursor::Arrow,    MoxCursor::Arrow, MoxCursor::Hand,     MoxCursor::Wait,
    MoxCursor::Wait,  MoxCursor::Wait,  MoxCursor::Wait,     MoxCursor::Move,  MoxCursor::Move,     MoxCursor::Move,
};

} // namespace

void CMoxMouse::SetCapture(CMoxMouseListener* listener, CMoxWindow* window)
{
    // The new window grabs first, and the old one releases only when it differs, so recapturing in
    // one window never releases the grab.
    if (window != nullptr && window->GetNativeWindow() != nullptr)
        window->GetNativeWindow()->GrabPointer();
    if (captureWindow_ != nullptr && captureWindow_ != window && captureWindow_->GetNativeWindow() != nullptr)
        captureWindow_->GetNativeWindow()->ReleasePointer();
    CMoxMouseListener* previous = captured_;
    captured_ = listener;
    captureWindow_ = window;
    // The previous holder is told after the fields already name the new one, and not at all when
    // it takes the capture again.
    if (previous != nullptr && previous != listener)
        previous->OnCaptureLost(this);
}

void CMoxMouse::ReleaseCapture()
{
    if (captureWindow_ != nullptr && captureWindow_->GetNativeWindow() != nullptr)
        captureWindow_->GetNativeWindow()->ReleasePointer();
    captureWindow_ = nullptr;
    NotifyCaptureLost();
}

void CMoxMouse::NotifyCaptureLost()
{
    CMoxMouseListener* holder = captured_;
    // Cleared before the call, so a holder that captures again from OnCaptureLost keeps the
    // capture.
    captured_ = nullptr;
    if (holder != nullptr)
        holder->OnCaptureLost(this);
}

void CMoxMouse::SetCursor(int index)
{
    if (index < 0 || index >= kCursorCount)
        return;
    // A held capture wins over the window under the pointer.
    CMoxWindow* window = captureWindow_ != nullptr ? captureWindow_ : lastWindow_;
    if (window != nullptr && window->GetNativeWindow() != nullptr)
        window->GetNativeWindow()->SetCursor(kCursors[static_cast<std::size_t>(index)]);
}

void CMoxMouse::Record(CMoxWindow* window, CMoxPoint screen, CMoxPoint client, MoxModifiers modifiers)
{
    lastWindow_ = window;
    lastScreen_ = screen;
    lastClient_ = client;
    lastModifiers_ = modifiers;
}

void CMoxMouse::ForgetWindow(CMoxWindow* window)
{
    if (captureWindow_ == window)
        captureWindow_ = nullptr;
    if (lastWindow_ == window)
        lastWindow_ = nullptr;
}
