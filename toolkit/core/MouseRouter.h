// The mouse router of the UI thread: who holds the capture, where the last event
// was, and the cursor table. It exists between the first Create and the last
// Release on that thread (each open editor has its own UI thread, so this is what
// "process-wide" means for one editor).
#pragma once

#include "toolkit/core/Modifiers.h"
#include "toolkit/core/ThreadSingleton.h"
#include "toolkit/graphics/Point.h"

namespace sorrel::toolkit {

class MouseListener;
class Window;

class MouseRouter : public ThreadSingleton<MouseRouter> {
public:
    static constexpr int kCursorCount = 18;

    virtual ~MouseRouter() = default;
    MouseRouter(const MouseRouter&) = delete;
    MouseRouter& operator=(const MouseRouter&) = delete;

    // The listener receives every mouse event of the window's thread in screen
    // coordinates until the capture ends; the previous holder hears it lost it.
    void setCapture(MouseListener* listener, Window* window);
    // Ends the pointer grab and tells the holder.
    void releaseCapture();
    // The system took the capture away: tells the holder, grab untouched.
    virtual void notifyCaptureLost();
    MouseListener* getCapture() const { return captured_; }

    // Screen position of the last button or move event.
    void getCursorPos(Point& point) const { point = lastScreen_; }
    // Selects cursor 0-17 of the table; other numbers do nothing.
    void setCursor(int index);

    // Kept by the window for every button and move event.
    void record(Window* window, Point screen, Point client, Modifiers modifiers);
    Window* getLastWindow() const { return lastWindow_; }
    Point getLastClient() const { return lastClient_; }
    Modifiers getLastModifiers() const { return lastModifiers_; }
    // The pointer left the window: it is no longer the last one under it.
    void leaveWindow(Window* window);
    // A window that closes leaves no trace here.
    void forgetWindow(Window* window);

private:
    friend class ThreadSingleton<MouseRouter>;
    MouseRouter() = default;

    MouseListener* captured_ = nullptr;
    Window* captureWindow_ = nullptr;
    Window* lastWindow_ = nullptr;
    Point lastScreen_;
    Point lastClient_;
    Modifiers lastModifiers_ = 0;
};

} // namespace sorrel::toolkit
